/*
 * Keeps one rasterization wrapper per material and applies scene-wide work to all of them. The
 * expected order is Add for each material, AddPoolSizes to size a descriptor pool, then
 * AllocateAndBind with that pool; images and textures are written into the sets afterwards. The
 * map is the only shared state, and a material that fails a step is simply absent from it, so
 * callers must handle null from Find.
 */
#include "Hybrid/SceneMaterialWrappers.h"

#include <algorithm>

namespace ZelvarEngine::Rendering::Vulkan::Hybrid
{
using Rasterization::VulkanRasterizationMaterial;

bool SceneMaterialWrappers::Add(const std::shared_ptr<Material>& material,
                                const std::shared_ptr<const VulkanTexture2DController>& fallback)
{
    if (!material)
    {
        return false;
    }
    // Lookup is by address, so a material used by several entities is wrapped once, while two
    // equal but separate materials get two wrappers. The first call's fallback stays in use.
    if (m_wrappers.contains(material.get()))
    {
        return true;
    }
    std::shared_ptr<VulkanRasterizationMaterial> wrapper =
        VulkanRasterizationMaterial::Create(material, m_device, fallback);
    if (!wrapper)
    {
        return false;
    }
    m_wrappers.emplace(material.get(), std::move(wrapper));
    return true;
}

std::shared_ptr<VulkanRasterizationMaterial> SceneMaterialWrappers::Find(const Material* material) const
{
    const auto found = m_wrappers.find(material);
    return found == m_wrappers.end() ? nullptr : found->second;
}

uint32_t SceneMaterialWrappers::AddPoolSizes(DescriptorPoolSizes& sizes) const
{
    uint32_t sets = 0;
    // Counted per material, not per program, because each wrapper allocates its own sets: three
    // materials sharing a program with 2 sets add 6.
    for (const auto& [material, wrapper] : m_wrappers)
    {
        const ProgramLayout& layout = wrapper->GetProgram()->GetLayout();
        sizes.AddProgram(layout);
        sets += layout.GetSetCount();
    }
    return sets;
}

size_t SceneMaterialWrappers::AllocateAndBind(VkDescriptorPool pool, VkBuffer transforms,
                                              uint32_t transformStride, const SceneBlocks& blocks)
{
    // The predicate does the work as well as the choosing: it allocates and binds, and returns
    // true only to drop the entry. One failure does not stop the rest from being set up.
    return std::erase_if(m_wrappers,
                         [&](const auto& entry)
                         {
                             VulkanRasterizationMaterial& wrapper = *entry.second;
                             if (!wrapper.AllocateDescriptorSets(pool))
                             {
                                 return true;
                             }
                             // The range is a single element's stride; a dynamic offset picks the
                             // element at draw time.
                             wrapper.BindBuffer("_ObjectTransformData", transforms, transformStride);
                             for (const SceneBlocks::Binding& block : blocks.GetBindings())
                             {
                                 wrapper.BindBuffer(block.name, block.buffer, block.size);
                             }
                             return false;
                         });
}

bool SceneMaterialWrappers::AnyDeclares(const char* name) const
{
    return std::ranges::any_of(
        m_wrappers, [&](const auto& entry)
        { return entry.second->GetProgram()->GetLayout().FindBinding(name) != nullptr; });
}

void SceneMaterialWrappers::BindImage(const std::string& name, VkImageView view) const
{
    // The method is const because the map does not change; the wrappers it points to do.
    for (const auto& [material, wrapper] : m_wrappers)
    {
        wrapper->BindImage(name, view);
    }
}

void SceneMaterialWrappers::UpdateTextures() const
{
    for (const auto& [material, wrapper] : m_wrappers)
    {
        wrapper->UpdateTextures();
    }
}

bool SceneMaterialWrappers::AnyStale() const
{
    // One stale wrapper is enough to return true; this does not tell which one or rebuild it.
    return std::ranges::any_of(m_wrappers, [](const auto& entry) { return entry.second->IsStale(); });
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Hybrid
