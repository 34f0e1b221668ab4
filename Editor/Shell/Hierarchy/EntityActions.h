// The edits on the chosen entities as actions, shared by the hierarchy's and the scene view's
// menus: Duplicate, Copy, Cut, Paste and Delete. Each edit is one undo step named after what it
// did ("Duplicate Crate", "Delete 3 entities"). Their keys work while the widget they were added
// to (or a child) has the focus, so that in a text field the same keys edit the text.
#pragma once

#include <ZelvarEngine/Core/Guid.h>

#include <QObject>
#include <QString>

#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace ZelvarEditor::GUI::QT
{
class SceneUndoStack;

class EntityActions : public QObject
{
    Q_OBJECT

public:
    // The delete question is shown over `dialogParent`.
    EntityActions(SceneUndoStack& undoStack, QWidget& dialogParent);

    // Gives `widget` the actions' keys.
    void AddKeysTo(QWidget& widget) const;
    // Adds the actions to `menu`, each enabled when it applies now.
    void AddToMenu(QMenu& menu) const;

    // The chosen entities the open scene holds, in the order they were chosen.
    static std::vector<ZelvarEngine::Guid> Chosen();
    // The entity's name for one, the count for several ("3 entities").
    static QString NameOf(const std::vector<ZelvarEngine::Guid>& uuids);
    // The key of the user's setting that turns the delete question off.
    static QString AskBeforeDeleteKey();

    void Duplicate();
    void Copy();
    void Cut();
    void Paste();
    // Asks first, unless the user chose not to be asked again.
    void Delete();

private:
    QAction* AddAction(const char* objectName, const QString& text, const QKeySequence& keys,
                       void (EntityActions::*run)());
    bool ConfirmDelete(const std::vector<ZelvarEngine::Guid>& uuids);
    // Takes the entities out as one step named "<verb> <names>" and clears the choice.
    void Remove(const std::vector<ZelvarEngine::Guid>& uuids, const QString& verb);

    SceneUndoStack& m_undoStack;
    QWidget& m_dialogParent;
    // Duplicate, Copy, Cut, Paste and Delete, in the menu's order.
    std::vector<QAction*> m_actions;
};
}  // namespace ZelvarEditor::GUI::QT
