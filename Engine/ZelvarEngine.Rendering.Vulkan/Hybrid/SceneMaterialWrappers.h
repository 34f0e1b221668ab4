// The rasterization wrappers of a scene's materials: one per distinct material, shared by every
// module drawing with it, so each material gets one set of descriptor sets and one share of the
// scene's descriptor pool.
#pragma once

#include "Core/Frame/SceneBlocks.h"
#include "Core/Scene/MaterialDescriptorPool.h"
#include "Rasterization/VulkanRasterizationMaterial.h"

#include <ZelvarEngine/Rendering/Material.h>

#include <vulkan/vulkan.h>

#include <map>
#include <memory>
#include <string>

namespace ZelvarEngine::Rendering::Vulkan::Hybrid
{
class SceneMaterialWrappers
{
public:
    explicit SceneMaterialWrappers(VkDevice device) : m_device(device) {}

    // Makes the wrapper of `material` unless it has one; false when the material is null or has
    // no rasterization program. Its unset or missing textures are drawn with `fallback`.
    bool Add(const std::shared_ptr<Material>& material,
             const std::shared_ptr<const VulkanTexture2DController>& fallback);
    // The wrapper of `material`, or null.
    std::shared_ptr<Rasterization::VulkanRasterizationMaterial> Find(const Material* material) const;
    // Adds the descriptors and sets of every wrapper's program; returns the number of sets.
    uint32_t AddPoolSizes(DescriptorPoolSizes& sizes) const;
    // Allocates each wrapper's sets from `pool` and binds the per-object transforms and the
    // scene's blocks; wrappers whose sets cannot be allocated are dropped. Returns the number
    // dropped.
    size_t AllocateAndBind(VkDescriptorPool pool, VkBuffer transforms, uint32_t transformStride,
                           const SceneBlocks& blocks);
    // Whether any wrapper's program declares `name`.
    bool AnyDeclares(const char* name) const;
    // On every wrapper (names a program does not declare are ignored).
    void BindImage(const std::string& name, VkImageView view) const;
    // Before a frame: every wrapper writes the textures that changed since it last wrote them.
    void UpdateTextures() const;
    // Whether a material took another program since its wrapper was made.
    bool AnyStale() const;

    void Clear() { m_wrappers.clear(); }

private:
    VkDevice m_device;
    std::map<const Material*, std::shared_ptr<Rasterization::VulkanRasterizationMaterial>> m_wrappers;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::Hybrid
