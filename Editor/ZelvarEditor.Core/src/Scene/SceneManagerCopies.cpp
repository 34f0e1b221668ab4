/*
 * Copies entities by writing them to a scene stream and pastes them by reading that stream back as
 * new objects. CopyEntities gathers the chosen entities and the behaviours that drive them in a
 * temporary scene and serialises it. ReadEntityCopies rebuilds them and gives them names that are
 * free in the open scene, but leaves adding them to the caller.
 */
#include <ZelvarEditor/Behaviours/EntityBehaviour.h>
#include <ZelvarEditor/EngineSceneManager.h>

#include "Scene/SceneSerializer.h"

#include <algorithm>
#include <regex>
#include <unordered_set>

namespace ZelvarEditor::Core
{
namespace
{
// "Red Sphere (2)" without its number: copies of a copy count on from the first name.
std::string BaseName(const std::string& name)
{
    // The greedy first part strips only the last number: "A (1) (2)" becomes "A (1)". A name with
    // nothing before the number, such as " (2)", does not match and stays whole.
    static const std::regex numbered(R"((.*\S) \(\d+\))");
    std::smatch match;
    return std::regex_match(name, match, numbered) ? match[1].str() : name;
}

// `name` when no entity has it yet, else the first "<base> (n)" that is free.
std::string FreeName(const std::string& name, std::unordered_set<std::string>& taken)
{
    std::string free = name;
    const std::string base = BaseName(name);
    // With "Cube" and "Cube (1)" taken, a copy of "Cube (1)" has the base "Cube", finds number 1
    // in use and becomes "Cube (2)".
    for (int number = 1; taken.contains(free); ++number)
    {
        free = base + " (" + std::to_string(number) + ")";
    }
    // Recording the name here keeps two entities of the same paste from getting the same one.
    taken.insert(free);
    return free;
}
}  // namespace

ZelvarEngine::SerializationStream EngineSceneManager::CopyEntities(
    const std::vector<ZelvarEngine::Guid>& uuids)
{
    // UUIDs that name no entity are passed over, and repeated ones count once.
    std::unordered_set<const ZelvarEngine::GameEntity*> chosen;
    for (const ZelvarEngine::Guid& uuid : uuids)
    {
        if (const auto entity = GetEntityByUUID(uuid))
        {
            chosen.insert(entity.get());
        }
    }
    const auto copy = CreateDefaultScene();
    std::unordered_set<const ZelvarEngine::Transform*> transforms;
    // Walking the scene instead of the UUID list keeps scene order whatever the order of
    // selection. The temporary scene shares the original objects, so nothing here may modify them.
    for (const auto& entity : m_scene->entities)
    {
        if (chosen.contains(entity.get()))
        {
            copy->entities.push_back(entity);
            transforms.insert(entity->transform.get());
        }
    }
    for (const auto& behaviour : m_scene->behaviours)
    {
        const auto driver = std::dynamic_pointer_cast<EntityBehaviour>(behaviour);
        if (driver && transforms.contains(driver->GetTransform().get()))
        {
            copy->behaviours.push_back(behaviour);
        }
    }
    return Core::WriteScene(*copy, "Copied Entities", m_entityIds, m_assets.get(), m_pendingReferences);
}

bool EngineSceneManager::ReadEntityCopies(const ZelvarEngine::SerializationStream& stream,
                                          EntityCopies& copies, std::string& error)
{
    LoadedScene loaded;
    if (!Core::ReadScene(stream, m_assets.get(), loaded, error))
    {
        return false;
    }
    if (loaded.scene->entities.empty())
    {
        error = "There are no entities to paste.";
        return false;
    }
    // The lists assigned below share these entities, so they carry the new names. On the failure
    // paths above, `copies` is left untouched.
    NameApart(loaded.scene->entities);
    copies.entities = loaded.scene->entities;
    copies.behaviours = loaded.scene->behaviours;
    return true;
}

void EngineSceneManager::NameApart(
    const std::vector<std::shared_ptr<ZelvarEngine::GameEntity>>& entities) const
{
    std::unordered_set<std::string> taken;
    for (const auto& entity : m_scene->entities)
    {
        taken.insert(entity->name);
    }
    for (const auto& entity : entities)
    {
        entity->name = FreeName(entity->name, taken);
    }
}
}  // namespace ZelvarEditor::Core
