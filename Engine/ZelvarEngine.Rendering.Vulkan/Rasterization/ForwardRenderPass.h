// The forward pass shared by the rasterizing contexts: a cleared swapchain colour attachment
// that ends ready to present, a cleared D32 depth attachment, and one framebuffer per
// swapchain image.
#pragma once

#include "Core/Resources/VulkanBufferFactory.h"
#include "Core/Resources/VulkanHandle.h"
#include "Core/Resources/VulkanImage.h"

#include <vulkan/vulkan.h>

#include <span>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
inline constexpr VkFormat kDepthFormat = VK_FORMAT_D32_SFLOAT;

// A device-local depth image of `extent` with its view; empty when either cannot be created.
VulkanImage CreateDepthAttachment(const VulkanBufferFactory& factory, VkExtent2D extent);

// The D32 depth attachment the rasterizing passes clear and leave for the next pass to clear.
VkAttachmentDescription DepthAttachmentDescription();

// A render pass of one graphics subpass writing `colorReferences` over `depthReference`, ordered
// after the attachment writes recorded or waited for before it; empty when creation fails.
OwnedRenderPass CreateSingleSubpassRenderPass(VkDevice device,
                                              std::span<const VkAttachmentDescription> attachments,
                                              std::span<const VkAttachmentReference> colorReferences,
                                              const VkAttachmentReference& depthReference);

// Which part of a frame's forward pass a render pass instance draws. A frame whose draws are
// split over several command buffers begins with the first part and goes on with continued ones,
// each taking over the colour and depth the one before left; a frame drawn at once is whole.
enum class ForwardPassPart
{
    Whole,
    First,
    Continued,
};

// Empty when creation fails. Every part is compatible with every other, so framebuffers and
// pipelines made for one serve them all.
OwnedRenderPass CreateForwardRenderPass(VkDevice device, VkFormat colorFormat,
                                        ForwardPassPart part = ForwardPassPart::Whole);

// Begins `renderPass` on `framebuffer` over all of `extent` with `clearValues`, with the full
// extent as the dynamic viewport and scissor.
void BeginPassOverExtent(VkCommandBuffer commandBuffer, VkRenderPass renderPass, VkFramebuffer framebuffer,
                         VkExtent2D extent, std::span<const VkClearValue> clearValues);

// One framebuffer per colour view, each with the shared depth view; empty when one fails.
std::vector<OwnedFramebuffer> CreateFramebuffers(VkDevice device, VkRenderPass renderPass,
                                                 const std::vector<OwnedImageView>& colorViews,
                                                 VkImageView depthView, VkExtent2D extent);
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
