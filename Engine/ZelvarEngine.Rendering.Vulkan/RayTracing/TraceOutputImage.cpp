/*
 * Owns the image that ray-tracing shaders write and records the layout changes around its use.
 * Within a frame the order is RecordBeforeTrace, the trace itself, then RecordBlitTo, which moves
 * the image to a transfer source and scales it onto the target. Create picks the blit filter and
 * stores the extent that the blit later uses as its source size, so it has to succeed before
 * anything is recorded.
 */
#include "RayTracing/TraceOutputImage.h"

#include "Core/Frame/ImageBarrier.h"
#include "Core/Resources/DebugName.h"

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
namespace
{
// The far corner of a blit region. Depth is 1 because a 2D image spans z from 0 to 1.
VkOffset3D Corner(VkExtent2D extent)
{
    return {static_cast<int32_t>(extent.width), static_cast<int32_t>(extent.height), 1};
}
}  // namespace

bool TraceOutputImage::Create(const VulkanBufferFactory& factory, VkPhysicalDevice physicalDevice,
                              VkExtent2D extent)
{
    // The old image goes first, so a failed or zero-sized creation leaves the object empty and its
    // bool conversion false. The device must no longer be using that image.
    m_image.Reset();
    m_extent = extent;
    if (extent.width == 0 || extent.height == 0)
    {
        return false;
    }
    VkFormatProperties properties{};
    vkGetPhysicalDeviceFormatProperties(physicalDevice, kFormat, &properties);
    // Vulkan allows a linear blit only if the source format supports linear filtering, which is
    // optional for 32-bit float formats.
    m_filter = (properties.optimalTilingFeatures & VK_FORMAT_FEATURE_SAMPLED_IMAGE_FILTER_LINEAR_BIT) != 0
                   ? VK_FILTER_LINEAR
                   : VK_FILTER_NEAREST;
    const VkImageCreateInfo info{
        .sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO,
        .imageType = VK_IMAGE_TYPE_2D,
        .format = kFormat,
        .extent = {extent.width, extent.height, 1},
        .mipLevels = 1,
        .arrayLayers = 1,
        .samples = VK_SAMPLE_COUNT_1_BIT,
        .tiling = VK_IMAGE_TILING_OPTIMAL,
        .usage = VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_STORAGE_BIT,
        .sharingMode = VK_SHARING_MODE_EXCLUSIVE,
        .initialLayout = VK_IMAGE_LAYOUT_UNDEFINED,
    };
    m_image = factory.CreateImage(info);
    if (!m_image || !m_image.CreateView(VK_IMAGE_ASPECT_COLOR_BIT))
    {
        m_image.Reset();
        return false;
    }
    SetDebugName(factory.GetFunctions(), m_image, "trace output");
    return true;
}

void TraceOutputImage::RecordBeforeTrace(VkCommandBuffer commandBuffer) const
{
    // Starting from the undefined layout lets the driver discard the old pixels, so the trace has
    // to write every pixel that will be shown. Nothing is waited for here; an earlier frame's use
    // must already be over.
    RecordImageBarrier(commandBuffer, m_image.Get(), VK_IMAGE_ASPECT_COLOR_BIT,
                       {VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_GENERAL, 0, VK_ACCESS_SHADER_WRITE_BIT,
                        VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_RAY_TRACING_SHADER_BIT_KHR});
}

void TraceOutputImage::RecordBeforeCopy(VkCommandBuffer commandBuffer) const
{
    // Makes the blit wait for the shader writes. The old layout must match the one
    // RecordBeforeTrace set.
    RecordImageBarrier(commandBuffer, m_image.Get(), VK_IMAGE_ASPECT_COLOR_BIT,
                       {VK_IMAGE_LAYOUT_GENERAL, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                        VK_ACCESS_SHADER_WRITE_BIT, VK_ACCESS_TRANSFER_READ_BIT,
                        VK_PIPELINE_STAGE_RAY_TRACING_SHADER_BIT_KHR, VK_PIPELINE_STAGE_TRANSFER_BIT});
}

void TraceOutputImage::RecordBlitTo(VkCommandBuffer commandBuffer, VkImage target,
                                    VkExtent2D targetExtent) const
{
    RecordBeforeCopy(commandBuffer);
    RecordImageBarrier(
        commandBuffer, target, VK_IMAGE_ASPECT_COLOR_BIT,
        {VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 0, VK_ACCESS_TRANSFER_WRITE_BIT,
         VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT});
    const VkImageBlit blit{
        .srcSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1},
        .srcOffsets = {{0, 0, 0}, Corner(m_extent)},
        .dstSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1},
        .dstOffsets = {{0, 0, 0}, Corner(targetExtent)},
    };
    vkCmdBlitImage(commandBuffer, m_image.Get(), VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, target,
                   VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &blit, m_filter);
    // No later access is named because presentation is synchronised by a semaphore and not by this
    // barrier.
    RecordImageBarrier(
        commandBuffer, target, VK_IMAGE_ASPECT_COLOR_BIT,
        {VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR, VK_ACCESS_TRANSFER_WRITE_BIT,
         0, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT});
}
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
