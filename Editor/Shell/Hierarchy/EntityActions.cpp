/*
 * Runs the edits on the chosen entities and offers them as shared actions. Every edit but Paste
 * starts from Chosen, which narrows the selection to what the scene still holds. Duplicate and
 * Paste both end in a PasteEntitiesCommand, fed by the scene or by the clipboard, while Cut and
 * Delete share Remove; Copy pushes nothing. The same action objects serve keys and menus, so an
 * enabled state set for a menu governs the keys too until the menu hides.
 */
#include "EntityActions.h"

#include "EntityClipboard.h"
#include "EntityCommands.h"
#include "PasteEntitiesCommand.h"

#include <ZelvarEditor/EngineApplication.h>

#include <ZelvarEngine/Logging/Logger.h>

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QWidget>

namespace ZelvarEditor::GUI::QT
{
// The dialog parent owns this object and, through it, the actions. The object names matter beyond
// lookup: AddToMenu recognises Paste and Delete by them.
EntityActions::EntityActions(SceneUndoStack& undoStack, QWidget& dialogParent)
    : QObject(&dialogParent), m_undoStack(undoStack), m_dialogParent(dialogParent)
{
    AddAction("duplicateEntityAction", tr("Duplicate"), QKeySequence(Qt::CTRL | Qt::Key_D),
              &EntityActions::Duplicate)
        ->setToolTip(tr("Duplicate the chosen entities (in the hierarchy or the scene view)"));
    AddAction("copyEntityAction", tr("Copy"), QKeySequence::Copy, &EntityActions::Copy)
        ->setToolTip(tr("Copy the chosen entities (in the hierarchy or the scene view)"));
    AddAction("cutEntityAction", tr("Cut"), QKeySequence::Cut, &EntityActions::Cut)
        ->setToolTip(tr("Cut the chosen entities (in the hierarchy or the scene view)"));
    AddAction("pasteEntityAction", tr("Paste"), QKeySequence::Paste, &EntityActions::Paste)
        ->setToolTip(tr("Paste entities into the open scene (in the hierarchy or the scene view)"));
    AddAction("deleteEntityAction", tr("Delete"), QKeySequence::Delete, &EntityActions::Delete)
        ->setToolTip(tr("Delete the chosen entities (in the hierarchy or the scene view)"));
}

QAction* EntityActions::AddAction(const char* objectName, const QString& text, const QKeySequence& keys,
                                  void (EntityActions::*run)())
{
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setShortcut(keys);
    // Only while the widget has the focus: in a text field the keys edit the text.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, run);
    m_actions.push_back(action);
    return action;
}

void EntityActions::AddKeysTo(QWidget& widget) const
{
    for (QAction* action : m_actions)
    {
        // The widget only refers to the action and does not own it, so several widgets can share
        // one.
        widget.addAction(action);
    }
}

void EntityActions::AddToMenu(QMenu& menu) const
{
    const bool chosen = !Chosen().empty();
    // The menu shows whether each edit applies now; afterwards the keys work whatever it showed.
    for (QAction* action : m_actions)
    {
        const bool paste = action->objectName() == QLatin1String("pasteEntityAction");
        if (action->objectName() == QLatin1String("deleteEntityAction"))
        {
            menu.addSeparator();
        }
        // Paste depends on the clipboard, the other edits on whether an entity is chosen.
        action->setEnabled(paste ? EntityClipboard::HoldsEntities() : chosen);
        menu.addAction(action);
    }
    // A disabled action ignores its shortcut too, so all are enabled again when the menu closes.
    // An edit with nothing to work on then simply returns.
    connect(&menu, &QMenu::aboutToHide, this,
            [this]
            {
                for (QAction* action : m_actions)
                {
                    action->setEnabled(true);
                }
            });
}

std::vector<ZelvarEngine::Guid> EntityActions::Chosen()
{
    const auto scenes = Core::GetSceneManager();
    std::vector<ZelvarEngine::Guid> chosen;
    // The selection holds ids, which may name entities the open scene lacks; those are dropped.
    // Without a scene manager the result is empty, so callers that go on with a non-empty result
    // use the manager unchecked.
    for (const ZelvarEngine::Guid& uuid : Core::GetSelectionManager()->GetSelectedEntities())
    {
        if (scenes && scenes->GetEntityByUUID(uuid))
        {
            chosen.push_back(uuid);
        }
    }
    return chosen;
}

QString EntityActions::NameOf(const std::vector<ZelvarEngine::Guid>& uuids)
{
    if (uuids.size() == 1)
    {
        if (const auto entity = Core::GetSceneManager()->GetEntityByUUID(uuids.front()))
        {
            return QString::fromStdString(entity->name);
        }
    }
    return tr("%1 entities").arg(uuids.size());
}

QString EntityActions::AskBeforeDeleteKey()
{
    return QStringLiteral("sceneEditing/askBeforeDeletingEntities");
}

// Leaves the clipboard alone, so what was copied earlier can still be pasted.
void EntityActions::Duplicate()
{
    const auto uuids = Chosen();
    if (uuids.empty())
    {
        return;
    }
    const auto scenes = Core::GetSceneManager();
    Core::EntityCopies copies;
    std::string error;
    // On failure nothing has been pushed yet, so the scene and the undo history stay as they were.
    if (!scenes->ReadEntityCopies(scenes->CopyEntities(uuids), copies, error))
    {
        ZelvarEngine::Logger::LogError("Cannot duplicate the entities: " + error);
        return;
    }
    PushAndChoose(m_undoStack, new PasteEntitiesCommand(m_undoStack, tr("Duplicate %1").arg(NameOf(uuids)),
                                                        std::move(copies)));
}

void EntityActions::Copy()
{
    const auto uuids = Chosen();
    if (!uuids.empty())
    {
        EntityClipboard::Copy(uuids);
    }
}

void EntityActions::Cut()
{
    const auto uuids = Chosen();
    if (!uuids.empty())
    {
        // Copied first, while the ids still lead to entities in the scene.
        EntityClipboard::Copy(uuids);
        Remove(uuids, tr("Cut"));
    }
}

void EntityActions::Paste()
{
    if (auto copies = EntityClipboard::Read())
    {
        // The names must be read before the copies are moved into the command.
        const QString text = tr("Paste %1").arg(PasteEntitiesCommand::Names(*copies));
        PushAndChoose(m_undoStack, new PasteEntitiesCommand(m_undoStack, text, std::move(*copies)));
    }
}

void EntityActions::Delete()
{
    const auto uuids = Chosen();
    // The empty test comes first, so no question appears when nothing is chosen.
    if (!uuids.empty() && ConfirmDelete(uuids))
    {
        Remove(uuids, tr("Delete"));
    }
}

bool EntityActions::ConfirmDelete(const std::vector<ZelvarEngine::Guid>& uuids)
{
    QSettings settings;
    // A setting never written counts as true, so the question is asked until the user turns it
    // off.
    if (!settings.value(AskBeforeDeleteKey(), true).toBool())
    {
        return true;
    }
    const QString question = uuids.size() == 1
                                 ? tr("Are you sure you want to delete entity \"%1\"?").arg(NameOf(uuids))
                                 : tr("Are you sure you want to delete %1?").arg(NameOf(uuids));
    QMessageBox box(QMessageBox::Question, tr("Delete Entity"), question, QMessageBox::Yes | QMessageBox::No,
                    &m_dialogParent);
    box.setDefaultButton(QMessageBox::No);
    // The delete is one undo step, so the question may be turned off.
    auto* dontAsk = new QCheckBox(tr("Don't ask again"), &box);
    dontAsk->setObjectName(QStringLiteral("dontAskAgainCheckBox"));
    box.setCheckBox(dontAsk);
    const bool yes = box.exec() == QMessageBox::Yes;
    // The choice is saved only along with a Yes; ticking the box and answering No keeps the
    // question.
    if (yes && dontAsk->isChecked())
    {
        settings.setValue(AskBeforeDeleteKey(), false);
    }
    return yes;
}

void EntityActions::Remove(const std::vector<ZelvarEngine::Guid>& uuids, const QString& verb)
{
    // Built before the deletes, because NameOf looks a single entity up in the scene and would no
    // longer find it afterwards.
    const QString text = QStringLiteral("%1 %2").arg(verb, NameOf(uuids));
    // The macro joins one command per entity into one undo step: three deletes appear as "Delete 3
    // entities".
    m_undoStack.beginMacro(text);
    for (const ZelvarEngine::Guid& uuid : uuids)
    {
        m_undoStack.push(new DeleteEntityCommand(m_undoStack, uuid, verb));
    }
    m_undoStack.endMacro();
    // The selection would otherwise still name the entities just taken out.
    Core::GetSelectionManager()->SetSelectedObject(std::string());
}
}  // namespace ZelvarEditor::GUI::QT
