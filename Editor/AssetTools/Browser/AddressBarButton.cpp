/*
 * Turns hover and drag events on a breadcrumb button into a highlight and a file operation. Hover
 * events still reach QToolButton, while drag enter, drag move and drop are finished here. Files
 * from outside are imported into the folder in m_path, other drops are moved there, and leaving or
 * dropping puts back the palette saved at construction.
 */
#include "AddressBarButton.h"

#include "AssetDrops.h"

#include <QEvent>

namespace ZelvarEditor::GUI::QT
{
AddressBarButton::AddressBarButton(const QString& path, const AssetDrops* drops, QWidget* parent)
    : QToolButton(parent), m_path(path), m_drops(drops)
{
    setAcceptDrops(true);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    // Qt sends HoverEnter and HoverLeave only to widgets with this attribute.
    setAttribute(Qt::WA_Hover);
    m_savedPalette = palette();
    m_paletteSaved = true;
    setAutoFillBackground(false);
}

bool AddressBarButton::event(QEvent* event)
{
    switch (event->type())
    {
        case QEvent::HoverEnter:
            Highlight(QColor(80, 80, 80, 255));
            break;
        case QEvent::HoverLeave:
        case QEvent::DragLeave:
            RestorePalette();
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            // The answer is worked out again on every move. The highlight is set on enter alone,
            // as it lasts until the drag leaves or drops.
            drag->setAccepted(Accepts(*drag));
            if (drag->isAccepted())
            {
                drag->acceptProposedAction();
                if (event->type() == QEvent::DragEnter)
                {
                    Highlight(QColor(0, 122, 204, 100));
                }
            }
            return true;
        }
        case QEvent::Drop:
        {
            auto* drop = static_cast<QDropEvent*>(event);
            bool done = true;
            if (AssetDrops::HasExternalFiles(*drop))
            {
                // Import gives no result to pass on, so such a drop counts as accepted; for a
                // move, the result of Move decides.
                m_drops->Import(*drop, m_path);
            }
            else
            {
                done = m_drops->Move(*drop, m_path);
            }
            drop->setAccepted(done);
            RestorePalette();
            return true;
        }
        default:
            break;
    }
    return QToolButton::event(event);
}

bool AddressBarButton::Accepts(const QDropEvent& event) const
{
    return AssetDrops::HasExternalFiles(event) || m_drops->AcceptsMove(event, m_path);
}

void AddressBarButton::Highlight(const QColor& colour)
{
    QPalette highlighted = palette();
    highlighted.setColor(QPalette::Button, colour);
    setPalette(highlighted);
    // The fill is switched on with the colour and off again in RestorePalette, so the button has
    // no background of its own at rest.
    setAutoFillBackground(true);
    update();
}

void AddressBarButton::RestorePalette()
{
    if (m_paletteSaved)
    {
        setPalette(m_savedPalette);
    }
    setAutoFillBackground(false);
    update();
}
}  // namespace ZelvarEditor::GUI::QT
