// Takes assets dragged from the browser onto the scene view: a model is added where the pointer
// points (on the mesh under it, else on the ground), a material goes to the entity under the
// pointer.
#pragma once

#include <QObject>

namespace ZelvarEditor::GUI::QT
{
class SceneEditorWindow;
class SceneUndoStack;

class SceneViewDropTarget : public QObject
{
public:
    SceneViewDropTarget(SceneEditorWindow& view, SceneUndoStack& undoStack);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SceneEditorWindow& m_view;
    SceneUndoStack& m_undoStack;
};
}  // namespace ZelvarEditor::GUI::QT
