/*
 * Owns an image with its memory and view: moving hands the three handles on and leaves null ones
 * behind, so that Reset, which the destructor and move assignment rely on, frees them once.
 */
#include "Core/VulkanImage.h"

#include "Core/ImageViews.h"

#include <utility>

namespace ZelvarEngine::Rendering::Vulkan
{
VulkanImage::VulkanImage(VkDevice device, VkImage image, VkDeviceMemory memory, VkFormat format,
                         VkExtent3D extent)
    : m_device(device), m_image(image), m_memory(memory), m_format(format), m_extent(extent)
{
}

VulkanImage::~VulkanImage()
{
    Reset();
}

VulkanImage::VulkanImage(VulkanImage&& other) noexcept
    : m_device(other.m_device),
      m_image(std::exchange(other.m_image, VK_NULL_HANDLE)),
      m_memory(std::exchange(other.m_memory, VK_NULL_HANDLE)),
      m_view(std::exchange(other.m_view, VK_NULL_HANDLE)),
      m_format(other.m_format),
      m_extent(other.m_extent)
{
}

VulkanImage& VulkanImage::operator=(VulkanImage&& other) noexcept
{
    // Without the check a self-move would destroy the handles in Reset and lose the image.
    if (this != &other)
    {
        Reset();
        m_device = other.m_device;
        m_image = std::exchange(other.m_image, VK_NULL_HANDLE);
        m_memory = std::exchange(other.m_memory, VK_NULL_HANDLE);
        m_view = std::exchange(other.m_view, VK_NULL_HANDLE);
        m_format = other.m_format;
        m_extent = other.m_extent;
    }
    return *this;
}

bool VulkanImage::CreateView(VkImageAspectFlags aspect)
{
    return CreateImageView2D(m_device, m_image, m_format, aspect, m_view) == VK_SUCCESS;
}

void VulkanImage::Reset()
{
    // View, image, memory: a view must go before its image, and the image before the memory it is
    // bound to.
    if (m_view != VK_NULL_HANDLE)
    {
        vkDestroyImageView(m_device, m_view, nullptr);
    }
    if (m_image != VK_NULL_HANDLE)
    {
        vkDestroyImage(m_device, m_image, nullptr);
    }
    if (m_memory != VK_NULL_HANDLE)
    {
        vkFreeMemory(m_device, m_memory, nullptr);
    }
    // Nulled handles make a second Reset harmless; format and extent keep their old values.
    m_view = VK_NULL_HANDLE;
    m_image = VK_NULL_HANDLE;
    m_memory = VK_NULL_HANDLE;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
