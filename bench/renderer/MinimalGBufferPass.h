// The minimal hybrid loop's G-buffer pass: meshes drawn by one pipeline into world position,
// world normal and reflection mask images over a depth image of their own, left in the general
// layout for a trace to read them as storage images. No renderer code besides the handle owners.
#pragma once

#include "MinimalVulkan.h"

#include "Core/Resources/VulkanHandle.h"

#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Math/Matrix4.h>

#include <vulkan/vulkan.h>

#include <array>
#include <vector>

namespace RendererBenchmarks
{
class MinimalGBufferPass
{
public:
    MinimalGBufferPass(const MinimalDevice& device, VkExtent2D extent, std::vector<MinimalDraw> draws);

    // The position, normal and mask images' views, in that order.
    std::vector<VkImageView> GetViews() const;

    // The pass seen by `camera`; its images are ready for the ray-tracing stage afterwards.
    void Record(VkCommandBuffer commandBuffer, const ZelvarEngine::Camera& camera) const;

private:
    // The vertex shader's push constants.
    struct DrawBlock
    {
        ZelvarEngine::Matrix4 viewProjection;
        ZelvarEngine::Matrix4 model;
    };
    static_assert(sizeof(DrawBlock) == 128);

    void CreateRenderPass();
    void CreatePipeline();

    MinimalDevice m_device;
    VkExtent2D m_extent;
    std::vector<MinimalDraw> m_draws;
    MinimalMeshBuffers m_meshes;
    std::array<MinimalImage, 3> m_images;
    MinimalImage m_depth;
    ZelvarEngine::Rendering::Vulkan::OwnedRenderPass m_renderPass;
    ZelvarEngine::Rendering::Vulkan::OwnedFramebuffer m_framebuffer;
    ZelvarEngine::Rendering::Vulkan::OwnedPipelineLayout m_pipelineLayout;
    ZelvarEngine::Rendering::Vulkan::OwnedPipeline m_pipeline;
};
}  // namespace RendererBenchmarks
