/*
 * Stores each visible docked panel's size as a fraction of the dock area and turns the fractions
 * back into pixels when the area is resized. An event filter on the window and its panels tells
 * the two cases apart by comparing the window's size with the last settled one.
 */
#include "DockProportions.h"

#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>

namespace ZelvarEditor::GUI::QT
{
DockProportions::DockProportions(QMainWindow* dockManager, const QList<QDockWidget*>& docks)
    : QObject(dockManager), m_dockManager(dockManager), m_docks(docks)
{
    m_dockManager->installEventFilter(this);
    for (QDockWidget* dock : m_docks)
    {
        dock->installEventFilter(this);
    }
}

bool DockProportions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Resize)
    {
        return QObject::eventFilter(watched, event);
    }
    if (watched == m_dockManager)
    {
        // The layout has already handed out the new space its own way; hand it out again by share.
        ApplyShares();
        // Set only after the shares are applied: until then the sizes differ, so panel resizes
        // caused by the window are not recorded as new shares.
        m_settledSize = m_dockManager->size();
    }
    else if (m_dockManager->size() == m_settledSize)
    {
        RecordShares();
    }
    return QObject::eventFilter(watched, event);
}

QList<QDockWidget*> DockProportions::DockedPanels() const
{
    QList<QDockWidget*> docked;
    for (QDockWidget* dock : m_docks)
    {
        if (dock->isVisible() && !dock->isFloating())
        {
            docked.append(dock);
        }
    }
    return docked;
}

void DockProportions::RecordShares()
{
    const QSizeF area = m_dockManager->size();
    // An area without width or height would mean dividing by zero below.
    if (area.isEmpty())
    {
        return;
    }
    // A panel that is hidden or floating now loses its share until a later recording includes it.
    m_shares.clear();
    for (QDockWidget* dock : DockedPanels())
    {
        m_shares.insert(dock, QSizeF(dock->width() / area.width(), dock->height() / area.height()));
    }
}

void DockProportions::ApplyShares()
{
    QList<QDockWidget*> docks;
    QList<int> widths;
    QList<int> heights;
    for (QDockWidget* dock : DockedPanels())
    {
        if (const auto share = m_shares.constFind(dock); share != m_shares.constEnd())
        {
            docks.append(dock);
            // A panel 200 wide in an area of 1000 has the share 0.2 and gets 300 when the area
            // grows to 1500.
            widths.append(static_cast<int>(share->width() * m_dockManager->width()));
            heights.append(static_cast<int>(share->height() * m_dockManager->height()));
        }
    }
    if (docks.isEmpty())
    {
        return;
    }
    m_dockManager->resizeDocks(docks, widths, Qt::Horizontal);
    m_dockManager->resizeDocks(docks, heights, Qt::Vertical);
}
}  // namespace ZelvarEditor::GUI::QT
