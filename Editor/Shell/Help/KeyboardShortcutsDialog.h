// Help > Keyboard Shortcuts: every shortcut of the editor's actions, and the keys documented where
// they are handled without an action, in a list that a search field narrows. The list is read
// when the dialog opens, so it shows what the keys do.
#pragma once

#include <QDialog>
#include <QString>

#include <vector>

class QLineEdit;
class QTreeWidget;

namespace ZelvarEditor::GUI::QT
{
struct ShortcutEntry
{
    QString name;         // the action's text without its "&" marks: "Save As…"
    QString keys;         // its shortcuts as the platform writes them: "Ctrl+Shift+S"
    QString description;  // its tooltip where it has one of its own
    QString panel;        // the panels where the keys act ("Browser", "Hierarchy, Scene"); "Editor" for all
};

// Every action under `root` (itself included) with a shortcut and every documented key, ordered
// by name.
std::vector<ShortcutEntry> CollectShortcuts(const QWidget& root);

class KeyboardShortcutsDialog : public QDialog
{
    Q_OBJECT

public:
    // Lists the shortcuts of `root` and the widgets in it.
    KeyboardShortcutsDialog(const QWidget& root, QWidget* parent = nullptr);

private:
    // Shows the rows whose name, keys or description contain `text`, in any case.
    void Filter(const QString& text);

    QLineEdit* m_searchField = nullptr;
    QTreeWidget* m_list = nullptr;
};
}  // namespace ZelvarEditor::GUI::QT
