// The reflection-built description of a program that materials, pipeline modules and contexts
// bind by name: descriptors by set and binding, dynamic offsets, push-constant groups, and the
// values and textures a material may edit.
#pragma once

#include "Core/Resources/VulkanHandle.h"
#include "Core/Shaders/ShaderReflection.h"

#include <ZelvarEngine/Rendering/ShaderTypes.h>

#include <vulkan/vulkan.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
// Names beginning with "_" belong to engine-provided bindings and values: they take dynamic
// offsets and are never offered to materials.
inline bool IsEngineName(std::string_view name)
{
    return name.starts_with('_');
}

struct PushConstantMember
{
    std::string name;
    uint32_t offset = 0;  // within the push-constant block
    uint32_t size = 0;
};

// A run of consecutive push-constant members that are all engine-internal ("_" names) or all
// material values.
struct PushConstantGroup
{
    int32_t offset = 0;  // of the first member
    int32_t size = 0;    // sum of the members' sizes
    bool isInternal = false;
    std::vector<PushConstantMember> members;
};

struct BindingRecord
{
    std::string name;
    bool isUnboundedArray = false;
    int32_t dynamicOffsetIndex = -1;  // -1 unless the record takes a dynamic offset
    VkDescriptorType type = VK_DESCRIPTOR_TYPE_MAX_ENUM;
    uint32_t binding = 0;
    uint32_t set = 0;
    uint32_t descriptorCount = 1;  // as reflected; 0 for a runtime-sized array
    // Where the set and binding numbers sit in the module that declared it (one entry per variable).
    std::vector<DecorationWordOffsets> decorationOffsets;
};

// Descriptor count a set layout gives a runtime-sized array unless its layout says otherwise.
inline constexpr uint32_t kUnboundedArrayDescriptorCount = 200;

class ProgramLayout
{
public:
    std::string pushConstantBlockName;
    ReflectedBlock pushConstantBlock;  // offset and size give the pipeline layout's push range
    std::vector<PushConstantGroup> pushConstantGroups;
    std::vector<BindingRecord> bindings;  // every descriptor except plain samplers
    std::vector<BindingRecord> samplers;  // plain samplers
    // Descriptors each runtime-sized array gets in the set layouts and pools; a scene's pipeline
    // sizes it to the elements the scene binds.
    uint32_t unboundedArrayDescriptorCount = kUnboundedArrayDescriptorCount;

    // Adds one stage's push constants and descriptors; earlier stages win on (set, binding).
    // With `neverDynamic` false, "_" uniform and storage buffers take dynamic offsets.
    void AddStageReflection(const ShaderReflection& reflection, bool neverDynamic);
    // Numbers the dynamic buffers in the order vkCmdBindDescriptorSets consumes their offsets.
    void AssignDynamicOffsetIndices();
    // Highest set number in use + 1; 0 without any descriptor.
    uint32_t GetSetCount() const;
    // Number of records that take a dynamic offset.
    uint32_t GetDynamicOffsetCount() const;
    // First record of `bindings` with exactly this name (samplers are not searched), or null.
    const BindingRecord* FindBinding(const std::string& name) const;
    // Writes `value` into the element of `offsets` (sized to GetDynamicOffsetCount) that the
    // named binding takes; names without a dynamic binding are ignored.
    void SetDynamicOffset(std::vector<uint32_t>& offsets, const std::string& name, uint32_t value) const;
    // The push-constant values and textures a material may edit ("_" names are the engine's).
    ProgramPropertyList BuildPropertyList() const;
};

// The descriptor count a record of `layout` gets in its set layout.
uint32_t LayoutDescriptorCount(const ProgramLayout& layout, const BindingRecord& record);

// A program's pipeline layout with the set layouts under it.
struct PipelineLayoutObjects
{
    std::vector<OwnedDescriptorSetLayout> setLayouts;
    // The same set layouts as plain handles, index = set number, for allocating sets.
    std::vector<VkDescriptorSetLayout> setLayoutHandles;
    OwnedPipelineLayout pipelineLayout;
};

// Creates one set layout per set number and the pipeline layout over them, with one push range
// for the push-constant block if the program has one. Plain samplers use `sampler` as their
// immutable sampler.
PipelineLayoutObjects CreatePipelineLayoutFromReflection(const ProgramLayout& layout, VkDevice device,
                                                         VkShaderStageFlags stageFlags, VkSampler sampler);
}  // namespace ZelvarEngine::Rendering::Vulkan
