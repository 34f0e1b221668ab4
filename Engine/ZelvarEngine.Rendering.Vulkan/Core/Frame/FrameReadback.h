// Copies a frame's swapchain image into host memory as part of the frame's own commands
// (a presented image may not be touched again until it is re-acquired), and hands out the
// last copy as RGBA8 rows, top to bottom, whatever the swapchain format.
#pragma once

#include "Core/Resources/VulkanBuffer.h"
#include "Core/Resources/VulkanBufferFactory.h"

#include <ZelvarEngine/Rendering/GraphicContext.h>

#include <vulkan/vulkan.h>

#include <memory>

namespace ZelvarEngine::Rendering::Vulkan
{
class FrameReadback
{
public:
    explicit FrameReadback(std::shared_ptr<VulkanBufferFactory> bufferFactory);

    // Formats whose pixels convert to RGBA8.
    static bool CanRead(VkFormat format);

    // Records the copy of `image`, which is in present-source layout and is put back into it.
    // False (nothing recorded) when the format cannot be read or no host buffer can be made.
    bool Record(VkCommandBuffer commandBuffer, VkImage image, VkExtent2D extent, VkFormat format);
    // Call once the frame's commands have completed: the recorded copy becomes the last frame.
    void CompleteFrame(bool recorded) { m_hasFrame = recorded; }
    void Forget() { m_hasFrame = false; }

    bool Read(FramePixels& pixels);

private:
    std::shared_ptr<VulkanBufferFactory> m_bufferFactory;
    VulkanBuffer m_buffer;
    VkExtent2D m_extent{};
    VkFormat m_format = VK_FORMAT_UNDEFINED;
    bool m_hasFrame = false;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
