// The descriptor pool and sets of a ray-tracing pipeline, one set per set layout, and the writes
// that bind the scene's buffers, images, top level and material textures to them by name or
// by (set, binding). Names the pipeline's layout does not have are ignored.
#pragma once

#include "Core/Resources/VulkanHandle.h"
#include "Core/Shaders/ProgramLayout.h"

#include <vulkan/vulkan.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
class SceneDescriptorSets
{
public:
    // Allocates one set per entry of `setLayouts` from a pool sized for `layout`. False when the
    // pool or a set cannot be made.
    bool Create(VkDevice device, const ProgramLayout& layout,
                const std::vector<VkDescriptorSetLayout>& setLayouts);

    void BindBuffer(const std::string& name, VkBuffer buffer);
    // One descriptor per buffer, from element 0.
    void BindBufferArray(const std::string& name, const std::vector<VkBuffer>& buffers);
    // A storage image in the general layout.
    void BindImage(const std::string& name, VkImageView view);
    void BindAccelerationStructure(const std::string& name, VkAccelerationStructureKHR structure);
    // A sampled image read in shader-read-only layout, at `element` of the array at (set, binding).
    void WriteSampledImage(uint32_t set, uint32_t binding, uint32_t element, VkImageView view);

    const std::vector<VkDescriptorSet>& Get() const { return m_sets; }

private:
    // The record named `name` whose set was allocated, or null.
    const BindingRecord* Find(const std::string& name) const;

    VkDevice m_device = VK_NULL_HANDLE;
    const ProgramLayout* m_layout = nullptr;
    OwnedDescriptorPool m_pool;
    std::vector<VkDescriptorSet> m_sets;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
