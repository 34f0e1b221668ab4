/*
 * Turns the reflection of a program's stages into one table of descriptors and push constants, and
 * creates the Vulkan layouts from it. AddStageReflection runs once per stage and merges into
 * `bindings`, `samplers` and the push-constant groups. AssignDynamicOffsetIndices must follow the
 * last stage, because a later binding could change the order; SetDynamicOffset ignores names until
 * then. Property lists refer to bindings by their position in the vector, so the records must keep
 * their order once a list has been built.
 */
#include "Core/Shaders/ProgramLayout.h"

#include <algorithm>
#include <map>

namespace ZelvarEngine::Rendering::Vulkan
{
namespace
{
bool IsDynamicBuffer(const BindingRecord& record)
{
    return record.type == VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC ||
           record.type == VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC;
}

// Only uniform and storage buffers have dynamic forms in Vulkan, so the name and `neverDynamic`
// matter for those two kinds alone.
VkDescriptorType DescriptorTypeOf(const ReflectedBinding& binding, bool neverDynamic)
{
    const bool dynamic = !neverDynamic && IsEngineName(binding.name);
    switch (binding.kind)
    {
        case ReflectedDescriptorKind::Sampler:
            return VK_DESCRIPTOR_TYPE_SAMPLER;
        case ReflectedDescriptorKind::SampledImage:
            return VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE;
        case ReflectedDescriptorKind::StorageImage:
            return VK_DESCRIPTOR_TYPE_STORAGE_IMAGE;
        case ReflectedDescriptorKind::UniformBuffer:
            return dynamic ? VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC : VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
        case ReflectedDescriptorKind::StorageBuffer:
            return dynamic ? VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC : VK_DESCRIPTOR_TYPE_STORAGE_BUFFER;
        case ReflectedDescriptorKind::AccelerationStructure:
            return VK_DESCRIPTOR_TYPE_ACCELERATION_STRUCTURE_KHR;
        // Leaves the switch for VK_DESCRIPTOR_TYPE_MAX_ENUM, the mark by which
        // CreatePipelineLayoutFromReflection knows to leave the record out.
        case ReflectedDescriptorKind::Other:
            break;
    }
    return VK_DESCRIPTOR_TYPE_MAX_ENUM;
}

BindingRecord MakeRecord(const ReflectedBinding& binding, VkDescriptorType type)
{
    return BindingRecord{
        .name = binding.name,
        .isUnboundedArray = binding.isRuntimeArray,
        .dynamicOffsetIndex = -1,
        .type = type,
        .binding = binding.binding,
        .set = binding.set,
        .descriptorCount = binding.descriptorCount,
        .decorationOffsets = binding.decorationOffsets,
    };
}

// Starts a new group whenever a member's internal state differs from that of the member before it.
// Members `_a` (offset 0, size 16), `b` (16, 4), `c` (20, 4) and `_d` (24, 4) give three groups:
// offset 0 size 16, offset 16 size 8, and offset 24 size 4. Two internal runs with material values
// between them stay separate, so member order is kept.
std::vector<PushConstantGroup> GroupMembers(const ReflectedBlock& block)
{
    std::vector<PushConstantGroup> groups;
    for (const ReflectedBlockMember& member : block.members)
    {
        const bool internal = IsEngineName(member.name);
        if (groups.empty() || groups.back().isInternal != internal)
            groups.push_back(PushConstantGroup{
                .offset = static_cast<int32_t>(member.offset), .size = 0, .isInternal = internal});
        PushConstantGroup& group = groups.back();
        group.size += static_cast<int32_t>(member.size);
        group.members.push_back(
            PushConstantMember{.name = member.name, .offset = member.offset, .size = member.size});
    }
    return groups;
}
}  // namespace

void ProgramLayout::AddStageReflection(const ShaderReflection& reflection, bool neverDynamic)
{
    // The first stage whose block yields groups supplies the push constants for the whole program.
    // Blocks of later stages are not merged or compared.
    if (pushConstantGroups.empty() && !reflection.pushConstantBlocks.empty())
    {
        pushConstantBlock = reflection.pushConstantBlocks.front();
        pushConstantBlockName = pushConstantBlock.name;
        pushConstantGroups = GroupMembers(pushConstantBlock);
    }

    for (const ReflectedBinding& binding : reflection.bindings)
    {
        // Samplers are appended without a duplicate check, so one used by two stages appears twice
        // here. CreatePipelineLayoutFromReflection drops the repeats.
        if (binding.kind == ReflectedDescriptorKind::Sampler)
        {
            samplers.push_back(MakeRecord(binding, VK_DESCRIPTOR_TYPE_SAMPLER));
            continue;
        }
        // A slot already taken keeps its first record whole, with that stage's name, type and
        // count.
        const bool known =
            std::any_of(bindings.begin(), bindings.end(),
                        [&](const BindingRecord& record)
                        { return record.binding == binding.binding && record.set == binding.set; });
        if (!known)
            bindings.push_back(MakeRecord(binding, DescriptorTypeOf(binding, neverDynamic)));
    }
}

void ProgramLayout::AssignDynamicOffsetIndices()
{
    // vkCmdBindDescriptorSets takes the dynamic offsets ordered by set, then by binding number.
    std::vector<BindingRecord*> dynamicRecords;
    // The pointers stay valid because nothing is added to `bindings` while they are in use.
    // Sorting pointers leaves the records themselves in place.
    for (BindingRecord& record : bindings)
        if (IsEngineName(record.name) && IsDynamicBuffer(record))
            dynamicRecords.push_back(&record);
    std::stable_sort(dynamicRecords.begin(), dynamicRecords.end(),
                     [](const BindingRecord* a, const BindingRecord* b)
                     { return std::pair(a->set, a->binding) < std::pair(b->set, b->binding); });
    // Buffers stored as (set 1, binding 0), (set 0, binding 3) and (set 0, binding 1) get the
    // indices 2, 1 and 0.
    for (size_t i = 0; i < dynamicRecords.size(); ++i)
        dynamicRecords[i]->dynamicOffsetIndex = static_cast<int32_t>(i);
}

uint32_t ProgramLayout::GetSetCount() const
{
    // Sets 0 and 2 in use give 3, so the unused set 1 is counted as well.
    uint32_t count = 0;
    for (const auto* records : {&bindings, &samplers})
        for (const BindingRecord& record : *records) count = std::max(count, record.set + 1);
    return count;
}

uint32_t ProgramLayout::GetDynamicOffsetCount() const
{
    // Counting by type alone agrees with the numbering above, since AddStageReflection gives
    // dynamic types only to engine names.
    return static_cast<uint32_t>(std::count_if(bindings.begin(), bindings.end(), IsDynamicBuffer));
}

// The pointer refers into `bindings`, so adding another stage can invalidate it.
const BindingRecord* ProgramLayout::FindBinding(const std::string& name) const
{
    const auto found = std::find_if(bindings.begin(), bindings.end(),
                                    [&](const BindingRecord& record) { return record.name == name; });
    return found == bindings.end() ? nullptr : &*found;
}

void ProgramLayout::SetDynamicOffset(std::vector<uint32_t>& offsets, const std::string& name,
                                     uint32_t value) const
{
    const BindingRecord* record = FindBinding(name);
    if (record != nullptr && record->dynamicOffsetIndex >= 0 &&
        static_cast<size_t>(record->dynamicOffsetIndex) < offsets.size())
    {
        offsets[record->dynamicOffsetIndex] = value;
    }
}

// Material values and textures are numbered in two different ways. A uniform's index counts
// material members one by one but a whole internal group as one: groups [_a, _b], [c, d], [_e],
// [f] give c 1, d 2 and f 4. A resource's index is its position in `bindings`, with the skipped
// engine records still counted.
ProgramPropertyList ProgramLayout::BuildPropertyList() const
{
    static constexpr size_t kArraySuffixLength = 5;  // "Array"

    ProgramPropertyList list;
    int32_t index = 0;
    for (const PushConstantGroup& group : pushConstantGroups)
    {
        if (group.isInternal)
        {
            ++index;
            continue;
        }
        for (const PushConstantMember& member : group.members)
            list.uniforms.push_back(UniformProperty{
                .name = member.name, .index = index++, .size = static_cast<int32_t>(member.size)});
    }

    for (size_t i = 0; i < bindings.size(); ++i)
    {
        const BindingRecord& record = bindings[i];
        if (IsEngineName(record.name))
            continue;
        std::string name = record.name;
        // A runtime-sized array is offered without its last five characters, so `TexturesArray`
        // appears as `Textures`. FindBinding still needs the full name.
        if (record.isUnboundedArray && name.size() >= kArraySuffixLength)
            name.resize(name.size() - kArraySuffixLength);
        list.resources.push_back(ResourceProperty{.name = std::move(name), .index = static_cast<int32_t>(i)});
    }
    return list;
}

uint32_t LayoutDescriptorCount(const ProgramLayout& layout, const BindingRecord& record)
{
    return record.isUnboundedArray ? layout.unboundedArrayDescriptorCount : record.descriptorCount;
}

// Collects bindings and flags per set, first from `bindings` and then from `samplers`, creates a
// layout for each set, and last the pipeline layout over their handles. Every binding and the push
// range are visible to all of `stageFlags`, whichever stage declared them.
PipelineLayoutObjects CreatePipelineLayoutFromReflection(const ProgramLayout& layout, VkDevice device,
                                                         VkShaderStageFlags stageFlags, VkSampler sampler)
{
    std::vector<std::vector<VkDescriptorSetLayoutBinding>> setBindings(layout.GetSetCount());
    // Parallel to setBindings: runtime-sized arrays are partially bound, plain ones not.
    std::vector<std::vector<VkDescriptorBindingFlags>> setBindingFlags(layout.GetSetCount());
    for (const BindingRecord& record : layout.bindings)
    {
        // A descriptor kind without a Vulkan type would make the set layout invalid; the registry
        // rejects such programs, and nothing may bind to it.
        if (record.type == VK_DESCRIPTOR_TYPE_MAX_ENUM)
            continue;
        // Each binding pushes exactly one flag, because Vulkan matches flags to bindings by
        // position. Records skipped above must therefore add to neither vector.
        setBindingFlags[record.set].push_back(
            record.isUnboundedArray ? VK_DESCRIPTOR_BINDING_PARTIALLY_BOUND_BIT : 0);
        setBindings[record.set].push_back(VkDescriptorSetLayoutBinding{
            .binding = record.binding,
            .descriptorType = record.type,
            .descriptorCount = LayoutDescriptorCount(layout, record),
            .stageFlags = stageFlags,
            .pImmutableSamplers = nullptr,
        });
    }

    // Every plain sampler is the program's one immutable sampler; it repeats for sampler arrays.
    uint32_t largestSamplerArray = 1;
    for (const BindingRecord& record : layout.samplers)
        largestSamplerArray = std::max(largestSamplerArray, record.descriptorCount);
    // Vulkan reads descriptorCount handles from pImmutableSamplers, so one array as long as the
    // largest sampler array serves every binding. With counts 1 and 4 it holds four copies, and
    // the first binding reads one. It must outlive the vkCreateDescriptorSetLayout calls below, as
    // the bindings only point to it.
    const std::vector<VkSampler> immutableSamplers(largestSamplerArray, sampler);
    std::map<std::pair<uint32_t, uint32_t>, bool> seenSamplers;
    for (const BindingRecord& record : layout.samplers)
    {
        // Keeps the first sampler of each set and binding, as a set layout may not list a binding
        // number twice.
        if (!seenSamplers.emplace(std::pair(record.set, record.binding), true).second)
            continue;
        setBindingFlags[record.set].push_back(0);
        setBindings[record.set].push_back(VkDescriptorSetLayoutBinding{
            .binding = record.binding,
            .descriptorType = VK_DESCRIPTOR_TYPE_SAMPLER,
            .descriptorCount = record.descriptorCount,
            .stageFlags = stageFlags,
            .pImmutableSamplers = immutableSamplers.data(),
        });
    }

    PipelineLayoutObjects created;
    // Sets without bindings get an empty layout too. Leaving them out would shift later handles,
    // and a handle's index must equal its set number.
    for (size_t set = 0; set < setBindings.size(); ++set)
    {
        const std::vector<VkDescriptorSetLayoutBinding>& bindings = setBindings[set];
        const VkDescriptorSetLayoutBindingFlagsCreateInfo flagsInfo{
            .sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_BINDING_FLAGS_CREATE_INFO,
            .bindingCount = static_cast<uint32_t>(setBindingFlags[set].size()),
            .pBindingFlags = setBindingFlags[set].data(),
        };
        const VkDescriptorSetLayoutCreateInfo setInfo{
            .sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO,
            .pNext = &flagsInfo,
            .bindingCount = static_cast<uint32_t>(bindings.size()),
            .pBindings = bindings.data(),
        };
        created.setLayouts.push_back(
            MakeOwned<OwnedDescriptorSetLayout>(vkCreateDescriptorSetLayout, device, setInfo));
        created.setLayoutHandles.push_back(created.setLayouts.back().Get());
    }

    // Without push-constant groups the range count below is 0 and this range is not read, which
    // matters because Vulkan forbids a range of size 0.
    const VkPushConstantRange pushRange{
        .stageFlags = stageFlags,
        .offset = layout.pushConstantBlock.offset,
        .size = layout.pushConstantBlock.size,
    };
    const VkPipelineLayoutCreateInfo pipelineInfo{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO,
        .setLayoutCount = static_cast<uint32_t>(created.setLayoutHandles.size()),
        .pSetLayouts = created.setLayoutHandles.data(),
        .pushConstantRangeCount = layout.pushConstantGroups.empty() ? 0u : 1u,
        .pPushConstantRanges = &pushRange,
    };
    created.pipelineLayout = MakeOwned<OwnedPipelineLayout>(vkCreatePipelineLayout, device, pipelineInfo);
    return created;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
