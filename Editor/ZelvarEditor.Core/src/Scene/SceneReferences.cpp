/*
 * Turns links between scene objects into text and back. The writers look up a UUID for the object
 * they hold and pass it to one shared routine; the readers go the other way, handing a lookup
 * function to a shared template. Both directions meet in the pending map: a read that finds
 * nothing stores the raw text under owner and key, and a later write of the same empty field puts
 * that text back. The owner's address is part of the key, so it has to be the same object in both
 * directions.
 */
#include "Scene/SceneReferences.h"

#include <ZelvarEditor/GuidGenerator.h>

namespace ZelvarEditor::Core
{
void SceneReferences::Write(ZelvarEngine::SerializationStream& stream, const std::string& key,
                            const void* owner, bool hasObject, const ZelvarEngine::Guid& uuid) const
{
    if (!uuid.is_nil())
    {
        stream.SetGuid(key, uuid);
        return;
    }
    // An empty field that named something missing when the scene was read keeps that name.
    const auto pending = m_pending.find({owner, key});
    // A field that holds an object without a UUID is written empty, even if an older name is
    // pending for it, so a stale reference cannot replace what the user has set since.
    stream.SetString(key, !hasObject && pending != m_pending.end() ? pending->second : std::string());
}

void SceneReferences::WriteMesh(ZelvarEngine::SerializationStream& stream, const std::string& key,
                                const void* owner, const std::shared_ptr<ZelvarEngine::Mesh>& mesh) const
{
    // With no registry, or a mesh it has no entry for, the UUID stays nil while hasObject is still
    // true.
    const auto entry = mesh != nullptr && m_assets != nullptr ? m_assets->GetMeshEntry(mesh) : std::nullopt;
    Write(stream, key, owner, mesh != nullptr, entry ? entry->uuid : ZelvarEngine::Guid{});
}

void SceneReferences::WriteMaterial(ZelvarEngine::SerializationStream& stream, const std::string& key,
                                    const void* owner,
                                    const std::shared_ptr<ZelvarEngine::Rendering::Material>& material) const
{
    const auto entry =
        material != nullptr && m_assets != nullptr ? m_assets->GetMaterialEntry(material) : std::nullopt;
    Write(stream, key, owner, material != nullptr, entry ? entry->uuid : ZelvarEngine::Guid{});
}

void SceneReferences::WriteTransform(ZelvarEngine::SerializationStream& stream, const std::string& key,
                                     const void* owner,
                                     const std::shared_ptr<ZelvarEngine::Transform>& transform) const
{
    // The callback may be unset, and calling an empty std::function throws, so it is tested first.
    const ZelvarEngine::Guid uuid =
        transform != nullptr && entityOfTransform ? entityOfTransform(transform) : ZelvarEngine::Guid{};
    Write(stream, key, owner, transform != nullptr, uuid);
}

template <typename T>
std::shared_ptr<T> SceneReferences::Read(
    const ZelvarEngine::SerializationStream& stream, const std::string& key, const void* owner,
    const std::string& context, const char* kind,
    const std::function<std::shared_ptr<T>(const ZelvarEngine::Guid&)>& find)
{
    std::string text;
    // A failed or empty read counts as a field that was never set: null, with no warning and no
    // pending entry.
    if (!stream.GetString(key, text) || text.empty())
    {
        return nullptr;
    }
    const ZelvarEngine::Guid uuid = GuidGenerator::GenerateGUIDFromString(text);
    // A nil UUID is not looked up; it takes the same path as one that names nothing.
    std::shared_ptr<T> object = uuid.is_nil() || !find ? nullptr : find(uuid);
    if (object == nullptr)
    {
        // The raw text is stored, not the parsed UUID, so that text which yields no UUID is also
        // written back unchanged.
        m_pending[{owner, key}] = text;
        m_warnings.push_back(context + ": " + kind + " \"" + text + "\" does not exist");
    }
    return object;
}

std::shared_ptr<ZelvarEngine::Mesh> SceneReferences::ReadMesh(const ZelvarEngine::SerializationStream& stream,
                                                              const std::string& key, const void* owner,
                                                              const std::string& context)
{
    // Without a registry this stays empty and Read treats each named mesh as missing, which keeps
    // its name as pending.
    std::function<std::shared_ptr<ZelvarEngine::Mesh>(const ZelvarEngine::Guid&)> find;
    if (m_assets != nullptr)
    {
        find = [this](const ZelvarEngine::Guid& uuid) { return m_assets->GetMesh(uuid); };
    }
    return Read(stream, key, owner, context, "mesh", find);
}

std::shared_ptr<ZelvarEngine::Rendering::Material> SceneReferences::ReadMaterial(
    const ZelvarEngine::SerializationStream& stream, const std::string& key, const void* owner,
    const std::string& context)
{
    std::function<std::shared_ptr<ZelvarEngine::Rendering::Material>(const ZelvarEngine::Guid&)> find;
    if (m_assets != nullptr)
    {
        find = [this](const ZelvarEngine::Guid& uuid) { return m_assets->GetMaterial(uuid); };
    }
    return Read(stream, key, owner, context, "material", find);
}

std::shared_ptr<ZelvarEngine::Transform> SceneReferences::ReadTransform(
    const ZelvarEngine::SerializationStream& stream, const std::string& key, const void* owner,
    const std::string& context)
{
    // While transformOfEntity is unset, a named entity ends up pending, so the callback has to be
    // in place before behaviours are read.
    return Read(stream, key, owner, context, "entity", transformOfEntity);
}
}  // namespace ZelvarEditor::Core
