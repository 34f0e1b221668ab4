/*
 * Turns assets dragged onto a scene into undoable edits: a model becomes new entities, a material
 * replaces the one on an existing entity. Handle receives the drag events, sorts the data with
 * KindOf, asks the caller's spotOf where it would land and, on the drop itself, calls AddModel or
 * AssignMaterial. Both look the asset up again by its path and log an error when it is not loaded.
 */
#include "EntityAssetDrops.h"

#include "AssetDrag.h"
#include "PasteEntitiesCommand.h"
#include "SceneFieldBinding.h"
#include "ValueEditCommand.h"

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/EngineApplication.h>

#include <ZelvarEngine/Logging/Logger.h>
#include <ZelvarEngine/Rendering/Shader.h>
#include <ZelvarEngine/Scene/Renderer.h>

#include <QDropEvent>
#include <QMimeData>

#include <filesystem>

namespace ZelvarEditor::GUI::QT::EntityAssetDrops
{
namespace
{
std::string PathOf(const QMimeData& data)
{
    return DraggedAssetPath(data).toStdString();
}

// Serves mesh renderers and ray-tracing components alike; all it needs is a member named material.
// The present material is handed over beside the new one, so the edit can be undone.
template <class Component>
void PushMaterial(SceneUndoStack& undoStack, const QString& text, const std::shared_ptr<Component>& component,
                  std::shared_ptr<ZelvarEngine::Rendering::Material> material)
{
    undoStack.push(ValueEditCommand::Create<std::shared_ptr<ZelvarEngine::Rendering::Material>>(
        undoStack, text, component->material, std::move(material),
        WriteMember(component, &Component::material), ValueEditCommand::NewEdit()));
}
}  // namespace

// Meshes are looked for first, so a file that has both meshes and a material counts as a model.
// Without an asset manager nothing is accepted.
Kind KindOf(const QMimeData& data)
{
    const auto assets = Core::GetAssetManager();
    const std::string path = PathOf(data);
    if (!assets || path.empty())
    {
        return Kind::None;
    }
    if (!assets->GetMeshEntriesOfFile(path).empty())
    {
        return Kind::Model;
    }
    return assets->GetMaterialEntryOfFile(path) ? Kind::Material : Kind::None;
}

bool AddModel(SceneUndoStack& undoStack, const QMimeData& data, const ZelvarEngine::Vector3& position)
{
    const std::string path = PathOf(data);
    const auto meshes = Core::GetAssetManager()->GetMeshEntriesOfFile(path);
    if (meshes.empty())
    {
        ZelvarEngine::Logger::LogError("Cannot add " + path + " to the scene: it is no loaded model.");
        return false;
    }
    Core::EntityCopies added;
    // Each mesh of the file becomes its own entity, all at the same position. A file with three
    // meshes adds three entities in one undo step.
    for (const auto& mesh : meshes)
    {
        auto entity = std::make_shared<ZelvarEngine::GameEntity>(mesh.name);
        auto renderer = std::make_shared<ZelvarEngine::MeshRenderer>();
        renderer->mesh = mesh.object;
        entity->renderer = renderer;
        entity->transform->SetPosition(position);
        added.entities.push_back(entity);
    }
    const auto scenes = Core::GetSceneManager();
    // The names are settled here, before the entities are moved into the command.
    scenes->NameApart(added.entities);
    // The step is named after the file without folder or extension: "Models/crate.obj" gives "Add
    // crate".
    const QString text =
        QStringLiteral("Add %1").arg(QString::fromStdString(std::filesystem::path(path).stem().string()));
    PushAndChoose(undoStack, new PasteEntitiesCommand(undoStack, text, std::move(added)));
    return true;
}

bool AssignMaterial(SceneUndoStack& undoStack, const QMimeData& data,
                    const std::shared_ptr<ZelvarEngine::GameEntity>& entity)
{
    const std::string path = PathOf(data);
    const auto material = Core::GetAssetManager()->GetMaterialEntryOfFile(path);
    if (!material || !entity)
    {
        ZelvarEngine::Logger::LogError("Cannot assign " + path + ": it is no loaded material.");
        return false;
    }
    const QString text =
        QStringLiteral("Assign %1 to %2")
            .arg(QString::fromStdString(material->name), QString::fromStdString(entity->name));
    // The program's type decides which component gets the material. A material without a program
    // goes to the renderer, like one of any other type.
    const auto& program = material->object->program;
    if (program && program->GetProgramType() == ZelvarEngine::Rendering::ProgramType::RayTracing)
    {
        if (!entity->rayTracingComponent)
        {
            ZelvarEngine::Logger::LogError("Cannot assign the ray-tracing material " + material->name +
                                           " to " + entity->name + ": it has no ray-tracing component.");
            return false;
        }
        PushMaterial(undoStack, text, entity->rayTracingComponent, material->object);
        return true;
    }
    if (!entity->renderer)
    {
        ZelvarEngine::Logger::LogError("Cannot assign " + material->name + " to " + entity->name +
                                       ": it has no renderer.");
        return false;
    }
    PushMaterial(undoStack, text, entity->renderer, material->object);
    return true;
}

// True means the event was a drag or drop and has been dealt with, even if it was refused; false
// leaves other events to the caller.
bool Handle(QEvent& event, SceneUndoStack& undoStack,
            const std::function<DropSpot(const QDropEvent&)>& spotOf)
{
    const QEvent::Type type = event.type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
    {
        return false;
    }
    // Qt's drag enter and drag move events derive from QDropEvent, so one cast serves all three
    // types.
    auto& drop = static_cast<QDropEvent&>(event);
    const Kind kind = KindOf(*drop.mimeData());
    const DropSpot spot = kind == Kind::None ? DropSpot{} : spotOf(drop);
    // A model needs a place and a material needs an entity, so a material held over empty space is
    // refused.
    const bool taken = (kind == Kind::Model && spot.place) || (kind == Kind::Material && spot.entity);
    if (!taken)
    {
        drop.ignore();
        return true;
    }
    // Enter and move are accepted too, because Qt delivers a drop only where the drag was
    // accepted. The scene is edited on the drop alone.
    drop.acceptProposedAction();
    if (type == QEvent::Drop)
    {
        if (kind == Kind::Model)
        {
            AddModel(undoStack, *drop.mimeData(), *spot.place);
        }
        else
        {
            AssignMaterial(undoStack, *drop.mimeData(), spot.entity);
        }
    }
    return true;
}
}  // namespace ZelvarEditor::GUI::QT::EntityAssetDrops
