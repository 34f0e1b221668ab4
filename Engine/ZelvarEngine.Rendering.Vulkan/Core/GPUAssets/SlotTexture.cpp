/*
 * Finds the GPU copy behind a material's texture slot and tracks which copy a descriptor was last
 * given. ResolveSlotTexture checks material, slot, texture and GPU image in turn, and the first
 * that is missing ends in the fallback. TakeChange resolves the slot on each call and compares the
 * result with the remembered copy, so a descriptor needs writing only after a change.
 */
#include "Core/GPUAssets/SlotTexture.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace ZelvarEngine::Rendering::Vulkan
{
namespace
{
// Logs each (material, slot, reason) once: a view draws every frame, and several views may draw
// the same material.
void LogFallbackOnce(const std::shared_ptr<const Material>& material, const std::string& slotName,
                     const std::string& reason)
{
    using Key = std::weak_ptr<const Material>;
    static std::mutex mutex;
    // Weak keys keep the log from holding materials alive. Ordering by owner still works once a
    // material has expired, so the map stays sorted.
    static std::map<Key, std::set<std::string>, std::owner_less<Key>> logged;
    const std::lock_guard lock(mutex);
    // Drops the entries of destroyed materials, which would otherwise pile up.
    std::erase_if(logged, [](const auto& entry) { return entry.first.expired(); });
    if (!logged[material].insert(slotName + '\n' + reason).second)
    {
        return;
    }
    Logger::LogWarning("Renderer: texture \"" + slotName + "\" of a material of shader " +
                       GuidToString(material->shaderUUID) + " " + reason +
                       "; it is drawn with a white texture");
}
}  // namespace

std::shared_ptr<const VulkanTexture2DController> ResolveSlotTexture(
    const std::shared_ptr<const Material>& material, const std::string& slotName,
    const std::shared_ptr<const VulkanTexture2DController>& fallback)
{
    // Without a material there is no shader to name in a warning, so this case is silent.
    if (!material)
    {
        return fallback;
    }
    const auto slot = material->textures.find(slotName);
    if (slot == material->textures.end())
    {
        LogFallbackOnce(material, slotName, "is not a slot of the material");
        return fallback;
    }
    const std::shared_ptr<Texture2D>& texture = slot->second.texture;
    if (!texture)
    {
        LogFallbackOnce(material, slotName, "is not set");
        return fallback;
    }
    // The cast also gives null for a handle of another type, which is then treated like a missing
    // one.
    auto controller = std::dynamic_pointer_cast<const VulkanTexture2DController>(texture->GetGPUHandle());
    if (!controller || controller->GetView() == VK_NULL_HANDLE)
    {
        LogFallbackOnce(material, slotName, "(\"" + texture->GetName() + "\") has no image on the GPU");
        return fallback;
    }
    return controller;
}

VkImageView WrittenSlotTexture::TakeChange(const std::shared_ptr<const Material>& material,
                                           const std::string& slotName,
                                           const std::shared_ptr<const VulkanTexture2DController>& fallback)
{
    std::shared_ptr<const VulkanTexture2DController> current =
        ResolveSlotTexture(material, slotName, fallback);
    // Copies are compared by identity, so a texture uploaded again counts as changed. A null
    // result leaves the remembered copy in place.
    if (!current || current == m_written)
    {
        return VK_NULL_HANDLE;
    }
    // This lets go of the previous copy and marks the new one as written, so the caller must write
    // the returned view: the next call will not offer it again.
    m_written = std::move(current);
    return m_written->GetView();
}
}  // namespace ZelvarEngine::Rendering::Vulkan
