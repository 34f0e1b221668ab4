/*
 * Picks a window's surface format and frame size, and keeps the swapchain built from them together
 * with its images and views. Recreate tears down the views, builds the new swapchain out of the
 * old one and then fetches the images, so the two lists share one index. The device must be done
 * with the old images before Recreate or Destroy is called, as nothing here waits.
 */
#include "Core/VulkanSwapchain.h"

#include "Core/ImageViews.h"

#include <algorithm>
#include <limits>

namespace ZelvarEngine::Rendering::Vulkan
{
// Order of preference beats order of offer: given B8G8R8A8_UNORM then R8G8B8A8_UNORM, the second
// is chosen. With no match the surface's first format is used, and an empty list gives
// VK_FORMAT_UNDEFINED.
VkSurfaceFormatKHR ChooseSurfaceFormat(const std::vector<VkSurfaceFormatKHR>& offered)
{
    // Colours are written as stored: an sRGB-encoding format (X11 lists B8G8R8A8_SRGB first)
    // would make the window brighter than the offscreen frames of the same scene.
    for (const VkFormat wanted : {VK_FORMAT_R8G8B8A8_UNORM, VK_FORMAT_B8G8R8A8_UNORM})
    {
        for (const VkSurfaceFormatKHR& format : offered)
        {
            if (format.format == wanted && format.colorSpace == VK_COLOR_SPACE_SRGB_NONLINEAR_KHR)
            {
                return format;
            }
        }
    }
    return offered.empty() ? VkSurfaceFormatKHR{} : offered.front();
}

VkExtent2D ChooseFrameExtent(const VkSurfaceCapabilitiesKHR& capabilities, uint32_t windowWidth,
                             uint32_t windowHeight)
{
    if (capabilities.currentExtent.width != std::numeric_limits<uint32_t>::max())
    {
        return capabilities.currentExtent;
    }
    // Tested before clamping, which would raise a zero size to the surface's minimum. With limits
    // of 1 and 4096, a 5000x600 window gets 4096x600.
    if (windowWidth == 0 || windowHeight == 0)
    {
        return {0, 0};
    }
    return {
        std::clamp(windowWidth, capabilities.minImageExtent.width, capabilities.maxImageExtent.width),
        std::clamp(windowHeight, capabilities.minImageExtent.height, capabilities.maxImageExtent.height),
    };
}

bool VulkanSwapchain::Recreate(VkSurfaceKHR surface, const VkSurfaceCapabilitiesKHR& capabilities,
                               VkSurfaceFormatKHR format, VkExtent2D extent, VkImageUsageFlags usage)
{
    DestroyImageViews();
    m_images.clear();
    // Kept until creation has been tried: it is passed as oldSwapchain, which retires it even if
    // creation fails, and so it is destroyed in either case.
    const VkSwapchainKHR oldSwapchain = m_swapchain;
    m_swapchain = VK_NULL_HANDLE;
    m_extent = extent;
    m_usage = usage | (capabilities.supportedUsageFlags & VK_IMAGE_USAGE_TRANSFER_SRC_BIT);

    bool created = true;
    if (extent.width > 0 && extent.height > 0)
    {
        const VkSwapchainCreateInfoKHR info{
            .sType = VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR,
            .surface = surface,
            .minImageCount = capabilities.minImageCount,
            .imageFormat = format.format,
            .imageColorSpace = format.colorSpace,
            .imageExtent = extent,
            .imageArrayLayers = 1,
            .imageUsage = m_usage,
            .imageSharingMode = VK_SHARING_MODE_EXCLUSIVE,
            .preTransform = capabilities.currentTransform,
            .compositeAlpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR,
            .presentMode = VK_PRESENT_MODE_FIFO_KHR,
            .clipped = VK_TRUE,
            .oldSwapchain = oldSwapchain,
        };
        VkSwapchainKHR swapchain = VK_NULL_HANDLE;
        created = vkCreateSwapchainKHR(m_device, &info, nullptr, &swapchain) == VK_SUCCESS;
        m_swapchain = created ? swapchain : VK_NULL_HANDLE;
    }
    else
    {
        // A zero size is not a failure: the caller gets true and no swapchain.
        m_extent = {0, 0};
    }
    if (oldSwapchain != VK_NULL_HANDLE)
    {
        vkDestroySwapchainKHR(m_device, oldSwapchain, nullptr);
    }
    if (m_swapchain != VK_NULL_HANDLE)
    {
        // minImageCount is just a lower bound, so the real number has to be asked for.
        uint32_t count = 0;
        vkGetSwapchainImagesKHR(m_device, m_swapchain, &count, nullptr);
        m_images.resize(count);
        vkGetSwapchainImagesKHR(m_device, m_swapchain, &count, m_images.data());
        CreateImageViews(format.format);
    }
    return created;
}

void VulkanSwapchain::Destroy()
{
    DestroyImageViews();
    // The images belong to the swapchain, so their handles are dropped, not destroyed.
    m_images.clear();
    if (m_swapchain != VK_NULL_HANDLE)
    {
        vkDestroySwapchainKHR(m_device, m_swapchain, nullptr);
        m_swapchain = VK_NULL_HANDLE;
    }
    m_extent = {0, 0};
}

void VulkanSwapchain::DestroyImageViews()
{
    for (VkImageView view : m_imageViews)
    {
        vkDestroyImageView(m_device, view, nullptr);
    }
    m_imageViews.clear();
}

void VulkanSwapchain::CreateImageViews(VkFormat format)
{
    for (VkImage image : m_images)
    {
        VkImageView view = VK_NULL_HANDLE;
        CreateImageView2D(m_device, image, format, VK_IMAGE_ASPECT_COLOR_BIT, view);
        m_imageViews.push_back(view);
    }
}
}  // namespace ZelvarEngine::Rendering::Vulkan
