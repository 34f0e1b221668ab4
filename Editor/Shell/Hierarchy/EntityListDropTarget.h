// Takes assets dragged from the browser onto the hierarchy's entity list: a material goes to the
// entity of the row under the pointer, a model becomes new entities where new entities go.
#pragma once

#include <ZelvarEngine/Math/Vector3.h>

#include <QObject>

#include <functional>
#include <optional>

class QListView;

namespace ZelvarEditor::GUI::QT
{
class SceneUndoStack;

class EntityListDropTarget : public QObject
{
public:
    using NewEntityPlace = std::function<std::optional<ZelvarEngine::Vector3>()>;

    EntityListDropTarget(QListView& list, SceneUndoStack& undoStack, const NewEntityPlace& place);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListView& m_list;
    SceneUndoStack& m_undoStack;
    const NewEntityPlace& m_place;
};
}  // namespace ZelvarEditor::GUI::QT
