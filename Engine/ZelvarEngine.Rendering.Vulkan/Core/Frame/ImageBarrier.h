// Records an image layout transition over the image's first mip level and layer.
#pragma once

#include <vulkan/vulkan.h>

namespace ZelvarEngine::Rendering::Vulkan
{
struct LayoutTransition
{
    VkImageLayout oldLayout;
    VkImageLayout newLayout;
    VkAccessFlags sourceAccess;
    VkAccessFlags destinationAccess;
    VkPipelineStageFlags sourceStage;
    VkPipelineStageFlags destinationStage;
};

void RecordImageBarrier(VkCommandBuffer commandBuffer, VkImage image, VkImageAspectFlags aspect,
                        const LayoutTransition& transition);
}  // namespace ZelvarEngine::Rendering::Vulkan
