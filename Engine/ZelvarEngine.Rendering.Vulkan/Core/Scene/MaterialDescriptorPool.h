// Sizes descriptor pools for the sets of materials and scenes: every binding counts with
// its full descriptor count (arrays included), immutable samplers too.
#pragma once

#include "Core/Resources/VulkanHandle.h"
#include "Core/Shaders/ProgramLayout.h"

#include <vulkan/vulkan.h>

#include <cstdint>
#include <map>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
class DescriptorPoolSizes
{
public:
    // Adds the descriptors of every set of `layout`.
    void AddProgram(const ProgramLayout& layout);
    void Add(VkDescriptorType type, uint32_t count);

    // The pool sizes, one per descriptor type with a non-zero count.
    std::vector<VkDescriptorPoolSize> Get() const;

private:
    std::map<VkDescriptorType, uint32_t> m_counts;
};

// A pool for `maxSets` sets with room for `sizes`; no pool flags. Empty when creation fails.
OwnedDescriptorPool CreateDescriptorPool(VkDevice device, const DescriptorPoolSizes& sizes, uint32_t maxSets);
}  // namespace ZelvarEngine::Rendering::Vulkan
