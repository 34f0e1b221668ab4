/*
 * Stores the texture and device handle; the image starts default-constructed and is reached
 * through GetImage().
 */
#include "Core/GPUAssets/VulkanTexture2DController.h"

namespace ZelvarEngine::Rendering::Vulkan
{
VulkanTexture2DController::VulkanTexture2DController(std::shared_ptr<Texture2D> texture, VkDevice device)
    : m_texture(std::move(texture)), m_device(device)
{
}
}  // namespace ZelvarEngine::Rendering::Vulkan
