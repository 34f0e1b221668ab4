/*
 * Allocates a pipeline's descriptor sets and writes resources into them. Create must succeed
 * first: it stores the layout that later calls search and fills `m_sets`, where the index is the
 * set number. The Bind methods look a descriptor up by name through Find, while WriteSampledImage
 * searches by set and binding. Each write goes to the device at once, with nothing queued or
 * remembered here.
 */
#include "RayTracing/SceneDescriptorSets.h"

#include "Core/Scene/MaterialDescriptorPool.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <algorithm>

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
bool SceneDescriptorSets::Create(VkDevice device, const ProgramLayout& layout,
                                 const std::vector<VkDescriptorSetLayout>& setLayouts)
{
    m_device = device;
    // Only the address is kept, so the layout must outlive this object and must not move.
    m_layout = &layout;
    DescriptorPoolSizes sizes;
    sizes.AddProgram(layout);
    // Keeps the pool valid for a pipeline whose libraries declare no descriptor at all.
    sizes.Add(VK_DESCRIPTOR_TYPE_SAMPLER, 1);
    const auto setCount = static_cast<uint32_t>(setLayouts.size());
    // Vulkan requires a pool to allow at least one set, so a pipeline without set layouts still
    // asks for one.
    m_pool = CreateDescriptorPool(device, sizes, std::max(setCount, 1u));
    if (!m_pool)
    {
        Logger::LogError("Ray tracing: could not create the scene's descriptor pool");
        return false;
    }
    // Null handles mark the sets not yet allocated; if an allocation fails below, the remaining
    // entries stay null.
    m_sets.assign(setLayouts.size(), VK_NULL_HANDLE);
    for (size_t set = 0; set < setLayouts.size(); ++set)
    {
        const VkDescriptorSetAllocateInfo info{
            .sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO,
            .descriptorPool = m_pool.Get(),
            .descriptorSetCount = 1,
            .pSetLayouts = &setLayouts[set],
        };
        // Sets are allocated one by one so that the error can name the one that failed.
        if (vkAllocateDescriptorSets(device, &info, &m_sets[set]) != VK_SUCCESS)
        {
            Logger::LogError("Ray tracing: could not allocate descriptor set " + std::to_string(set));
            return false;
        }
    }
    return true;
}

// Also returns null before Create, when there is no layout yet. The set check lets callers index
// `m_sets` with the record's set without testing it again.
const BindingRecord* SceneDescriptorSets::Find(const std::string& name) const
{
    const BindingRecord* record = m_layout != nullptr ? m_layout->FindBinding(name) : nullptr;
    return record != nullptr && record->set < m_sets.size() ? record : nullptr;
}

void SceneDescriptorSets::BindBuffer(const std::string& name, VkBuffer buffer)
{
    BindBufferArray(name, {buffer});
}

// Elements past the last given buffer are not touched: three buffers for an array of eight write
// elements 0 to 2 and leave 3 to 7 as they were.
void SceneDescriptorSets::BindBufferArray(const std::string& name, const std::vector<VkBuffer>& buffers)
{
    const BindingRecord* record = Find(name);
    // An empty list returns early because a Vulkan descriptor write needs a count of at least one.
    if (record == nullptr || buffers.empty())
    {
        return;
    }
    // Too many buffers reject the whole call instead of cutting the list short: five buffers for
    // an array of four write nothing.
    if (buffers.size() > LayoutDescriptorCount(*m_layout, *record))
    {
        Logger::LogError("Ray tracing: " + std::to_string(buffers.size()) + " buffers do not fit the array \"" +
                         name + "\" of " + std::to_string(LayoutDescriptorCount(*m_layout, *record)));
        return;
    }
    std::vector<VkDescriptorBufferInfo> infos;
    for (VkBuffer buffer : buffers)
    {
        infos.push_back({.buffer = buffer, .offset = 0, .range = VK_WHOLE_SIZE});
    }
    // The descriptor type comes from the layout's record, so the same code serves uniform and
    // storage buffers.
    const VkWriteDescriptorSet write{
        .sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET,
        .dstSet = m_sets[record->set],
        .dstBinding = record->binding,
        .descriptorCount = static_cast<uint32_t>(infos.size()),
        .descriptorType = record->type,
        .pBufferInfo = infos.data(),
    };
    // The call reads `infos` before it returns, so the local vector may go afterwards. Unless the
    // set layout allows updates after binding, no pending command buffer may be using the set.
    vkUpdateDescriptorSets(m_device, 1, &write, 0, nullptr);
}

void SceneDescriptorSets::BindImage(const std::string& name, VkImageView view)
{
    const BindingRecord* record = Find(name);
    if (record == nullptr || view == VK_NULL_HANDLE)
    {
        return;
    }
    // The layout named here is a promise to Vulkan, not a transition: the image must already be in
    // the general layout when the trace accesses it.
    const VkDescriptorImageInfo image{.imageView = view, .imageLayout = VK_IMAGE_LAYOUT_GENERAL};
    const VkWriteDescriptorSet write{
        .sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET,
        .dstSet = m_sets[record->set],
        .dstBinding = record->binding,
        .descriptorCount = 1,
        .descriptorType = record->type,
        .pImageInfo = &image,
    };
    vkUpdateDescriptorSets(m_device, 1, &write, 0, nullptr);
}

void SceneDescriptorSets::BindAccelerationStructure(const std::string& name,
                                                    VkAccelerationStructureKHR structure)
{
    const BindingRecord* record = Find(name);
    if (record == nullptr || structure == VK_NULL_HANDLE)
    {
        return;
    }
    // Acceleration structures have no field of their own in a descriptor write; they are chained
    // through pNext, and the count here must equal the write's descriptorCount.
    const VkWriteDescriptorSetAccelerationStructureKHR structures{
        .sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET_ACCELERATION_STRUCTURE_KHR,
        .accelerationStructureCount = 1,
        .pAccelerationStructures = &structure,
    };
    const VkWriteDescriptorSet write{
        .sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET,
        .pNext = &structures,
        .dstSet = m_sets[record->set],
        .dstBinding = record->binding,
        .descriptorCount = 1,
        .descriptorType = VK_DESCRIPTOR_TYPE_ACCELERATION_STRUCTURE_KHR,
    };
    vkUpdateDescriptorSets(m_device, 1, &write, 0, nullptr);
}

void SceneDescriptorSets::WriteSampledImage(uint32_t set, uint32_t binding, uint32_t element,
                                            VkImageView view)
{
    // Before Create `m_sets` is empty, so every call returns here and the null `m_layout` is never
    // dereferenced. A set out of range or a null view is ignored silently, unlike an unknown
    // binding or element below.
    if (set >= m_sets.size() || view == VK_NULL_HANDLE)
    {
        return;
    }
    const auto record = std::ranges::find_if(m_layout->bindings, [&](const BindingRecord& candidate)
                                             { return candidate.set == set && candidate.binding == binding; });
    // The end test must come first, since the second test reads the record. Elements count from 0,
    // so an array of four accepts 0 to 3 and refuses 4.
    if (record == m_layout->bindings.end() || element >= LayoutDescriptorCount(*m_layout, *record))
    {
        Logger::LogError("Ray tracing: no texture element " + std::to_string(element) + " at set " +
                         std::to_string(set) + ", binding " + std::to_string(binding));
        return;
    }
    const VkDescriptorImageInfo image{.imageView = view,
                                      .imageLayout = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
    // Replaces a single array element, so one material's texture can change without rewriting the
    // others.
    const VkWriteDescriptorSet write{
        .sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET,
        .dstSet = m_sets[set],
        .dstBinding = binding,
        .dstArrayElement = element,
        .descriptorCount = 1,
        .descriptorType = VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE,
        .pImageInfo = &image,
    };
    vkUpdateDescriptorSets(m_device, 1, &write, 0, nullptr);
}
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
