/*
 * Holds an image with its memory and makes its view on request, since the constructor leaves the
 * view empty until CreateView succeeds.
 */
#include "Core/Resources/VulkanImage.h"

#include "Core/Resources/ImageViews.h"

#include <utility>

namespace ZelvarEngine::Rendering::Vulkan
{
VulkanImage::VulkanImage(OwnedImage image, OwnedMemory memory, VkFormat format, VkExtent3D extent)
    : m_memory(std::move(memory)), m_image(std::move(image)), m_format(format), m_extent(extent)
{
}

bool VulkanImage::CreateView(VkImageAspectFlags aspect)
{
    // Calling this again replaces the earlier view, which is then destroyed.
    m_view = CreateImageView2D(m_image.GetParent(), m_image.Get(), m_format, aspect);
    return static_cast<bool>(m_view);
}

void VulkanImage::Reset()
{
    // Dependents go first: the view refers to the image, and the image to its memory.
    m_view.Reset();
    m_image.Reset();
    m_memory.Reset();
}
}  // namespace ZelvarEngine::Rendering::Vulkan
