#include "Core/GPUAssets/VulkanTexture2DController.h"

namespace ZelvarEngine::Rendering::Vulkan
{
VulkanTexture2DController::VulkanTexture2DController(std::shared_ptr<Texture2D> texture, VkDevice device)
    : m_texture(std::move(texture)), m_device(device)
{
}

VkImageView TextureView(const std::shared_ptr<Texture2D>& texture)
{
    if (!texture)
    {
        return VK_NULL_HANDLE;
    }
    const auto controller = std::dynamic_pointer_cast<VulkanTexture2DController>(texture->GetGPUHandle());
    return controller ? controller->GetView() : VK_NULL_HANDLE;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
