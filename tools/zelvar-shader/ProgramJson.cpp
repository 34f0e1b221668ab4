/*
 * Turns a compiled shader program into one JSON object for inspection. ProgramToJson reads the
 * program's layout once and hands it to one helper per section, while entry points and
 * shader-record fields come from the program itself. Enum values pass through lookup functions
 * that yield fixed names, with a fallback for values they do not list. The helpers only read the
 * program and build new JSON values, so they share no state and could run in any order.
 */
#include "ProgramJson.h"

#include "RayTracing/SPIRVRayTracingProgram.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <array>
#include <utility>

namespace ZelvarTools
{
namespace
{
using namespace ZelvarEngine::Rendering;
using namespace ZelvarEngine::Rendering::Vulkan;

// The switch has no default case, so a compiler that warns about unhandled enumerators can point
// here when a program type is added.
const char* ProgramTypeName(ProgramType type)
{
    switch (type)
    {
        case ProgramType::Rasterization:
            return "Rasterization";
        case ProgramType::RayTracing:
            return "RayTracing";
        case ProgramType::Compute:
            return "Compute";
    }
    // Reached only when the value matches none of the cases above.
    return "Unknown";
}

// The name `table` gives `key`, or `fallback`.
template <typename Key, size_t Size>
const char* NameOf(const std::array<std::pair<Key, const char*>, Size>& table, Key key, const char* fallback)
{
    // A linear scan in which the first match wins, so a duplicate key later in a table would have
    // no effect.
    for (const auto& [value, name] : table)
        if (value == key)
            return name;
    return fallback;
}

// Expects a single stage bit. The lookup compares for equality, so a mask such as vertex |
// fragment matches no entry and gives "unknown", as do stages missing from the table, for example
// tessellation.
const char* StageName(VkShaderStageFlagBits stage)
{
    // Keep the array size equal to the number of entries. A larger size compiles but fills the
    // rest with a zero key and a null name, which NameOf could then return.
    static constexpr std::array<std::pair<VkShaderStageFlagBits, const char*>, 10> kNames{{
        {VK_SHADER_STAGE_VERTEX_BIT, "vertex"},
        {VK_SHADER_STAGE_FRAGMENT_BIT, "pixel"},
        {VK_SHADER_STAGE_GEOMETRY_BIT, "geometry"},
        {VK_SHADER_STAGE_COMPUTE_BIT, "compute"},
        {VK_SHADER_STAGE_RAYGEN_BIT_KHR, "raygen"},
        {VK_SHADER_STAGE_MISS_BIT_KHR, "miss"},
        {VK_SHADER_STAGE_CLOSEST_HIT_BIT_KHR, "closesthit"},
        {VK_SHADER_STAGE_ANY_HIT_BIT_KHR, "anyhit"},
        {VK_SHADER_STAGE_INTERSECTION_BIT_KHR, "intersection"},
        {VK_SHADER_STAGE_CALLABLE_BIT_KHR, "callable"},
    }};
    return NameOf(kNames, stage, "unknown");
}

// The Vulkan name without its "VK_DESCRIPTOR_TYPE_" prefix.
const char* DescriptorTypeName(VkDescriptorType type)
{
    // The size rule matters even more here: VK_DESCRIPTOR_TYPE_SAMPLER is itself zero, and only
    // its place ahead of any zero-filled slot would let its name be found first.
    static constexpr std::array<std::pair<VkDescriptorType, const char*>, 12> kNames{{
        {VK_DESCRIPTOR_TYPE_SAMPLER, "SAMPLER"},
        {VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, "COMBINED_IMAGE_SAMPLER"},
        {VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE, "SAMPLED_IMAGE"},
        {VK_DESCRIPTOR_TYPE_STORAGE_IMAGE, "STORAGE_IMAGE"},
        {VK_DESCRIPTOR_TYPE_UNIFORM_TEXEL_BUFFER, "UNIFORM_TEXEL_BUFFER"},
        {VK_DESCRIPTOR_TYPE_STORAGE_TEXEL_BUFFER, "STORAGE_TEXEL_BUFFER"},
        {VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, "UNIFORM_BUFFER"},
        {VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, "STORAGE_BUFFER"},
        {VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC, "UNIFORM_BUFFER_DYNAMIC"},
        {VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC, "STORAGE_BUFFER_DYNAMIC"},
        {VK_DESCRIPTOR_TYPE_INPUT_ATTACHMENT, "INPUT_ATTACHMENT"},
        {VK_DESCRIPTOR_TYPE_ACCELERATION_STRUCTURE_KHR, "ACCELERATION_STRUCTURE_KHR"},
    }};
    return NameOf(kNames, type, "MAX_ENUM");  // a descriptor kind the engine cannot bind
}

// Entries keep the order of GetEntryPoints. A ray generation entry, for instance, comes out with
// the stage "raygen".
boost::json::array EntryPointsJson(const SPIRVShaderProgram& program)
{
    boost::json::array entries;
    for (const ProgramEntryPoint& entry : program.GetEntryPoints())
        entries.push_back(boost::json::object{{"name", entry.name}, {"stage", StageName(entry.stage)}});
    return entries;
}

boost::json::array BindingsJson(const ProgramLayout& layout)
{
    boost::json::array bindings;
    // The count is worked out by LayoutDescriptorCount from the layout and the record together,
    // and the separate "unbounded" flag tells a reader when the array has no fixed size in the
    // record.
    for (const BindingRecord& record : layout.bindings)
        bindings.push_back(boost::json::object{
            {"name", record.name},
            {"set", record.set},
            {"binding", record.binding},
            {"type", DescriptorTypeName(record.type)},
            {"count", LayoutDescriptorCount(layout, record)},
            {"unbounded", record.isUnboundedArray},
            {"dynamicOffsetIndex", record.dynamicOffsetIndex},
        });
    return bindings;
}

// Samplers have a list of their own in the layout, so they do not show up under "bindings" unless
// the layout records them there as well.
boost::json::array SamplersJson(const ProgramLayout& layout)
{
    boost::json::array samplers;
    for (const BindingRecord& record : layout.samplers)
        samplers.push_back(
            boost::json::object{{"name", record.name}, {"set", record.set}, {"binding", record.binding}});
    return samplers;
}

boost::json::array PushConstantGroupsJson(const ProgramLayout& layout)
{
    boost::json::array groups;
    for (const PushConstantGroup& group : layout.pushConstantGroups)
    {
        // Declared inside the loop so that each group starts with an empty member list. Members
        // are listed by name only; offset and size are given for the group as a whole.
        boost::json::array members;
        for (const PushConstantMember& member : group.members)
            members.push_back(boost::json::string(member.name));
        groups.push_back(boost::json::object{{"offset", group.offset},
                                             {"size", group.size},
                                             {"internal", group.isInternal},
                                             {"members", members}});
    }
    return groups;
}

boost::json::object PropertiesJson(const ProgramPropertyList& properties)
{
    boost::json::array uniforms;
    for (const UniformProperty& uniform : properties.uniforms)
        uniforms.push_back(
            boost::json::object{{"name", uniform.name}, {"index", uniform.index}, {"size", uniform.size}});
    boost::json::array resources;
    for (const ResourceProperty& resource : properties.resources)
        resources.push_back(boost::json::object{{"name", resource.name}, {"index", resource.index}});
    return boost::json::object{{"uniforms", uniforms}, {"resources", resources}};
}

// Only ray-tracing programs carry these fields. For any other program the pointer cast gives null
// and the array stays empty, so the key is present in the output whatever the program type.
boost::json::array ShaderRecordJson(const SPIRVShaderProgram& program)
{
    boost::json::array fields;
    if (const auto* library = dynamic_cast<const RayTracing::SPIRVRayTracingProgram*>(&program))
        for (const RayTracing::ShaderRecordField& field : library->shaderRecordFields)
            fields.push_back(
                boost::json::object{{"name", field.name}, {"offset", field.offset}, {"size", field.size}});
    return fields;
}
}  // namespace

boost::json::value ProgramToJson(const SPIRVShaderProgram& program)
{
    const ProgramLayout& layout = program.GetLayout();
    // Boost objects keep insertion order, so the sections print in the order listed here. The
    // temporary from BuildPropertyList lives until the full expression ends, which covers the call
    // that reads it by reference.
    return boost::json::object{
        {"type", ProgramTypeName(program.GetProgramType())},
        {"entryPoints", EntryPointsJson(program)},
        {"bindings", BindingsJson(layout)},
        {"samplers", SamplersJson(layout)},
        {"pushConstantGroups", PushConstantGroupsJson(layout)},
        {"properties", PropertiesJson(layout.BuildPropertyList())},
        {"shaderRecordFields", ShaderRecordJson(program)},
    };
}
}  // namespace ZelvarTools
