// Keyboard shortcuts for buttons, kept as actions so that the editor's shortcut list finds them,
// and the tooltips that name them.
#pragma once

#include <QString>

class QAbstractButton;
class QAction;
class QKeySequence;
class QWidget;

namespace ZelvarEditor::GUI::QT
{
// "Run the scene in a game window (Ctrl+P)"; the description alone for an empty shortcut.
QString ToolTipWithShortcut(const QString& description, const QKeySequence& shortcut);

// Adds to `area` an action named after the button's text, described by `description`, whose
// `shortcut` clicks `button` while `area`'s window is active and `area` is shown; the button's
// tooltip becomes the description with the shortcut. The action belongs to `area`.
QAction* AddButtonShortcut(QAbstractButton& button, QWidget& area, const QString& description,
                           const QKeySequence& shortcut);
}  // namespace ZelvarEditor::GUI::QT
