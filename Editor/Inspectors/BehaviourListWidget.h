// The open scene's behaviours: one item per behaviour, in the scene's order, and the
// "Add Custom Behaviour" menu that appends a new one of the editor core's types.
#pragma once

#include <ZelvarEngine/Scene/Scene.h>

#include <QWidget>

#include <memory>

class BehaviourItemWidget;
class QScrollArea;
class QVBoxLayout;

namespace ZelvarEditor::GUI::QT
{
class SceneUndoStack;
}

class BehaviourListWidget : public QWidget
{
    Q_OBJECT

public:
    // Lists the scene's behaviours; additions go to the open scene. Each addition, removal and
    // field edit becomes one step on `undoStack` (a stack of its own when none is given).
    BehaviourListWidget(QWidget* parent, const std::shared_ptr<ZelvarEngine::Scene>& scene,
                        ZelvarEditor::GUI::QT::SceneUndoStack* undoStack = nullptr);

private:
    QWidget* AddItem(std::shared_ptr<ZelvarEngine::Behaviour> behaviour);
    void AddBehaviour(std::shared_ptr<ZelvarEngine::Behaviour> behaviour, const QString& typeName);
    void RemoveBehaviour(BehaviourItemWidget* item);
    // Lists the scene's behaviours again after an undo or redo changed them.
    void ShowBehaviours();
    QWidget* CreateAddButton();

    std::shared_ptr<ZelvarEngine::Scene> m_scene;
    ZelvarEditor::GUI::QT::SceneUndoStack* m_undoStack;

    QWidget* m_container;
    QVBoxLayout* m_itemLayout;
    QScrollArea* m_scrollArea = nullptr;
};
