// A texture's GPU copy: a device-local image with a 2D view in shader-read-only layout,
// attached to the texture as its GPU handle. The image is freed when the last user (the
// texture, or a material's descriptor still naming it) drops the copy.
#pragma once

#include "Core/Resources/VulkanImage.h"

#include <ZelvarEngine/Assets/Texture2D.h>
#include <ZelvarEngine/Rendering/GPUAssetManager.h>

#include <memory>

namespace ZelvarEngine::Rendering::Vulkan
{
class VulkanTexture2DController : public GPUTexture2DController
{
public:
    VulkanTexture2DController(std::shared_ptr<Texture2D> texture, VkDevice device);

    const std::shared_ptr<Texture2D>& GetTexture() const { return m_texture; }
    VkDevice GetDevice() const { return m_device; }
    VulkanImage& GetImage() { return m_image; }
    const VulkanImage& GetImage() const { return m_image; }
    VkImageView GetView() const { return m_image.GetView(); }

private:
    std::shared_ptr<Texture2D> m_texture;
    VkDevice m_device;
    VulkanImage m_image;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
