// The inspector of one game entity: its transform, renderer and ray-tracing component, edited
// in place in the scene's objects or through undoable steps.
#pragma once

#include "SceneFieldBinding.h"

#include <ZelvarEngine/Scene/GameEntity.h>

#include <QWidget>

#include <memory>

class TransformBinding;

namespace Ui
{
class GameEntityInspecterWidgetClass;
}

namespace ZelvarEditor::GUI::QT
{
class SceneUndoStack;

class GameEntityInspecterWidget : public QWidget
{
    Q_OBJECT

public:
    // Each transform edit (a typed value, a label drag), each field edit of the renderer or the
    // ray-tracing component, and each component added or removed becomes one step on `undoStack`
    // (a stack of its own when none is given).
    GameEntityInspecterWidget(QWidget* parent, std::shared_ptr<ZelvarEngine::GameEntity> entity,
                              SceneUndoStack* undoStack = nullptr);
    ~GameEntityInspecterWidget() override;

private:
    // Shows the transform and the components again after an undo or redo changed them.
    void OnUndoStackChanged();
    void CreateRendererMenu();
    // Gives the entity `renderer` (or none) and shows it; `text` names the step.
    void ReplaceRenderer(std::shared_ptr<ZelvarEngine::Renderer> renderer, const QString& text);
    void RefreshRenderer();
    QWidget* CreateRendererContent(QWidget* parent);
    // Shows the entity's ray-tracing component, or that it has none.
    void RefreshRayTracing();
    void OnRayTracingToggled();
    // Where the component panels' field edits go, naming the entity.
    FieldEdits FieldEditsOfEntity() const;

    std::unique_ptr<Ui::GameEntityInspecterWidgetClass> m_ui;
    std::shared_ptr<ZelvarEngine::GameEntity> m_entity;
    SceneUndoStack* m_undoStack;
    TransformBinding* m_transformBinding = nullptr;
    QWidget* m_rendererContent = nullptr;
    QWidget* m_rayTracingContent = nullptr;
};
}  // namespace ZelvarEditor::GUI::QT
