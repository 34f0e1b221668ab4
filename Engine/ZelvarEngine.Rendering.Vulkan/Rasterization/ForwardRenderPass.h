// The forward pass shared by the rasterizing contexts: a cleared swapchain colour attachment
// that ends ready to present, a cleared D32 depth attachment, and one framebuffer per
// swapchain image.
#pragma once

#include "Core/VulkanBufferFactory.h"
#include "Core/VulkanImage.h"

#include <vulkan/vulkan.h>

#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
inline constexpr VkFormat kDepthFormat = VK_FORMAT_D32_SFLOAT;

// A device-local depth image of `extent` with its view.
bool CreateDepthAttachment(const VulkanBufferFactory& factory, VkExtent2D extent, VulkanImage& depth);

VkResult CreateForwardRenderPass(VkDevice device, VkFormat colorFormat, VkRenderPass& renderPass);

// One framebuffer per colour view, each with the shared depth view.
bool CreateFramebuffers(VkDevice device, VkRenderPass renderPass, const std::vector<VkImageView>& colorViews,
                        VkImageView depthView, VkExtent2D extent, std::vector<VkFramebuffer>& framebuffers);
void DestroyFramebuffers(VkDevice device, std::vector<VkFramebuffer>& framebuffers);
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
