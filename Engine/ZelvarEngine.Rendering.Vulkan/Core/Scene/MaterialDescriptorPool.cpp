/*
 * Adds up descriptors per type over program layouts and creates a Vulkan pool from the totals, so
 * all adding has to come before CreateDescriptorPool, which reads the totals once.
 */
#include "Core/Scene/MaterialDescriptorPool.h"

#include <set>
#include <utility>

namespace ZelvarEngine::Rendering::Vulkan
{
// Each call makes room for one more copy of the layout's sets: adding the same layout twice
// doubles its share.
void DescriptorPoolSizes::AddProgram(const ProgramLayout& layout)
{
    for (const BindingRecord& record : layout.bindings)
    {
        Add(record.type, LayoutDescriptorCount(layout, record));
    }
    // The set layouts hold one sampler binding per (set, binding), however many stages declare it.
    std::set<std::pair<uint32_t, uint32_t>> samplerBindings;
    for (const BindingRecord& record : layout.samplers)
    {
        // A sampler listed twice at set 0, binding 3 is inserted once, so the second record adds
        // nothing.
        if (samplerBindings.insert({record.set, record.binding}).second)
        {
            Add(VK_DESCRIPTOR_TYPE_SAMPLER, LayoutDescriptorCount(layout, record));
        }
    }
}

void DescriptorPoolSizes::Add(VkDescriptorType type, uint32_t count)
{
    // Vulkan wants every pool size above zero, and operator[] would create an entry even for zero.
    if (count > 0)
    {
        m_counts[type] += count;
    }
}

std::vector<VkDescriptorPoolSize> DescriptorPoolSizes::Get() const
{
    std::vector<VkDescriptorPoolSize> sizes;
    for (const auto& [type, count] : m_counts)
    {
        sizes.push_back({type, count});
    }
    return sizes;
}

OwnedDescriptorPool CreateDescriptorPool(VkDevice device, const DescriptorPoolSizes& sizes, uint32_t maxSets)
{
    const std::vector<VkDescriptorPoolSize> poolSizes = sizes.Get();
    const VkDescriptorPoolCreateInfo info{
        .sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO,
        .maxSets = maxSets,
        .poolSizeCount = static_cast<uint32_t>(poolSizes.size()),
        .pPoolSizes = poolSizes.data(),
    };
    return MakeOwned<OwnedDescriptorPool>(vkCreateDescriptorPool, device, info);
}
}  // namespace ZelvarEngine::Rendering::Vulkan
