// A VkImage with its memory and one view; destroys all three when it goes or is reset.
#pragma once

#include <vulkan/vulkan.h>

namespace ZelvarEngine::Rendering::Vulkan
{
class VulkanImage
{
public:
    VulkanImage() = default;
    VulkanImage(VkDevice device, VkImage image, VkDeviceMemory memory, VkFormat format, VkExtent3D extent);
    ~VulkanImage();
    VulkanImage(VulkanImage&& other) noexcept;
    VulkanImage& operator=(VulkanImage&& other) noexcept;
    VulkanImage(const VulkanImage&) = delete;
    VulkanImage& operator=(const VulkanImage&) = delete;

    // A 2D view of the first mip level and layer.
    bool CreateView(VkImageAspectFlags aspect);
    void Reset();

    explicit operator bool() const { return m_image != VK_NULL_HANDLE; }
    VkImage Get() const { return m_image; }
    VkImageView GetView() const { return m_view; }
    VkDeviceMemory GetMemory() const { return m_memory; }
    VkFormat GetFormat() const { return m_format; }
    VkExtent3D GetExtent() const { return m_extent; }

private:
    VkDevice m_device = VK_NULL_HANDLE;
    VkImage m_image = VK_NULL_HANDLE;
    VkDeviceMemory m_memory = VK_NULL_HANDLE;
    VkImageView m_view = VK_NULL_HANDLE;
    VkFormat m_format = VK_FORMAT_UNDEFINED;
    VkExtent3D m_extent{};
};
}  // namespace ZelvarEngine::Rendering::Vulkan
