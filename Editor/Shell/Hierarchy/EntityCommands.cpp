/*
 * Implements adding, deleting and renaming an entity as steps that can be applied and reverted
 * repeatedly. Commands find entities through the scene manager by UUID, and those that add or
 * delete also hold the entity itself, which keeps it alive while it is out of the scene. Deleting
 * also takes out the behaviours bound to the entity's transform and remembers their places, so
 * that reverting can rebuild the list.
 */
#include "EntityCommands.h"

#include <ZelvarEditor/Behaviours/EntityBehaviour.h>
#include <ZelvarEditor/EngineApplication.h>

#include <algorithm>
#include <utility>

namespace ZelvarEditor::GUI::QT
{
namespace
{
// Takes out of `scene` the behaviours that drive `transform`, each with its place in the list.
std::vector<DeleteEntityCommand::PlacedBehaviour> TakeBehavioursOf(
    ZelvarEngine::Scene& scene, const std::shared_ptr<ZelvarEngine::Transform>& transform)
{
    std::vector<DeleteEntityCommand::PlacedBehaviour> taken;
    auto& behaviours = scene.behaviours;
    // Nothing is erased during this pass, so each recorded index is a place in the full list.
    for (size_t index = 0; index < behaviours.size(); ++index)
    {
        const auto driver = std::dynamic_pointer_cast<Core::EntityBehaviour>(behaviours[index]);
        if (driver && driver->GetTransform() == transform)
        {
            taken.push_back({index, behaviours[index]});
        }
    }
    // Erasing from the back keeps the smaller indexes valid: with 1 and 3 taken from four
    // behaviours, 3 goes first and 1 still names the right one.
    for (auto it = taken.rbegin(); it != taken.rend(); ++it)
    {
        behaviours.erase(behaviours.begin() + static_cast<std::ptrdiff_t>(it->index));
    }
    return taken;
}

QString EntityName(const ZelvarEngine::Guid& uuid)
{
    const auto entity = Core::GetSceneManager()->GetEntityByUUID(uuid);
    return entity ? QString::fromStdString(entity->name) : QString();
}
}  // namespace

// The entity must not be null. Its name is read for the base class before the pointer is moved, as
// bases are initialised before members.
AddEntityCommand::AddEntityCommand(SceneUndoStack& stack, std::shared_ptr<ZelvarEngine::GameEntity> entity)
    : SceneCommand(stack, QStringLiteral("Add %1").arg(QString::fromStdString(entity->name))),
      m_entity(std::move(entity))
{
}

void AddEntityCommand::Apply()
{
    const auto scenes = Core::GetSceneManager();
    // A nil UUID marks the first run, which lets the scene assign the UUID and records it with the
    // index; later runs restore the entity under both.
    if (m_uuid.is_nil())
    {
        m_uuid = scenes->AddEntity(m_entity);
        m_index = scenes->GetEntityIndex(m_uuid);
        return;
    }
    scenes->RestoreEntity(m_entity, m_uuid, m_index);
}

void AddEntityCommand::Revert()
{
    Core::GetSceneManager()->RemoveEntity(m_uuid);
}

DeleteEntityCommand::DeleteEntityCommand(SceneUndoStack& stack, const ZelvarEngine::Guid& uuid,
                                         const QString& verb)
    : SceneCommand(stack, QStringLiteral("%1 %2").arg(verb, EntityName(uuid))), m_uuid(uuid)
{
}

void DeleteEntityCommand::Apply()
{
    const auto scenes = Core::GetSceneManager();
    // Entity, index and behaviours are captured on each run and before the removal, after which
    // the scene could no longer supply them.
    m_entity = scenes->GetEntityByUUID(m_uuid);
    m_index = scenes->GetEntityIndex(m_uuid);
    if (m_entity)
    {
        m_behaviours = TakeBehavioursOf(*scenes->GetCurrentScene(), m_entity->transform);
    }
    scenes->RemoveEntity(m_uuid);
    // The scene view still shows the entity until it draws again.
    scenes->RequestRender();
}

void DeleteEntityCommand::Revert()
{
    const auto scenes = Core::GetSceneManager();
    scenes->RestoreEntity(m_entity, m_uuid, m_index);
    auto& behaviours = scenes->GetCurrentScene()->behaviours;
    for (const PlacedBehaviour& placed : m_behaviours)
    {
        // Ascending order makes each index right when its turn comes: 1 goes in before 3. The
        // clamp appends when the list has become shorter than the recorded place.
        const size_t index = std::min(placed.index, behaviours.size());
        behaviours.insert(behaviours.begin() + static_cast<std::ptrdiff_t>(index), placed.behaviour);
    }
    scenes->RequestRender();
}

// The old name is read here, so the command must be made before the entity's name changes.
RenameEntityCommand::RenameEntityCommand(SceneUndoStack& stack, const ZelvarEngine::Guid& uuid,
                                         std::string name)
    : SceneCommand(stack, QStringLiteral("Rename %1").arg(EntityName(uuid))),
      m_uuid(uuid),
      m_oldName(EntityName(uuid).toStdString()),
      m_newName(std::move(name))
{
}

void RenameEntityCommand::Apply()
{
    SetName(m_newName);
}

void RenameEntityCommand::Revert()
{
    SetName(m_oldName);
}

void RenameEntityCommand::SetName(const std::string& name)
{
    const auto scenes = Core::GetSceneManager();
    if (const auto entity = scenes->GetEntityByUUID(m_uuid))
    {
        entity->name = name;
        scenes->MarkSceneChanged();
    }
}
}  // namespace ZelvarEditor::GUI::QT
