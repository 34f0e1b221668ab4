/*
 * Record puts a copy of the image into the frame's command buffer, targeting a host-visible
 * buffer, and remembers the extent and format. Once those commands have completed, CompleteFrame
 * makes the copy available, and Read maps the buffer and hands out the pixels as RGBA. Read relies
 * on that order, as it does no waiting of its own.
 */
#include "Core/Frame/FrameReadback.h"

#include "Core/Frame/ImageBarrier.h"

#include <cstring>

namespace ZelvarEngine::Rendering::Vulkan
{
namespace
{
bool IsBgra(VkFormat format)
{
    return format == VK_FORMAT_B8G8R8A8_UNORM || format == VK_FORMAT_B8G8R8A8_SRGB;
}

bool IsRgba(VkFormat format)
{
    return format == VK_FORMAT_R8G8B8A8_UNORM || format == VK_FORMAT_R8G8B8A8_SRGB;
}
}  // namespace

FrameReadback::FrameReadback(std::shared_ptr<VulkanBufferFactory> bufferFactory)
    : m_bufferFactory(std::move(bufferFactory))
{
}

bool FrameReadback::CanRead(VkFormat format)
{
    return IsBgra(format) || IsRgba(format);
}

bool FrameReadback::Record(VkCommandBuffer commandBuffer, VkImage image, VkExtent2D extent, VkFormat format)
{
    // Four bytes per pixel, widened to 64 bits before multiplying so large extents don't overflow;
    // 1920 x 1080 gives 8,294,400. A zero width or height gives 0 and is refused below.
    const VkDeviceSize size = VkDeviceSize{extent.width} * extent.height * 4;
    if (!CanRead(format) || size == 0)
    {
        return false;
    }
    // Only the byte size matters for reuse: 800 x 600 and 600 x 800 both need 1,920,000 bytes and
    // share a buffer, which is why the extent is stored separately.
    if (m_buffer.GetSize() != size)
    {
        m_buffer = m_bufferFactory->CreateBuffer(
            size, VK_BUFFER_USAGE_TRANSFER_DST_BIT,
            VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
    }
    if (!m_buffer)
    {
        return false;
    }
    m_extent = extent;
    m_format = format;

    // Makes the copy wait for all earlier commands and their writes, and moves the image into the
    // layout the copy names.
    RecordImageBarrier(
        commandBuffer, image, VK_IMAGE_ASPECT_COLOR_BIT,
        {VK_IMAGE_LAYOUT_PRESENT_SRC_KHR, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_ACCESS_MEMORY_WRITE_BIT,
         VK_ACCESS_TRANSFER_READ_BIT, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT});
    // Row length and image height stay zero, which means tightly packed rows, so Read can copy the
    // buffer in one piece.
    const VkBufferImageCopy region{
        .imageSubresource = {.aspectMask = VK_IMAGE_ASPECT_COLOR_BIT, .layerCount = 1},
        .imageExtent = {extent.width, extent.height, 1},
    };
    vkCmdCopyImageToBuffer(commandBuffer, image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, m_buffer.Get(), 1,
                           &region);
    RecordImageBarrier(
        commandBuffer, image, VK_IMAGE_ASPECT_COLOR_BIT,
        {VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR, VK_ACCESS_TRANSFER_READ_BIT,
         0, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT});
    // Makes the copied bytes visible to host reads. Coherent memory spares the explicit
    // invalidate, not this barrier.
    const VkBufferMemoryBarrier hostRead{
        .sType = VK_STRUCTURE_TYPE_BUFFER_MEMORY_BARRIER,
        .srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT,
        .dstAccessMask = VK_ACCESS_HOST_READ_BIT,
        .srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
        .dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
        .buffer = m_buffer.Get(),
        .size = VK_WHOLE_SIZE,
    };
    vkCmdPipelineBarrier(commandBuffer, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_HOST_BIT, 0, 0,
                         nullptr, 1, &hostRead, 0, nullptr);
    return true;
}

bool FrameReadback::Read(FramePixels& pixels)
{
    if (!m_hasFrame)
    {
        return false;
    }
    const auto* mapped = static_cast<const uint8_t*>(m_buffer.Map());
    if (mapped == nullptr)
    {
        return false;
    }
    pixels.width = m_extent.width;
    pixels.height = m_extent.height;
    pixels.rgba.resize(static_cast<size_t>(m_buffer.GetSize()));
    std::memcpy(pixels.rgba.data(), mapped, pixels.rgba.size());
    m_buffer.Unmap();
    // Swaps the first and third byte of each pixel: 10, 20, 30, 255 in BGRA becomes 30, 20, 10,
    // 255. sRGB values keep their encoding.
    if (IsBgra(m_format))
    {
        for (size_t i = 0; i < pixels.rgba.size(); i += 4)
        {
            std::swap(pixels.rgba[i], pixels.rgba[i + 2]);
        }
    }
    return true;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
