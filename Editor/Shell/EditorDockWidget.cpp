/*
 * Wraps a panel in a dock widget that can be moved and closed but not floated, and emits Closed
 * after an accepted close, whether it came from the title bar or from ToggleView.
 */
#include "EditorDockWidget.h"

#include <QCloseEvent>

namespace ZelvarEditor::GUI::QT
{
EditorDockWidget::EditorDockWidget(const QString& title, QWidget* panel, QWidget* parent)
    : QDockWidget(title, parent)
{
    // The main window's saved layout finds each panel by this name.
    setObjectName(title);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    setWidget(panel);
}

void EditorDockWidget::ToggleView(bool open)
{
    if (open)
    {
        show();
        // Brings the panel to the front when it shares its place with others as tabs.
        raise();
    }
    else
    {
        close();
    }
}

void EditorDockWidget::closeEvent(QCloseEvent* event)
{
    QDockWidget::closeEvent(event);
    if (event->isAccepted())
    {
        emit Closed();
    }
}
}  // namespace ZelvarEditor::GUI::QT
