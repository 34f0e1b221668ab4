// Which image a material's texture slot is drawn with. A slot that is unset, that the material
// lacks, or whose texture is not on the GPU is drawn with the fallback image rather than left
// unwritten (a descriptor nothing wrote must never be read); the reason is logged once per
// material and slot.
#pragma once

#include "Core/GPUAssets/VulkanTexture2DController.h"

#include <ZelvarEngine/Rendering/Material.h>

#include <memory>
#include <string>

namespace ZelvarEngine::Rendering::Vulkan
{
// The GPU copy of `slotName`'s texture in `material`, or `fallback` (which may be null).
std::shared_ptr<const VulkanTexture2DController> ResolveSlotTexture(
    const std::shared_ptr<const Material>& material, const std::string& slotName,
    const std::shared_ptr<const VulkanTexture2DController>& fallback);

// What one descriptor last received from a slot: holding the copy keeps its image alive while
// the descriptor still names it, however the texture is reloaded meanwhile.
class WrittenSlotTexture
{
public:
    // The image to write when the slot now resolves to another copy than the one written, and
    // records it as written; null when the descriptor is up to date (or nothing can be written).
    VkImageView TakeChange(const std::shared_ptr<const Material>& material, const std::string& slotName,
                           const std::shared_ptr<const VulkanTexture2DController>& fallback);
    // Forgets what was written (the descriptor's set was allocated anew).
    void Reset() { m_written.reset(); }

private:
    std::shared_ptr<const VulkanTexture2DController> m_written;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
