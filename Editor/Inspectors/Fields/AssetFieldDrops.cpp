/*
 * Lets a field take dragged assets without subclassing it: an event filter answers drag enter,
 * move and drop by asking take about the path, and passes other events on.
 */
#include "AssetFieldDrops.h"

#include "AssetDrag.h"

#include <QDropEvent>
#include <QObject>
#include <QWidget>

namespace
{
class AssetFieldDropTarget : public QObject
{
public:
    AssetFieldDropTarget(QWidget& field, std::function<bool(const std::string&, bool)> take)
        : QObject(&field), m_take(std::move(take))
    {
        field.setAcceptDrops(true);
        field.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        {
            return QObject::eventFilter(watched, event);
        }
        // Drag enter and move events derive from QDropEvent in Qt, so one cast fits all three.
        auto& drag = *static_cast<QDropEvent*>(event);
        const std::string path = ZelvarEditor::GUI::QT::DraggedAssetPath(*drag.mimeData()).toStdString();
        // The first call passes false for every event; an accepted drop then calls take again with
        // true.
        if (path.empty() || !m_take(path, false))
        {
            drag.ignore();
            return true;
        }
        drag.acceptProposedAction();
        if (type == QEvent::Drop)
        {
            m_take(path, true);
        }
        return true;
    }

private:
    std::function<bool(const std::string&, bool)> m_take;
};
}  // namespace

void AcceptAssetDrops(QWidget& field, std::function<bool(const std::string& path, bool drop)> take)
{
    // The field becomes the object's Qt parent and deletes it, so no pointer is kept.
    new AssetFieldDropTarget(field, std::move(take));
}
