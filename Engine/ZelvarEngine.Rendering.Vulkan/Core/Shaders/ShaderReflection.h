// What a compiled SPIR-V module declares, read once with SPIRV-Cross and kept as plain data:
// entry points, descriptor bindings, push-constant blocks and the shader-record block.
#pragma once

#include <vulkan/vulkan.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
enum class ReflectedDescriptorKind
{
    Sampler,
    SampledImage,
    StorageImage,
    UniformBuffer,
    StorageBuffer,
    AccelerationStructure,
    Other,  // combined image samplers, texel buffers, subpass inputs: the engine binds none of these
};

// Word positions (into the whole module, header included) of one variable's DescriptorSet and
// Binding decoration operands; patching these words renumbers the descriptor.
struct DecorationWordOffsets
{
    uint32_t set = 0;
    uint32_t binding = 0;
};

struct ReflectedBinding
{
    std::string name;  // the variable's name, or its block's name when the variable has none
    uint32_t set = 0;
    uint32_t binding = 0;
    ReflectedDescriptorKind kind = ReflectedDescriptorKind::Other;
    uint32_t descriptorCount = 1;  // product of the array sizes; 0 for a runtime-sized array
    bool isRuntimeArray = false;
    // One entry per variable: a module linked from several stages declares a shared resource once per stage.
    std::vector<DecorationWordOffsets> decorationOffsets;
};

struct ReflectedBlockMember
{
    std::string name;
    uint32_t offset = 0;  // bytes from the start of the block
    // The member's declared size without padding after it: a matrix's columns, an array's
    // elements at its stride, a struct's members.
    uint32_t size = 0;
};

struct ReflectedBlock
{
    std::string name;
    uint32_t offset = 0;  // of the first member
    uint32_t size = 0;    // from `offset` to the end of the last member
    std::vector<ReflectedBlockMember> members;
};

struct ReflectedEntryPoint
{
    std::string name;
    VkShaderStageFlagBits stage = VK_SHADER_STAGE_VERTEX_BIT;
};

struct ShaderReflection
{
    std::vector<ReflectedEntryPoint> entryPoints;
    // Descriptors of every entry point, merged by name and (set, binding), ordered by (set, binding).
    std::vector<ReflectedBinding> bindings;
    std::vector<ReflectedBlock> pushConstantBlocks;
    std::optional<ReflectedBlock> shaderRecordBlock;
    std::string error;  // empty when the module could be read
};

// Reads a module's interface. On failure the result is empty and carries the reason in `error`.
ShaderReflection ReflectSpirv(std::span<const uint32_t> words);
}  // namespace ZelvarEngine::Rendering::Vulkan
