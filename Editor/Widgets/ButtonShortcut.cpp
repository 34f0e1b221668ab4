#include "ButtonShortcut.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace ZelvarEditor::GUI::QT
{
QString ToolTipWithShortcut(const QString& description, const QKeySequence& shortcut)
{
    if (shortcut.isEmpty())
    {
        return description;
    }
    return QStringLiteral("%1 (%2)").arg(description, shortcut.toString(QKeySequence::NativeText));
}

QAction* AddButtonShortcut(QAbstractButton& button, QWidget& area, const QString& description,
                           const QKeySequence& shortcut)
{
    auto* action = new QAction(button.text(), &area);
    action->setObjectName(button.objectName() + QStringLiteral("Shortcut"));
    action->setToolTip(description);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    // Clicking (not animating a click) runs the button's handler at once; a disabled button
    // ignores it, so the shortcut does what the button would.
    QObject::connect(action, &QAction::triggered, &button, &QAbstractButton::click);
    area.addAction(action);
    button.setToolTip(ToolTipWithShortcut(description, shortcut));
    return action;
}
}  // namespace ZelvarEditor::GUI::QT
