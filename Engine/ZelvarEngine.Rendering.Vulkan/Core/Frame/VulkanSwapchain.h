// A surface's swapchain with one 2D view per image, and the choices made for it: the
// surface format (R8G8B8A8_UNORM, else B8G8R8A8_UNORM, in the sRGB-nonlinear colour space
// when offered, else the first offered) and the frame extent (the surface's current extent,
// or the window size where the surface lets the application choose).
#pragma once

#include "Core/Resources/VulkanHandle.h"

#include <vulkan/vulkan.h>

#include <cstdint>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
VkSurfaceFormatKHR ChooseSurfaceFormat(const std::vector<VkSurfaceFormatKHR>& offered);
// A zero window size gives a zero extent: nothing is drawn until the window has a size.
VkExtent2D ChooseFrameExtent(const VkSurfaceCapabilitiesKHR& capabilities, uint32_t windowWidth,
                             uint32_t windowHeight);

class VulkanSwapchain
{
public:
    explicit VulkanSwapchain(VkDevice device) : m_device(device) {}
    VulkanSwapchain(const VulkanSwapchain&) = delete;
    VulkanSwapchain& operator=(const VulkanSwapchain&) = delete;

    // Replaces the current swapchain (handed over as the old one, then destroyed) by one of
    // `extent`. A zero extent leaves no swapchain and succeeds. `usage` gains transfer-source
    // where the surface supports it, so that frames can be read back.
    bool Recreate(VkSurfaceKHR surface, const VkSurfaceCapabilitiesKHR& capabilities,
                  VkSurfaceFormatKHR format, VkExtent2D extent, VkImageUsageFlags usage);
    void Destroy();

    explicit operator bool() const { return static_cast<bool>(m_swapchain); }
    VkSwapchainKHR Get() const { return m_swapchain.Get(); }
    VkExtent2D GetExtent() const { return m_extent; }
    VkImageUsageFlags GetUsage() const { return m_usage; }
    const std::vector<VkImage>& GetImages() const { return m_images; }
    const std::vector<OwnedImageView>& GetImageViews() const { return m_imageViews; }

private:
    void CreateImageViews(VkFormat format);

    VkDevice m_device;
    OwnedSwapchain m_swapchain;
    VkExtent2D m_extent{};
    VkImageUsageFlags m_usage = 0;
    std::vector<VkImage> m_images;
    // Declared last so that the views go before the swapchain owning their images.
    std::vector<OwnedImageView> m_imageViews;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
