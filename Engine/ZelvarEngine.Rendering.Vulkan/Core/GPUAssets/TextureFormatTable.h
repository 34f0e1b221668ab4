// Engine texture format codes and the Vulkan formats they upload as.
#pragma once

#include <vulkan/vulkan.h>

#include <cstdint>

namespace ZelvarEngine::Rendering::Vulkan
{
// Throws std::out_of_range ("invalid map<K, T> key") for a code outside the table.
VkFormat TextureFormatToVulkan(int32_t formatCode);
}  // namespace ZelvarEngine::Rendering::Vulkan
