// Keeps each docked panel's share of the dock area while the window is resized; left alone, the
// dock layout gives all the extra space to one area. A share changes only when the panels change
// size inside an area of unchanged size: the user drags a separator, or a layout is restored.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSize>
#include <QSizeF>

class QDockWidget;
class QMainWindow;

namespace ZelvarEditor::GUI::QT
{
class DockProportions : public QObject
{
    Q_OBJECT

public:
    // Watches `dockManager` and its `docks`; the object lives as a child of `dockManager`.
    DockProportions(QMainWindow* dockManager, const QList<QDockWidget*>& docks);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QDockWidget*> DockedPanels() const;
    void RecordShares();
    void ApplyShares();

    QMainWindow* m_dockManager;
    QList<QDockWidget*> m_docks;
    QSize m_settledSize;
    QHash<QDockWidget*, QSizeF> m_shares;
};
}  // namespace ZelvarEditor::GUI::QT
