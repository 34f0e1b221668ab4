/*
 * Chooses a surface format and a frame extent, and keeps a swapchain together with its images and
 * their views. Recreate drops the views and images first, then builds the new swapchain from the
 * old one and fetches its images again. The images belong to the swapchain and are merely
 * forgotten, while the views are owned here. Neither Recreate nor Destroy waits for the device, so
 * the old images must be out of use before either is called.
 */
#include "Core/Frame/VulkanSwapchain.h"

#include "Core/Resources/ImageViews.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace ZelvarEngine::Rendering::Vulkan
{
VkSurfaceFormatKHR ChooseSurfaceFormat(const std::vector<VkSurfaceFormatKHR>& offered)
{
    // Colours are written as stored: an sRGB-encoding format (X11 lists B8G8R8A8_SRGB first)
    // would make the window brighter than the offscreen frames of the same scene.
    for (const VkFormat wanted : {VK_FORMAT_R8G8B8A8_UNORM, VK_FORMAT_B8G8R8A8_UNORM})
    {
        // The wanted formats form the outer loop, so their order beats the surface's:
        // R8G8B8A8_UNORM wins even when B8G8R8A8_UNORM is listed before it.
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
    // The largest uint32_t is Vulkan's mark for a surface whose size follows the swapchain; any
    // other value is the size to use.
    if (capabilities.currentExtent.width != std::numeric_limits<uint32_t>::max())
    {
        return capabilities.currentExtent;
    }
    // Checked before clamping, which would raise a zero size to the surface's minimum and hide
    // that there is nothing to draw.
    if (windowWidth == 0 || windowHeight == 0)
    {
        return {0, 0};
    }
    // A window 5000 wide on a surface that allows at most 4096 gets 4096.
    return {
        std::clamp(windowWidth, capabilities.minImageExtent.width, capabilities.maxImageExtent.width),
        std::clamp(windowHeight, capabilities.minImageExtent.height, capabilities.maxImageExtent.height),
    };
}

bool VulkanSwapchain::Recreate(VkSurfaceKHR surface, const VkSurfaceCapabilitiesKHR& capabilities,
                               VkSurfaceFormatKHR format, VkExtent2D extent, VkImageUsageFlags usage)
{
    m_imageViews.clear();
    m_images.clear();
    // Handed to the new swapchain, then destroyed when this function returns.
    const OwnedSwapchain oldSwapchain = std::move(m_swapchain);
    m_extent = extent;
    // The mask adds the transfer-source bit only if the surface supports it, so GetUsage tells
    // whether frames can be read back.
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
            .oldSwapchain = oldSwapchain.Get(),
        };
        m_swapchain = MakeOwned<OwnedSwapchain>(vkCreateSwapchainKHR, m_device, info);
        // After a failure there is no swapchain at all, since the old one was already moved out,
        // and the image and view lists stay empty.
        created = static_cast<bool>(m_swapchain);
    }
    else
    {
        m_extent = {0, 0};
    }
    if (m_swapchain)
    {
        uint32_t count = 0;
        // The first call asks for the count alone, which may exceed the minimum requested; the
        // second fills the list.
        vkGetSwapchainImagesKHR(m_device, m_swapchain.Get(), &count, nullptr);
        m_images.resize(count);
        vkGetSwapchainImagesKHR(m_device, m_swapchain.Get(), &count, m_images.data());
        CreateImageViews(format.format);
    }
    return created;
}

void VulkanSwapchain::Destroy()
{
    m_imageViews.clear();
    m_images.clear();
    m_swapchain.Reset();
    m_extent = {0, 0};
}

void VulkanSwapchain::CreateImageViews(VkFormat format)
{
    // Views are appended in image order to a list Recreate has cleared, so view i belongs to image
    // i.
    for (VkImage image : m_images)
    {
        m_imageViews.push_back(CreateImageView2D(m_device, image, format, VK_IMAGE_ASPECT_COLOR_BIT));
    }
}
}  // namespace ZelvarEngine::Rendering::Vulkan
