/*
 * Converts shader compile properties to and from the metadata's JSON data. One table per program
 * type pairs each metadata key with a member of the record, and ForEachEntryKey picks the table
 * for both directions, so reading and writing use the same pairs. After FillProperties the entry
 * names are pointers into the stream's JSON, so the stream must outlive the record and stay
 * unchanged while they are used.
 */
#include <ZelvarEditor/EngineShaderRegistry.h>

#include <boost/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace ZelvarEditor::Core
{
namespace
{
using ZelvarEngine::ShaderCompileProperties;
using EntryMember = const char* ShaderCompileProperties::*;

// The pointer to member lets one loop read or assign whichever entry a key stands for.
struct EntryKey
{
    const char* key;
    EntryMember member;
};

// Which metadata key holds which entry of the record, per program type.
constexpr std::array<EntryKey, 3> kRasterizationKeys{{{"vsMain", &ShaderCompileProperties::mainEntry},
                                                      {"psMain", &ShaderCompileProperties::secondEntry},
                                                      {"gsMain", &ShaderCompileProperties::geometryEntry}}};
// Members are shared between the types: mainEntry is the vertex, ray generation or compute entry,
// depending on programType.
constexpr std::array<EntryKey, 4> kRayTracingKeys{{{"rayGen", &ShaderCompileProperties::mainEntry},
                                                   {"miss", &ShaderCompileProperties::secondEntry},
                                                   {"closestHit", &ShaderCompileProperties::closestHitEntry},
                                                   {"anyHit", &ShaderCompileProperties::anyHitEntry}}};
constexpr std::array<EntryKey, 1> kComputeKeys{{{"csMain", &ShaderCompileProperties::mainEntry}}};
// Has to list every key of the three tables above. SerializeProperties clears old entries through
// it, so a key left out would survive a change of type.
constexpr std::array<const char*, 8> kAllEntryKeys{"vsMain", "psMain",     "gsMain", "rayGen",
                                                   "miss",   "closestHit", "anyHit", "csMain"};
// The position is the numeric value of ProgramType: FillProperties stores the index as the type
// and SerializeProperties uses the type as the index. The order must match the enum.
constexpr std::array<const char*, 3> kTypeNames{"Rasterization", "RayTracing", "Compute"};

template <typename Visit>
void ForEachEntryKey(int32_t programType, Visit&& visit)
{
    switch (static_cast<ZelvarEngine::Rendering::ProgramType>(programType))
    {
        case ZelvarEngine::Rendering::ProgramType::RayTracing:
            for (const EntryKey& entry : kRayTracingKeys) visit(entry);
            break;
        case ZelvarEngine::Rendering::ProgramType::Compute:
            for (const EntryKey& entry : kComputeKeys) visit(entry);
            break;
        // Rasterization and unknown values share this table, which agrees with the type name that
        // SerializeProperties writes for them.
        default:
            for (const EntryKey& entry : kRasterizationKeys) visit(entry);
            break;
    }
}

// Null when the key is absent or its value is not a string. Otherwise the pointer belongs to
// `object` and ends with it.
const char* StringIn(const boost::json::object& object, const char* key)
{
    const boost::json::value* value = object.if_contains(key);
    return value != nullptr && value->is_string() ? value->get_string().c_str() : nullptr;
}
}  // namespace

void EngineShaderRegistry::FillProperties(ShaderCompileProperties& properties,
                                          const ZelvarEngine::SerializationStream& data)
{
    const boost::json::object& object = data.GetJson();
    std::string type;
    data.GetString("type", type);
    // Stays in place when the text matches none of the names. The comparison is case-sensitive.
    properties.programType = static_cast<int32_t>(ZelvarEngine::Rendering::ProgramType::Rasterization);
    for (int32_t index = 0; index < static_cast<int32_t>(kTypeNames.size()); ++index)
    {
        if (type == kTypeNames[index])
        {
            properties.programType = index;
        }
    }
    properties.shaderModel.clear();
    data.GetString("model", properties.shaderModel);
    // The visit below sets just the keys of the current type. Without this reset, a record filled
    // as ray tracing and then as compute would keep its old miss and hit entries.
    properties.mainEntry = nullptr;
    properties.secondEntry = nullptr;
    properties.geometryEntry = nullptr;
    properties.anyHitEntry = nullptr;
    properties.closestHitEntry = nullptr;
    ForEachEntryKey(properties.programType,
                    [&](const EntryKey& entry) { properties.*entry.member = StringIn(object, entry.key); });
}

void EngineShaderRegistry::SerializeProperties(const ShaderCompileProperties& properties,
                                               ZelvarEngine::SerializationStream& data)
{
    // The record may point into `data`: copy every entry before the stream changes.
    std::vector<std::pair<std::string, std::string>> entries;
    ForEachEntryKey(properties.programType,
                    [&](const EntryKey& entry)
                    {
                        // An entry that is null gets no key, and StringIn reads the missing key
                        // back as null.
                        if (const char* name = properties.*entry.member; name != nullptr)
                        {
                            entries.emplace_back(entry.key, name);
                        }
                    });
    const std::string model = properties.shaderModel;
    const int32_t type = properties.programType;

    // Removes the keys of the other types too: when rasterization changes to compute, vsMain and
    // psMain go and csMain is written below.
    for (const char* key : kAllEntryKeys)
    {
        data.Remove(key);
    }
    // Keeps the index inside the table: a type of 7 is written as "Rasterization".
    const bool knownType = type >= 0 && type < static_cast<int32_t>(kTypeNames.size());
    data.SetString(
        "type",
        kTypeNames[knownType ? type
                             : static_cast<int32_t>(ZelvarEngine::Rendering::ProgramType::Rasterization)]);
    // An empty model keeps the stored one: every compiled stage needs a model.
    if (!model.empty())
    {
        data.SetString("model", model);
    }
    for (const auto& [key, name] : entries)
    {
        data.SetString(key, name);
    }
}
}  // namespace ZelvarEditor::Core
