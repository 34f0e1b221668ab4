// How scene files name the objects a scene points at: assets and entities by UUID.
// References that could not be resolved when a scene was read are kept, so that saving
// the scene again writes them back instead of losing them.
#pragma once

#include <ZelvarEditor/AssetRegistry.h>

#include <ZelvarEngine/Core/Guid.h>
#include <ZelvarEngine/Math/Transform.h>
#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ZelvarEditor::Core
{
// Reference fields that named something missing, by owning object and key.
using PendingReferences = std::map<std::pair<const void*, std::string>, std::string>;

class SceneReferences
{
public:
    SceneReferences(const AssetRegistry* assets, PendingReferences& pending)
        : m_assets(assets), m_pending(pending)
    {
    }

    // Entities by transform, for behaviours; set once the scene's entities are known.
    std::function<ZelvarEngine::Guid(const std::shared_ptr<ZelvarEngine::Transform>&)> entityOfTransform;
    std::function<std::shared_ptr<ZelvarEngine::Transform>(const ZelvarEngine::Guid&)> transformOfEntity;

    // Writing: `owner`'s field `key` refers to `object` (named by `uuid`, nil for none).
    void Write(ZelvarEngine::SerializationStream& stream, const std::string& key, const void* owner,
               bool hasObject, const ZelvarEngine::Guid& uuid) const;
    void WriteMesh(ZelvarEngine::SerializationStream& stream, const std::string& key, const void* owner,
                   const std::shared_ptr<ZelvarEngine::Mesh>& mesh) const;
    void WriteMaterial(ZelvarEngine::SerializationStream& stream, const std::string& key, const void* owner,
                       const std::shared_ptr<ZelvarEngine::Rendering::Material>& material) const;
    void WriteTransform(ZelvarEngine::SerializationStream& stream, const std::string& key, const void* owner,
                        const std::shared_ptr<ZelvarEngine::Transform>& transform) const;

    // Reading: the object `stream[key]` names, or null (then the reference is kept as pending
    // and a warning naming `context` is recorded).
    std::shared_ptr<ZelvarEngine::Mesh> ReadMesh(const ZelvarEngine::SerializationStream& stream,
                                                 const std::string& key, const void* owner,
                                                 const std::string& context);
    std::shared_ptr<ZelvarEngine::Rendering::Material> ReadMaterial(
        const ZelvarEngine::SerializationStream& stream, const std::string& key, const void* owner,
        const std::string& context);
    std::shared_ptr<ZelvarEngine::Transform> ReadTransform(const ZelvarEngine::SerializationStream& stream,
                                                           const std::string& key, const void* owner,
                                                           const std::string& context);

    const std::vector<std::string>& Warnings() const { return m_warnings; }

private:
    template <typename T>
    std::shared_ptr<T> Read(const ZelvarEngine::SerializationStream& stream, const std::string& key,
                            const void* owner, const std::string& context, const char* kind,
                            const std::function<std::shared_ptr<T>(const ZelvarEngine::Guid&)>& find);

    const AssetRegistry* m_assets;
    PendingReferences& m_pending;
    std::vector<std::string> m_warnings;
};
}  // namespace ZelvarEditor::Core
