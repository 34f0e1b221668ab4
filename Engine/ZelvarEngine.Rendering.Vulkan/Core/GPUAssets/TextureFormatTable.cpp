/*
 * Looks up the Vulkan format for an engine format code in a fixed table, where code 0 is a valid
 * entry that yields VK_FORMAT_UNDEFINED instead of throwing.
 */
#include "Core/GPUAssets/TextureFormatTable.h"

#include <map>
#include <stdexcept>

namespace ZelvarEngine::Rendering::Vulkan
{
VkFormat TextureFormatToVulkan(int32_t formatCode)
{
    static const std::map<int32_t, VkFormat> table{
        {0, VK_FORMAT_UNDEFINED},
        {1, VK_FORMAT_R8G8B8A8_UNORM},
        {2, VK_FORMAT_B8G8R8A8_UNORM},
    };
    const auto it = table.find(formatCode);
    if (it == table.end())
    {
        throw std::out_of_range("invalid map<K, T> key");
    }
    return it->second;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
