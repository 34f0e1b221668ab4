// The floating-point storage image a ray-traced frame is written to, and its copy onto a
// swapchain image: a blit with linear filtering where the device offers it for this format,
// nearest filtering otherwise.
#pragma once

#include "Core/Resources/VulkanBufferFactory.h"
#include "Core/Resources/VulkanImage.h"

#include <vulkan/vulkan.h>

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
class TraceOutputImage
{
public:
    static constexpr VkFormat kFormat = VK_FORMAT_R32G32B32A32_SFLOAT;

    // A new image of `extent`; false when it cannot be made (a zero extent leaves none).
    bool Create(const VulkanBufferFactory& factory, VkPhysicalDevice physicalDevice, VkExtent2D extent);

    // Makes the image writable by ray-tracing shaders; its previous contents are dropped.
    void RecordBeforeTrace(VkCommandBuffer commandBuffer) const;
    // Makes the traced image readable by transfers (the blit below does this itself).
    void RecordBeforeCopy(VkCommandBuffer commandBuffer) const;
    // Blits the traced image onto `target` (any layout before, present-source after). The
    // target's transition starts at the transfer stage, where a swapchain image's acquire is
    // waited for.
    void RecordBlitTo(VkCommandBuffer commandBuffer, VkImage target, VkExtent2D targetExtent) const;

    explicit operator bool() const { return static_cast<bool>(m_image); }
    VkImage Get() const { return m_image.Get(); }
    VkImageView GetView() const { return m_image.GetView(); }

private:
    VulkanImage m_image;
    VkExtent2D m_extent{};
    VkFilter m_filter = VK_FILTER_NEAREST;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
