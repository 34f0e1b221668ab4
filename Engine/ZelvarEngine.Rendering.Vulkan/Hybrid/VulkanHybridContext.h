// The hybrid renderer: rasterizes the scene with the scene's own lights and colour, draws its
// splines from curves a compute pass regenerates when they change, and adds ray-traced
// reflections to the entities that ask for them. Each frame: the curve passes, the reflection
// pass (G-buffer of the reflective entities, then one trace over it), then the main pass of the
// mesh, spline and reflection modules, and any overlay lines a view hands it (as the editor
// context draws them). In a scene that traces nothing the materials reading the reflections see
// them all miss, from images filled once instead of traced. Each frame reads the scene's lights
// and colour as they are; it prepares the scene again when its entity list changed, one of its
// meshes is re-imported, an entity takes another component or material, or a material another
// program, always through the camera it was first prepared with.
#pragma once

#include "Core/Resources/VulkanImage.h"
#include "Core/Scene/ObjectTransformBuffer.h"
#include "Core/Scene/PreparedSceneAssets.h"
#include "Core/Scene/TrackedEntities.h"
#include "Core/VulkanGraphicContext.h"
#include "Hybrid/MissOnlyReflections.h"
#include "Hybrid/ReflectionPass.h"
#include "Hybrid/SceneMaterialWrappers.h"
#include "Hybrid/VulkanSplinePipelineModule.h"
#include "Rasterization/OverlayLinePass.h"
#include "Rasterization/VulkanRasterizationPipelineModule.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::Hybrid
{
class VulkanHybridContext : public VulkanGraphicContext
{
public:
    using RasterModules = std::vector<std::shared_ptr<Rasterization::VulkanRasterizationPipelineModule>>;

    VulkanHybridContext(const ContextDevice& device, std::shared_ptr<Platform::GraphicWindow> window);
    ~VulkanHybridContext() override;

    int Render() override;
    // False when the camera or light block, the transform buffer or the descriptor pool cannot
    // be made, or the reflective entities' scene cannot be traced. Entities that cannot be drawn
    // are left out with the reason logged; without the reflection pass (a built-in program
    // missing) the reflective entities and the meshes whose materials read the reflections are
    // left out. In a scene without reflective entities every reflection misses.
    bool PrepareScene(const std::shared_ptr<Scene>& scene) override;
    // Rebuilds every target at the surface's size (the arguments are not used).
    void Resize(uint32_t width, uint32_t height) override;
    // Drawn at the end of the main pass from the next frame on, as the editor context draws them.
    void SetOverlayLines(OverlayLines lines) override;

    // The set-up after the context is made: surface, swapchain, depth, main render pass and
    // framebuffers, command buffer and synchronisation.
    bool CreateHybridTargets();

    const std::vector<OwnedFramebuffer>& GetFramebuffers() const { return m_framebuffers; }
    const VulkanImage& GetDepthImage() const { return m_depth; }
    // Null when the scene has no drawable reflective entity.
    const ReflectionPass* GetReflectionPass() const { return m_reflection.get(); }

protected:
    bool HasFrameTargets() const override;

private:
    bool Prepare(const std::shared_ptr<Scene>& scene);
    bool CreateDepthAndFramebuffers();
    void CollectMaterials();
    bool CreateDescriptorPool();
    void CreateModules();
    bool CreateReflectionPass();
    // For the materials reading the reflections when the scene has no reflection pass: images of
    // reflections that all miss when the scene traces nothing, otherwise (or when those cannot be
    // made) their meshes are left out.
    void ProvideReflectionsOrDropReaders();
    // Leaves out the meshes whose materials sample the reflection pass's images.
    void DropModulesReadingReflections();
    void AddMeshModule(const TrackedEntity& tracked, std::shared_ptr<Mesh> mesh, RasterModules& modules);
    void AddSplineModule(const TrackedEntity& tracked, std::shared_ptr<SplineRenderer> renderer);
    // A mesh got a new GPU copy, an entity another component or material, or a material another
    // program since the scene was prepared.
    bool IsSceneOutdated();
    bool DrawsEntityList() const;
    void RecordFrame(VkCommandBuffer commandBuffer, uint32_t imageIndex);
    void RecordMainPass(VkCommandBuffer commandBuffer, uint32_t imageIndex, const ViewFrustum* culling);

    std::shared_ptr<Scene> m_scene;
    std::shared_ptr<Camera> m_camera;
    ObjectTransformBuffer m_transforms;
    OwnedRenderPass m_renderPass;
    std::vector<OwnedFramebuffer> m_framebuffers;
    VulkanImage m_depth;
    TrackedEntities m_trackedEntities;
    PreparedSceneAssets m_preparedAssets;
    std::shared_ptr<Compute::SPIRVComputeProgram> m_curveProgram;
    RasterModules m_meshModules;
    std::vector<std::shared_ptr<VulkanSplinePipelineModule>> m_splineModules;
    std::vector<TrackedEntity> m_reflectiveEntities;
    RasterModules m_reflectionModules;
    std::unique_ptr<ReflectionPass> m_reflection;
    std::unique_ptr<MissOnlyReflections> m_missOnly;
    SceneMaterialWrappers m_materials;
    OwnedDescriptorPool m_descriptorPool;
    std::array<VkClearValue, 2> m_clearValues{};
    Rasterization::OverlayLinePass m_overlay;
    bool m_prepared = false;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::Hybrid
