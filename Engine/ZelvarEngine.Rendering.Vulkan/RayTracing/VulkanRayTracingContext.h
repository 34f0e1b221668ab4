// The fully ray-traced context: every frame the scene is traced into a floating-point image of
// the window's size, which is then blitted onto the swapchain image and presented. The scene's
// structures, pipeline and table belong to its pipeline module and survive resizes; they are
// built again when a traced mesh is re-imported, an entity takes another component or material, or a
// material another program.
#pragma once

#include "Core/Scene/ObjectTransformBuffer.h"
#include "Core/Scene/PreparedSceneAssets.h"
#include "Core/Scene/TrackedEntities.h"
#include "Core/VulkanGraphicContext.h"
#include "RayTracing/TraceOutputImage.h"
#include "RayTracing/VulkanRayTracingPipelineModule.h"

#include <memory>

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
class VulkanRayTracingContext : public VulkanGraphicContext
{
public:
    VulkanRayTracingContext(const ContextDevice& device, std::shared_ptr<Platform::GraphicWindow> window);
    ~VulkanRayTracingContext() override;

    int Render() override;
    // False, with the reason logged, when the scene cannot be traced; Render then draws nothing.
    bool PrepareScene(const std::shared_ptr<Scene>& scene) override;
    void Resize(uint32_t width, uint32_t height) override;

    // Picks the swapchain usage the frame needs (blit destination) among what the surface
    // supports; false, logged, when the surface cannot take blits.
    bool ChooseImageUsage();
    bool CreateOutputImage();

protected:
    bool HasFrameTargets() const override;

private:
    void RecordFrame(VkCommandBuffer commandBuffer, uint32_t imageIndex);

    std::shared_ptr<Scene> m_scene;
    TrackedEntities m_trackedEntities;
    PreparedSceneAssets m_preparedAssets;
    ObjectTransformBuffer m_transforms;
    TraceOutputImage m_output;
    std::unique_ptr<VulkanRayTracingPipelineModule> m_module;
    bool m_prepared = false;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
