// The G-buffer pass of the hybrid renderer: the reflective entities rasterized with the built-in
// G-buffer program into three images of the context's size (world position, world normal and a
// reflection mask) over the context's depth image. The trace reads the images as storage images
// in the general layout and the reflective materials sample them afterwards.
#pragma once

#include "Core/PipelineCache.h"
#include "Core/Resources/VulkanBufferFactory.h"
#include "Core/Resources/VulkanHandle.h"
#include "Core/Resources/VulkanImage.h"
#include "Core/Scene/TrackedEntities.h"
#include "Rasterization/VulkanRasterizationMaterial.h"
#include "Rasterization/VulkanRasterizationPipelineModule.h"

#include <vulkan/vulkan.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::Hybrid
{
class VulkanGBufferPipelineModule
{
public:
    static constexpr VkFormat kPositionFormat = VK_FORMAT_R16G16B16A16_SFLOAT;
    static constexpr VkFormat kNormalFormat = VK_FORMAT_R16G16B16A16_UNORM;
    static constexpr VkFormat kMaskFormat = VK_FORMAT_R32_UINT;
    // The names the trace and the reflective materials read the images by, in image order.
    static constexpr std::array<const char*, 3> kImageNames{"_PositionTexture", "_NormalTexture",
                                                            "_MaskTexture"};

    // `factory` and `pipelines` must outlive the module.
    VulkanGBufferPipelineModule(VkDevice device, const VulkanBufferFactory& factory,
                                PipelineCache& pipelines);
    VulkanGBufferPipelineModule(const VulkanGBufferPipelineModule&) = delete;
    VulkanGBufferPipelineModule& operator=(const VulkanGBufferPipelineModule&) = delete;

    // The render pass, targets, descriptor sets and one draw per entity (its renderer's mesh at
    // its slot of the transform buffer). False, with the reason logged, when the program does not
    // read "_ObjectTransformData" through a dynamic offset or an object cannot be made; entities
    // whose mesh cannot be drawn are left out with a warning.
    bool Create(const std::vector<TrackedEntity>& entities,
                std::shared_ptr<Rasterization::SPIRVRasterizationProgram> program, VkExtent2D extent,
                VkImageView depthView, uint32_t transformStride);
    // The three images, their views and the framebuffer at `extent` over `depthView`.
    bool CreateTargets(VkExtent2D extent, VkImageView depthView);
    void DestroyTargets();
    // Writes a buffer descriptor into the module's sets; names the program lacks are ignored.
    void BindBuffer(const std::string& name, VkBuffer buffer, VkDeviceSize range);

    // Outside any render pass: the G-buffer pass (the entities that may show in `frustum`, all of
    // them without one), then the images made ready for the trace.
    void RecordPass(VkCommandBuffer commandBuffer, const ViewFrustum* frustum) const;
    // After the trace: the images made ready for sampling in fragment shaders.
    void RecordAfterTrace(VkCommandBuffer commandBuffer) const;

    VkImageView GetView(size_t image) const { return m_images[image].GetView(); }
    VkExtent2D GetExtent() const { return m_extent; }

private:
    bool CreateRenderPass();
    bool CreateDescriptorSets();

    VkDevice m_device;
    const VulkanBufferFactory* m_factory;
    PipelineCache* m_pipelines;
    OwnedDescriptorPool m_descriptorPool;
    OwnedRenderPass m_renderPass;
    std::shared_ptr<Rasterization::VulkanRasterizationMaterial> m_material;
    std::array<VulkanImage, 3> m_images;
    OwnedFramebuffer m_framebuffer;
    std::vector<std::shared_ptr<Rasterization::VulkanRasterizationPipelineModule>> m_draws;
    VkExtent2D m_extent{};
};
}  // namespace ZelvarEngine::Rendering::Vulkan::Hybrid
