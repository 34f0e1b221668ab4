/*
 * Turns SPIR-V words into a ShaderReflection that owns its data and needs nothing from SPIRV-Cross
 * afterwards. ReflectSpirv parses the module once, then makes each supported entry point the
 * active one and gathers the resources seen from it. Results of several entry points go into the
 * same lists, so bindings are merged as they arrive and sorted only at the end. The compiler
 * handle is shared state: its active entry point has to be set before the resources are read.
 */
#include "Core/Shaders/ShaderReflection.h"

#include <spirv_cross/spirv_cross_c.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace ZelvarEngine::Rendering::Vulkan
{
namespace
{
// Destroying the context also frees the parsed module, the compiler and the lists they handed out,
// so this one owner is enough for the SPIRV-Cross handles here.
struct ContextDeleter
{
    void operator()(spvc_context_s* context) const { spvc_context_destroy(context); }
};
using ContextPtr = std::unique_ptr<spvc_context_s, ContextDeleter>;

// Looks the model up in a fixed table; `stage` is written only on a match, so after false it still
// holds the caller's value.
bool StageOfModel(SpvExecutionModel model, VkShaderStageFlagBits& stage)
{
    static constexpr std::array<std::pair<SpvExecutionModel, VkShaderStageFlagBits>, 12> kStages{{
        {SpvExecutionModelVertex, VK_SHADER_STAGE_VERTEX_BIT},
        {SpvExecutionModelTessellationControl, VK_SHADER_STAGE_TESSELLATION_CONTROL_BIT},
        {SpvExecutionModelTessellationEvaluation, VK_SHADER_STAGE_TESSELLATION_EVALUATION_BIT},
        {SpvExecutionModelGeometry, VK_SHADER_STAGE_GEOMETRY_BIT},
        {SpvExecutionModelFragment, VK_SHADER_STAGE_FRAGMENT_BIT},
        {SpvExecutionModelGLCompute, VK_SHADER_STAGE_COMPUTE_BIT},
        {SpvExecutionModelRayGenerationKHR, VK_SHADER_STAGE_RAYGEN_BIT_KHR},
        {SpvExecutionModelIntersectionKHR, VK_SHADER_STAGE_INTERSECTION_BIT_KHR},
        {SpvExecutionModelAnyHitKHR, VK_SHADER_STAGE_ANY_HIT_BIT_KHR},
        {SpvExecutionModelClosestHitKHR, VK_SHADER_STAGE_CLOSEST_HIT_BIT_KHR},
        {SpvExecutionModelMissKHR, VK_SHADER_STAGE_MISS_BIT_KHR},
        {SpvExecutionModelCallableKHR, VK_SHADER_STAGE_CALLABLE_BIT_KHR},
    }};
    const auto found =
        std::find_if(kStages.begin(), kStages.end(), [&](const auto& entry) { return entry.first == model; });
    if (found == kStages.end())
        return false;
    stage = found->second;
    return true;
}

// The name the engine binds by: the variable's own name, or its block's name for an unnamed block
// (an HLSL cbuffer or a GLSL block without instance name).
std::string ResourceName(spvc_compiler compiler, const spvc_reflected_resource& resource)
{
    // Null and "" both count as no name. A cbuffer `Camera` whose variable is unnamed therefore
    // falls through to its block name, and only when that is empty too does SPIRV-Cross's own
    // resource name serve.
    const char* variableName = spvc_compiler_get_name(compiler, resource.id);
    if (variableName && *variableName)
        return variableName;
    const char* blockName = spvc_compiler_get_name(compiler, resource.base_type_id);
    return blockName && *blockName ? blockName : resource.name;
}

ReflectedDescriptorKind KindOf(spvc_compiler compiler, spvc_resource_type resourceType,
                               const spvc_reflected_resource& resource)
{
    // The base type is taken because it has arrays stripped, so an array of texel buffers is
    // recognised too. The answer matters only for the two image cases below; a Buffer<float4>
    // arrives as a separate image and is told from a Texture2D by this dimension alone.
    const bool isTexelBuffer = spvc_type_get_image_dimension(spvc_compiler_get_type_handle(
                                   compiler, resource.base_type_id)) == SpvDimBuffer;
    switch (resourceType)
    {
        case SPVC_RESOURCE_TYPE_SEPARATE_SAMPLERS:
            return ReflectedDescriptorKind::Sampler;
        case SPVC_RESOURCE_TYPE_SEPARATE_IMAGE:
            return isTexelBuffer ? ReflectedDescriptorKind::Other : ReflectedDescriptorKind::SampledImage;
        case SPVC_RESOURCE_TYPE_STORAGE_IMAGE:
            return isTexelBuffer ? ReflectedDescriptorKind::Other : ReflectedDescriptorKind::StorageImage;
        case SPVC_RESOURCE_TYPE_UNIFORM_BUFFER:
            return ReflectedDescriptorKind::UniformBuffer;
        case SPVC_RESOURCE_TYPE_STORAGE_BUFFER:
            return ReflectedDescriptorKind::StorageBuffer;
        case SPVC_RESOURCE_TYPE_ACCELERATION_STRUCTURE:
            return ReflectedDescriptorKind::AccelerationStructure;
        default:
            return ReflectedDescriptorKind::Other;
    }
}

ReflectedBinding ReadBinding(spvc_compiler compiler, spvc_resource_type resourceType,
                             const spvc_reflected_resource& resource)
{
    ReflectedBinding binding;
    binding.name = ResourceName(compiler, resource);
    binding.set = spvc_compiler_get_decoration(compiler, resource.id, SpvDecorationDescriptorSet);
    binding.binding = spvc_compiler_get_decoration(compiler, resource.id, SpvDecorationBinding);
    binding.kind = KindOf(compiler, resourceType, resource);

    const spvc_type type = spvc_compiler_get_type_handle(compiler, resource.type_id);
    const unsigned dimensions = spvc_type_get_num_array_dimensions(type);
    // Multiplies over the dimensions, starting from the field's default of 1: `t[4][2]` gives 1 *
    // 2 * 4 = 8, a plain variable stays at 1, and an unsized dimension reports 0 and makes the
    // whole product 0.
    for (unsigned i = 0; i < dimensions; ++i)
    {
        // Arrays sized by specialisation constants count as one descriptor.
        const unsigned size =
            spvc_type_array_dimension_is_literal(type, i) ? spvc_type_get_array_dimension(type, i) : 1;
        binding.descriptorCount *= size;
    }
    // SPIRV-Cross lists the outermost dimension last.
    binding.isRuntimeArray = dimensions > 0 && spvc_type_array_dimension_is_literal(type, dimensions - 1) &&
                             spvc_type_get_array_dimension(type, dimensions - 1) == 0;

    // The positions refer to the words passed to ReflectSpirv and hold only as long as that module
    // isn't rewritten. An offset stays 0 when the variable lacks the decoration; 0 can't be a real
    // position, since a module begins with its header.
    DecorationWordOffsets offsets;
    spvc_compiler_get_binary_offset_for_decoration(compiler, resource.id, SpvDecorationDescriptorSet,
                                                   &offsets.set);
    spvc_compiler_get_binary_offset_for_decoration(compiler, resource.id, SpvDecorationBinding,
                                                   &offsets.binding);
    binding.decorationOffsets.push_back(offsets);
    return binding;
}

ReflectedBlock ReadBlock(spvc_compiler compiler, const spvc_reflected_resource& resource)
{
    ReflectedBlock block;
    block.name = ResourceName(compiler, resource);
    const spvc_type type = spvc_compiler_get_type_handle(compiler, resource.base_type_id);
    // Only the top level is read: a nested struct counts as one member with its whole size.
    const unsigned memberCount = spvc_type_get_num_member_types(type);
    for (unsigned i = 0; i < memberCount; ++i)
    {
        ReflectedBlockMember member;
        const char* name = spvc_compiler_get_member_name(compiler, resource.base_type_id, i);
        member.name = name ? name : "";
        unsigned offset = 0;
        size_t size = 0;
        spvc_compiler_type_struct_member_offset(compiler, type, i, &offset);
        spvc_compiler_get_declared_struct_member_size(compiler, type, i, &size);
        member.offset = offset;
        member.size = static_cast<uint32_t>(size);
        block.members.push_back(std::move(member));
    }
    // min_element of an empty range returns end(), which may not be dereferenced, so an empty
    // block keeps its default offset and size of 0.
    if (!block.members.empty())
    {
        block.offset = std::min_element(block.members.begin(), block.members.end(),
                                        [](const auto& a, const auto& b) { return a.offset < b.offset; })
                           ->offset;
        size_t structSize = 0;
        spvc_compiler_get_declared_struct_size(compiler, type, &structSize);
        // The declared size runs from byte 0 to the end of the last member. With two 16-byte
        // members at 64 and 80 it is 96, so the block gets offset 64 and size 96 - 64 = 32.
        block.size = static_cast<uint32_t>(structSize) - block.offset;
    }
    return block;
}

// Adds a binding seen from one entry point; a linked module declares a shared resource once per
// stage, and those copies become one binding with several decoration offsets.
void MergeBinding(std::vector<ReflectedBinding>& bindings, ReflectedBinding binding)
{
    // All three must match. Two variables with different names on one set and binding stay
    // separate entries.
    const auto same = std::find_if(bindings.begin(), bindings.end(),
                                   [&](const ReflectedBinding& existing)
                                   {
                                       return existing.name == binding.name && existing.set == binding.set &&
                                              existing.binding == binding.binding;
                                   });
    if (same == bindings.end())
    {
        bindings.push_back(std::move(binding));
        return;
    }
    const DecorationWordOffsets& offsets = binding.decorationOffsets.front();
    // A variable seen from a second entry point has the same word positions and must not be listed
    // again; a stage's own copy has others and is added.
    const bool known = std::any_of(same->decorationOffsets.begin(), same->decorationOffsets.end(),
                                   [&](const DecorationWordOffsets& o)
                                   { return o.set == offsets.set && o.binding == offsets.binding; });
    if (!known)
        same->decorationOffsets.push_back(offsets);
}

std::vector<spvc_reflected_resource> ResourcesOf(spvc_resources resources, spvc_resource_type type)
{
    const spvc_reflected_resource* list = nullptr;
    size_t count = 0;
    spvc_resources_get_resource_list_for_type(resources, type, &list, &count);
    return std::vector<spvc_reflected_resource>(list, list + count);
}

void ReadEntryPointResources(spvc_compiler compiler, ShaderReflection& reflection)
{
    spvc_resources resources = nullptr;
    if (spvc_compiler_create_shader_resources(compiler, &resources) != SPVC_SUCCESS)
        return;

    // Combined images and subpass inputs are gathered although KindOf files them under Other, so
    // that a shader declaring one is seen and not treated as if it had no such descriptor.
    static constexpr std::array kDescriptorTypes{
        SPVC_RESOURCE_TYPE_UNIFORM_BUFFER,    SPVC_RESOURCE_TYPE_STORAGE_BUFFER,
        SPVC_RESOURCE_TYPE_STORAGE_IMAGE,     SPVC_RESOURCE_TYPE_SEPARATE_IMAGE,
        SPVC_RESOURCE_TYPE_SEPARATE_SAMPLERS, SPVC_RESOURCE_TYPE_ACCELERATION_STRUCTURE,
        SPVC_RESOURCE_TYPE_SAMPLED_IMAGE,     SPVC_RESOURCE_TYPE_SUBPASS_INPUT,
    };
    for (const spvc_resource_type type : kDescriptorTypes)
        for (const spvc_reflected_resource& resource : ResourcesOf(resources, type))
            MergeBinding(reflection.bindings, ReadBinding(compiler, type, resource));

    for (const spvc_reflected_resource& resource : ResourcesOf(resources, SPVC_RESOURCE_TYPE_PUSH_CONSTANT))
    {
        ReflectedBlock block = ReadBlock(compiler, resource);
        // Blocks are matched by name alone and the first one wins: a later block of the same name
        // adds neither members nor size.
        const bool known =
            std::any_of(reflection.pushConstantBlocks.begin(), reflection.pushConstantBlocks.end(),
                        [&](const ReflectedBlock& existing) { return existing.name == block.name; });
        if (!known)
            reflection.pushConstantBlocks.push_back(std::move(block));
    }

    const auto records = ResourcesOf(resources, SPVC_RESOURCE_TYPE_SHADER_RECORD_BUFFER);
    if (!reflection.shaderRecordBlock && !records.empty())
        reflection.shaderRecordBlock = ReadBlock(compiler, records.front());
}
}  // namespace

ShaderReflection ReflectSpirv(std::span<const uint32_t> words)
{
    ShaderReflection reflection;
    spvc_context rawContext = nullptr;
    if (spvc_context_create(&rawContext) != SPVC_SUCCESS)
    {
        reflection.error = "Failed to create the SPIR-V reflection context";
        return reflection;
    }
    // From here on each return destroys the context, so anything kept has to be copied first; the
    // error string below is copied by the concatenation.
    ContextPtr context(rawContext);
    spvc_context_set_error_callback(
        rawContext, [](void*, const char*) {}, nullptr);

    spvc_parsed_ir ir = nullptr;
    spvc_compiler compiler = nullptr;
    // The compiler takes the parsed IR over instead of copying it, so `ir` isn't used after this.
    // The || skips the second call when parsing failed.
    if (spvc_context_parse_spirv(rawContext, words.data(), words.size(), &ir) != SPVC_SUCCESS ||
        spvc_context_create_compiler(rawContext, SPVC_BACKEND_NONE, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP,
                                     &compiler) != SPVC_SUCCESS)
    {
        reflection.error =
            std::string("Failed to reflect SPIR-V module: ") + spvc_context_get_last_error_string(rawContext);
        return reflection;
    }

    const spvc_entry_point* entryPoints = nullptr;
    size_t entryPointCount = 0;
    spvc_compiler_get_entry_points(compiler, &entryPoints, &entryPointCount);
    for (size_t i = 0; i < entryPointCount; ++i)
    {
        ReflectedEntryPoint entryPoint{.name = entryPoints[i].name};
        // A model without a table entry, such as a mesh stage, leaves no trace: neither its name
        // nor its resources are recorded from it.
        if (!StageOfModel(entryPoints[i].execution_model, entryPoint.stage))
            continue;
        reflection.entryPoints.push_back(entryPoint);
        // Name and model are both passed because SPIR-V allows the same name for entry points of
        // different execution models.
        if (spvc_compiler_set_entry_point(compiler, entryPoints[i].name, entryPoints[i].execution_model) ==
            SPVC_SUCCESS)
            ReadEntryPointResources(compiler, reflection);
    }

    // A stable reflection order: by set, then binding.
    std::stable_sort(reflection.bindings.begin(), reflection.bindings.end(),
                     [](const ReflectedBinding& a, const ReflectedBinding& b)
                     { return std::pair(a.set, a.binding) < std::pair(b.set, b.binding); });
    return reflection;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
