// The scene view's renderer: a forward rasterizer that draws every entity of a scene with
// the scene's one material (the view lends it its lit preview material while preparing), a
// fixed white directional light and the scene's camera. Each drawn entity has its own
// pipeline module; all share one pipeline (from the context's pipeline cache) and the
// material's descriptor sets, and differ only by their mesh and their dynamic offset into the
// per-object transform buffer. Modules are kept in drawing order (DrawOrder.h). The view's
// overlay lines are drawn after the entities in the same pass (OverlayLinePass.h).
#pragma once

#include "Core/Resources/VulkanImage.h"
#include "Core/Scene/ObjectTransformBuffer.h"
#include "Core/Scene/TrackedEntities.h"
#include "Core/VulkanGraphicContext.h"
#include "Rasterization/OverlayLinePass.h"
#include "Rasterization/SceneDrawState.h"
#include "Rasterization/VulkanRasterizationMaterial.h"
#include "Rasterization/VulkanRasterizationPipelineModule.h"

#include <memory>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
class VulkanEditorGraphicContext : public VulkanGraphicContext
{
public:
    VulkanEditorGraphicContext(const ContextDevice& device, std::shared_ptr<Platform::GraphicWindow> window);
    ~VulkanEditorGraphicContext() override;

    int Render() override;
    bool PrepareScene(const std::shared_ptr<Scene>& scene) override;
    // Rebuilds the swapchain, depth image and framebuffers at the surface's size; the
    // pipelines stay (viewport and scissor are dynamic).
    void Resize(uint32_t width, uint32_t height) override;
    // Drawn from the next frame on, also across Resize and new scenes; nothing before a scene's
    // camera is known.
    void SetOverlayLines(OverlayLines lines) override;

    // Set-up steps after the swapchain (CreateEditorContext runs them all).
    bool CreateDepthResources();
    bool CreateRenderPass();

    // Draws recorded into one command buffer at most. Every draw binds its entity's transform
    // through a dynamic offset, and a driver may keep a copy of the descriptor set for each such
    // bind until the command buffer has run: lavapipe maps memory for each copy, and a process
    // maps at most about 65 530 areas, so a frame of more entities spreads its draws over several
    // command buffers.
    static constexpr size_t kDrawsPerCommandBuffer = 16384;

    const VulkanImage& GetDepthImage() const { return m_depth; }
    const std::vector<OwnedFramebuffer>& GetFramebuffers() const { return m_framebuffers; }
    const TrackedEntities& GetTrackedEntities() const { return m_trackedEntities; }
    const std::vector<std::shared_ptr<VulkanRasterizationPipelineModule>>& GetPipelineModules() const
    {
        return m_pipelineModules;
    }
    const OverlayLinePass& GetOverlayLinePass() const { return m_overlay; }

protected:
    bool HasFrameTargets() const override;

private:
    // Brings the tracked entities, transform buffer and pipelines up to date with the scene
    // when its entities, a drawn mesh or the material changed since the last build.
    void SyncSceneEntities();
    void BuildPipelines();
    void CreatePipelineModules();
    bool CreateMaterialDescriptors();
    void RecordScenePass(VkCommandBuffer commandBuffer, uint32_t imageIndex);

    ObjectTransformBuffer m_transforms;
    OwnedRenderPass m_renderPass;
    // The parts of a scene pass whose draws do not fit one command buffer.
    OwnedRenderPass m_firstPartPass;
    OwnedRenderPass m_continuedPass;
    std::vector<OwnedFramebuffer> m_framebuffers;
    VulkanImage m_depth;
    TrackedEntities m_trackedEntities;
    std::vector<std::shared_ptr<VulkanRasterizationPipelineModule>> m_pipelineModules;
    std::shared_ptr<VulkanRasterizationMaterial> m_rasterizationMaterial;
    std::shared_ptr<Material> m_sceneMaterial;
    std::shared_ptr<Scene> m_scene;
    OwnedDescriptorPool m_descriptorPool;
    SceneDrawState m_builtState;
    OverlayLinePass m_overlay;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
