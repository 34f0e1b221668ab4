// A VkImage with its memory and one view; destroys all three when it goes or is reset.
#pragma once

#include "Core/Resources/VulkanHandle.h"

#include <vulkan/vulkan.h>

namespace ZelvarEngine::Rendering::Vulkan
{
class VulkanImage
{
public:
    VulkanImage() = default;
    VulkanImage(OwnedImage image, OwnedMemory memory, VkFormat format, VkExtent3D extent);

    // A 2D view of the first mip level and layer.
    bool CreateView(VkImageAspectFlags aspect);
    void Reset();

    explicit operator bool() const { return static_cast<bool>(m_image); }
    VkImage Get() const { return m_image.Get(); }
    VkImageView GetView() const { return m_view.Get(); }
    VkDeviceMemory GetMemory() const { return m_memory.Get(); }
    VkFormat GetFormat() const { return m_format; }
    VkExtent3D GetExtent() const { return m_extent; }

private:
    // Destroyed in reverse order: the view, the image, then its memory.
    OwnedMemory m_memory;
    OwnedImage m_image;
    OwnedImageView m_view;
    VkFormat m_format = VK_FORMAT_UNDEFINED;
    VkExtent3D m_extent{};
};
}  // namespace ZelvarEngine::Rendering::Vulkan
