// The scene hierarchy over a real scene manager: listing, selection strings, adding, renaming,
// deleting and following scene loads.
#include "EditorCoreFixture.h"
#include "EntityActions.h"
#include "EntityCommands.h"
#include "GameEntityModel.h"
#include "ModalWindows.h"
#include "SceneHierarchyWindow.h"
#include "SceneUndoStack.h"
#include "WindowFocus.h"

#include <ZelvarEditor/Behaviours/EntityRotator.h>
#include <ZelvarEditor/GuidGenerator.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

using ZelvarEditor::GUI::QT::GameEntityModel;
using ZelvarEditor::GUI::QT::SceneHierarchyWindow;

namespace
{
// Drives a shown hierarchy window with simulated clicks and keys, or changes the scene and the
// selection behind its back, and checks that both sides agree. The helpers read three sources: the
// rows the list's model holds, the entities in the scene manager and the selection the engine
// keeps. Edits made in the window land on m_undoStack, so a test can read the step's text or undo
// it. Entities are added at the end of the scene, which is why tests look for theirs in the last
// rows.
class HierarchyTest : public EditorCoreFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because m_engine, which supplies the scene manager, is used
        // right after it.
        EditorCoreFixture::SetUp();
        m_sceneManager = m_engine->GetSceneManager();
        // The window takes the stack by reference, so the stack is built before it here and
        // outlives it in TearDown.
        m_undoStack = std::make_unique<ZelvarEditor::GUI::QT::SceneUndoStack>();
        m_panel = std::make_unique<SceneHierarchyWindow>(*m_undoStack);
        m_panel->resize(300, 500);
        m_panel->show();
        // Rows are clicked at their on-screen rectangles, so no test body may start before the
        // window is exposed. A failed wait here is fatal and the test body is then skipped.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_panel.get()));
    }

    void TearDown() override
    {
        // The choice not to be asked again is kept in QSettings, beyond the life of the window.
        // Left in place, it would make a later test delete without the question that test waits
        // for.
        QSettings().remove(ZelvarEditor::GUI::QT::EntityActions::AskBeforeDeleteKey());
        m_panel.reset();
        m_undoStack.reset();
        EditorCoreFixture::TearDown();
    }

    // The three lookups below go by object name, so these names are a contract with the window:
    // findChild returns null when one no longer matches, and the callers use the result directly.
    QListView* Entities() { return m_panel->findChild<QListView*>(QStringLiteral("gameEntityList")); }
    QListWidget* Settings() { return m_panel->findChild<QListWidget*>(QStringLiteral("otherComponents")); }
    QString SceneLabel() { return m_panel->findChild<QLabel*>(QStringLiteral("scaneLabel"))->text(); }

    // Walks the model and not the view, so rows the filter has hidden are still included. The
    // filter test has its own lambda for the visible ones.
    QStringList ListedNames()
    {
        QStringList names;
        for (int row = 0; row < Entities()->model()->rowCount(); ++row)
        {
            names << Entities()->model()->index(row, 0).data().toString();
        }
        return names;
    }

    // Keeps the scene manager's order, so comparing this with ListedNames checks the order of the
    // rows as well as their names.
    QStringList SceneNames()
    {
        QStringList names;
        for (const auto& entry : m_sceneManager->GetEntityList())
        {
            names << QString::fromStdString(entry.entity->name);
        }
        return names;
    }

    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the list
    // widget itself. The row has to be scrolled into view first, or its centre lies outside the
    // visible area.
    void ClickEntity(int row, Qt::KeyboardModifiers modifiers = {})
    {
        const QRect rect = Entities()->visualRect(Entities()->model()->index(row, 0));
        QTest::mouseClick(Entities()->viewport(), Qt::LeftButton, modifiers, rect.center());
    }

    // The names of the chosen entities, the primary one last.
    QStringList ChosenNames()
    {
        QStringList names;
        // Each chosen UUID must still belong to an entity of the current scene, since the lookup
        // result is dereferenced without a check.
        for (const auto& uuid : m_engine->GetSelectionManager()->GetSelectedEntities())
        {
            names << QString::fromStdString(m_sceneManager->GetEntityByUUID(uuid)->name);
        }
        return names;
    }

    QStringList MarkedNames()
    {
        QStringList names;
        QModelIndexList rows = Entities()->selectionModel()->selectedIndexes();
        // selectedIndexes promises no order. QModelIndex compares by row first, so sorting gives
        // the names from top to bottom, whatever order they were clicked in.
        std::sort(rows.begin(), rows.end());
        for (const QModelIndex& row : rows)
        {
            names << row.data().toString();
        }
        return names;
    }

    void ClickSetting(const QString& text)
    {
        // value(0) yields null for an empty result, so an unknown text fails the assertion instead
        // of reading past the list. The assertion only leaves this helper; the calling test goes
        // on.
        QListWidgetItem* item = Settings()->findItems(text, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr) << text.toStdString();
        QTest::mouseClick(Settings()->viewport(), Qt::LeftButton, {},
                          Settings()->visualItemRect(item).center());
    }

    // Presses Delete on the entity list and answers the confirmation with `answer`.
    void DeleteCurrentEntityAnswering(QMessageBox::StandardButton answer)
    {
        ASSERT_TRUE(ActivateWindow(*m_panel));
        QString question;
        // The answer has to be queued before the key press, because the key press does not return
        // until the dialog is closed. The zero timer fires inside the dialog's own event loop,
        // while the locals captured by reference are still alive.
        QTimer::singleShot(0,
                           [&]
                           {
                               auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                               ASSERT_NE(box, nullptr);
                               question = box->windowTitle() + ": " + box->text();
                               box->button(answer)->click();
                           });
        // The key is handled for the list, so it takes the focus back from whatever held it, such
        // as after an earlier dialog.
        Entities()->setFocus();
        QTest::keyClick(Entities(), Qt::Key_Delete);
        // If no dialog opened, the question is still blank and this fails. The text names Crate,
        // so callers must have an entity of that name chosen.
        EXPECT_EQ(question,
                  QStringLiteral("Delete Entity: Are you sure you want to delete entity \"Crate\"?"));
    }

    std::shared_ptr<ZelvarEditor::Core::EngineSceneManager> m_sceneManager;
    std::unique_ptr<ZelvarEditor::GUI::QT::SceneUndoStack> m_undoStack;
    std::unique_ptr<SceneHierarchyWindow> m_panel;
};
}  // namespace

TEST_F(HierarchyTest, ListsTheSettingsEntriesAndTheSceneEntities)
{
    QStringList settings;
    for (int row = 0; row < Settings()->count(); ++row)
    {
        settings << Settings()->item(row)->text();
    }
    // The order counts too: the list comparison fails if the entries are rearranged.
    EXPECT_EQ(settings, QStringList({"Lights", "Camera", "Render Settings", "Behaviours"}));

    // Both entities go straight to the scene manager, so matching rows show that the list follows
    // changes it did not make itself.
    m_sceneManager->AddEntity(std::make_shared<ZelvarEngine::GameEntity>("Crate"));
    m_sceneManager->AddEntity(std::make_shared<ZelvarEngine::GameEntity>("Lamp"));
    EXPECT_EQ(ListedNames(), SceneNames());
    EXPECT_TRUE(ListedNames().endsWith("Lamp"));

    const auto entries = m_sceneManager->GetEntityList();
    // The scene may hold entities of its own, so the row is derived from the size: with three
    // entries in all, Lamp is at row 2.
    const QModelIndex last = Entities()->model()->index(static_cast<int>(entries.size()) - 1, 0);
    EXPECT_EQ(last.data(GameEntityModel::UuidRole).toString().toStdString(),
              ZelvarEditor::Core::GuidGenerator::GUIDToString(entries.back().uuid));
    EXPECT_EQ(last.data(GameEntityModel::NameRole).toString(), QStringLiteral("Lamp"));
    EXPECT_FALSE(last.data(Qt::DecorationRole).isValid());
}

TEST_F(HierarchyTest, ChoosingAnEntryPublishesItsSelectionString)
{
    m_sceneManager->AddEntity(std::make_shared<ZelvarEngine::GameEntity>("Crate"));
    const int crateRow = Entities()->model()->rowCount() - 1;
    // An entity is published as a fixed prefix and its UUID, not its name, so entities that share
    // a name stay distinct.
    const std::string crateSelection = "GameEntity:" + ZelvarEditor::Core::GuidGenerator::GUIDToString(
                                                           m_sceneManager->GetEntityList().back().uuid);

    // The visible text and the published string are separate: Lights publishes Light, and Render
    // Settings loses its space. Code that reads the selection depends on the second form.
    const std::pair<QString, std::string> settings[]{{"Lights", "Light"},
                                                     {"Camera", "Camera"},
                                                     {"Render Settings", "RenderSettings"},
                                                     {"Behaviours", "Behaviours"}};
    for (const auto& [entry, selection] : settings)
    {
        // Going back to the entity before each settings entry makes every settings click a real
        // change, and also checks the way back from the previous entry.
        ClickEntity(crateRow);
        EXPECT_EQ(PublishedSelections().back(), crateSelection) << "after " << selection;
        ClickSetting(entry);
        EXPECT_EQ(PublishedSelections().back(), selection) << entry.toStdString();
    }
}

TEST_F(HierarchyTest, PlusAddsAnEntityNamedNewEntityChosenWithItsNameOpenForTyping)
{
    const QStringList before = ListedNames();
    auto* add = m_panel->findChild<QPushButton*>(QStringLiteral("addEntityButton"));
    for (int added = 1; added <= 2; ++added)
    {
        QTest::mouseClick(add, Qt::LeftButton);
        // New entities are appended: with three rows before, the first press gives row 3 and the
        // second row 4.
        const int row = before.size() + added - 1;
        EXPECT_EQ(Entities()->currentIndex().row(), row);
        ASSERT_FALSE(PublishedSelections().empty());
        EXPECT_EQ(PublishedSelections().back(),
                  "GameEntity:" +
                      Entities()->currentIndex().data(GameEntityModel::UuidRole).toString().toStdString());
        // The in-place editor is a child of the viewport, so finding one there shows that the name
        // is open for typing.
        auto* editor = Entities()->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << "the new entity's name is open for typing";
        EXPECT_EQ(editor->text(), QStringLiteral("new entity"));
        // Escape closes the editor without a new name, so the entity keeps the one it was created
        // with.
        QTest::keyClick(editor, Qt::Key_Escape);
        // The closed editor is only scheduled for deletion. Flushing that now keeps the next round
        // from finding the old editor and taking it for the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Two presses give the same name twice: adding does not number names, unlike duplicating and
    // pasting.
    EXPECT_EQ(ListedNames(), before + QStringList({"new entity", "new entity"}));
    EXPECT_EQ(SceneNames(), ListedNames());
}

// Each edit is one step named after what it did; copies get fresh UUIDs, the first free name
// ("Crate (1)") and copies of the behaviours that drive them, and go where the clipboard is read.
TEST_F(HierarchyTest, DuplicateCopyCutAndPasteCopyEntitiesWithTheirBehavioursInOneStepEach)
{
    auto crate = std::make_shared<ZelvarEngine::GameEntity>("Crate");
    m_sceneManager->AddEntity(crate);
    auto rotator = std::make_shared<ZelvarEditor::Core::EntityRotator>();
    // The shared transform is what ties the behaviour to the entity, and so what a copy has to
    // replace with its own.
    rotator->SetTransform(crate->transform);
    rotator->SetSpeed(42.0f);
    m_sceneManager->GetCurrentScene()->behaviours.push_back(rotator);
    const QStringList before = ListedNames();
    const size_t behavioursBefore = m_sceneManager->GetCurrentScene()->behaviours.size();
    // Crate was added last, so its row is one less than the count and stays valid as long as
    // copies are appended after it.
    const int crateRow = before.size() - 1;
    ASSERT_TRUE(ActivateWindow(*m_panel));

    // Shortcuts reach the list only while it has the focus, so each press sets it again.
    const auto press = [&](QKeySequence keys)
    {
        Entities()->setFocus();
        QTest::keySequence(Entities(), keys);
    };
    const struct
    {
        const char* name;
        std::function<void()> edit;
        QStringList added;
        // The step's name differs by edit: duplicating names the source, pasting names the entity
        // that came out of it.
        QString undoText;
    } cases[] = {
        {"Ctrl+D", [&] { press(QKeySequence(Qt::CTRL | Qt::Key_D)); }, {"Crate (1)"}, "Duplicate Crate"},
        {"Ctrl+C, Ctrl+V",
         [&]
         {
             press(QKeySequence::Copy);
             press(QKeySequence::Paste);
         },
         {"Crate (1)"},
         "Paste Crate (1)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClickEntity(crateRow);
        c.edit();
        // A fatal check, because what follows reads the last entry as the copy.
        ASSERT_EQ(ListedNames(), before + c.added);
        EXPECT_EQ(m_undoStack->undoText(), c.undoText);
        const auto entries = m_sceneManager->GetEntityList();
        const auto& copy = entries.back();
        EXPECT_NE(copy.uuid, entries[static_cast<size_t>(crateRow)].uuid);
        EXPECT_EQ(PublishedSelections().back(),
                  "GameEntity:" + ZelvarEditor::Core::GuidGenerator::GUIDToString(copy.uuid))
            << "the copy is chosen";
        const auto& behaviours = m_sceneManager->GetCurrentScene()->behaviours;
        ASSERT_EQ(behaviours.size(), behavioursBefore + 1);
        const auto copiedRotator =
            std::dynamic_pointer_cast<ZelvarEditor::Core::EntityRotator>(behaviours.back());
        ASSERT_NE(copiedRotator, nullptr);
        // Three checks rule out a shallow copy: the behaviour is another object, it points at the
        // copy's transform, and it kept the speed of 42. A copy still holding the old transform
        // would turn the original.
        EXPECT_NE(copiedRotator, rotator);
        EXPECT_EQ(copiedRotator->GetTransform(), copy.entity->transform)
            << "the copy's behaviour drives the copy";
        EXPECT_EQ(copiedRotator->GetSpeed(), 42.0f);

        // A single undo must take out both the entity and its behaviour. It also restores the
        // starting scene, so that the next case gets Crate (1) again and not a higher number.
        m_undoStack->undo();
        EXPECT_EQ(ListedNames(), before);
        EXPECT_EQ(m_sceneManager->GetCurrentScene()->behaviours.size(), behavioursBefore);
    }

    // Cut takes the entity and its behaviour out in one step; pasting gives both back, and a
    // second paste the next free name.
    ClickEntity(crateRow);
    press(QKeySequence::Cut);
    EXPECT_EQ(m_undoStack->undoText(), QStringLiteral("Cut Crate"));
    // mid(0, crateRow) is the list without its last name, which is Crate.
    EXPECT_EQ(ListedNames(), before.mid(0, crateRow));
    EXPECT_EQ(m_sceneManager->GetCurrentScene()->behaviours.size(), behavioursBefore - 1);
    press(QKeySequence::Paste);
    press(QKeySequence::Paste);
    // The cut freed the name, so the first paste is Crate again; the second finds it taken and
    // becomes Crate (1).
    EXPECT_EQ(ListedNames(), before.mid(0, crateRow) + QStringList({"Crate", "Crate (1)"}));
    // With one behaviour at the start, the cut leaves none and the two pastes make two, which is
    // one more than before.
    EXPECT_EQ(m_sceneManager->GetCurrentScene()->behaviours.size(), behavioursBefore + 1);
}

// The entity list's menu holds the entity edits, enabled as they apply, and nothing else.
TEST_F(HierarchyTest, TheEntityMenuOffersTheEntityEdits)
{
    QApplication::clipboard()->clear();  // nothing to paste
    m_sceneManager->AddEntity(std::make_shared<ZelvarEngine::GameEntity>("Crate"));
    const int row = Entities()->model()->rowCount() - 1;
    // Emits the signal itself in place of a right click, with the row's centre as the position
    // from which the window finds the row.
    emit Entities()->customContextMenuRequested(
        Entities()->visualRect(Entities()->model()->index(row, 0)).center());
    auto* menu = m_panel->findChild<QMenu*>(QStringLiteral("entityMenu"));
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (const QAction* action : menu->actions())
    {
        if (!action->isSeparator())
        {
            // Marking disabled entries in the text lets one comparison check the order, the
            // wording and the enabled state together.
            texts << action->text() + (action->isEnabled() ? "" : " (off)");
        }
    }
    EXPECT_EQ(texts, QStringList({"Rename", "Frame", "Duplicate", "Copy", "Cut", "Paste (off)", "Delete"}));
    EXPECT_EQ(Entities()->currentIndex().row(), row) << "the row under the pointer is chosen";
    menu->close();
}

// The clipboard carries entities into another scene of the project.
TEST_F(HierarchyTest, EntitiesCopiedInOneScenePasteIntoAnother)
{
    m_sceneManager->AddEntity(std::make_shared<ZelvarEngine::GameEntity>("Crate"));
    ASSERT_TRUE(ActivateWindow(*m_panel));
    ClickEntity(Entities()->model()->rowCount() - 1);
    QTest::keySequence(Entities(), QKeySequence::Copy);
    // Creating the scene also makes it the current one, so Crate is no longer listed and only the
    // clipboard still carries it.
    ASSERT_TRUE(m_sceneManager->CreateScene("Other", "Assets/Other.zscene", true));
    // Taken after the switch, so it holds just the new scene's own entities.
    const QStringList before = ListedNames();

    Entities()->setFocus();
    QTest::keySequence(Entities(), QKeySequence::Paste);
    // The name is free in this scene, so the pasted entity keeps it without a number.
    EXPECT_EQ(ListedNames(), before + QStringList({"Crate"}));
    EXPECT_EQ(m_undoStack->undoText(), QStringLiteral("Paste Crate"));
}

// One thing is chosen at a time: an asset chosen in the browser takes the mark off the entity
// or the settings entry the hierarchy showed.
TEST_F(HierarchyTest, ChoosingAnAssetTakesTheMarkOffTheHierarchysEntries)
{
    m_sceneManager->AddEntity(std::make_shared<ZelvarEngine::GameEntity>("Crate"));
    const auto selection = m_engine->GetSelectionManager();
    const struct
    {
        const char* name;
        std::function<void()> choose;
    } cases[] = {
        {"an entity", [&] { ClickEntity(Entities()->model()->rowCount() - 1); }},
        {"a settings entry", [&] { ClickSetting(QStringLiteral("Lights")); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.choose();
        // Sets the selection on the manager directly, so the window can only learn of it by
        // following the manager.
        selection->SetSelectedObject("Assets/Materials/Red.zmat");
        // Qt keeps the current item and the selected items apart, and clearing one leaves the
        // other. Both are checked on both lists, since either would still show a mark.
        EXPECT_FALSE(Entities()->currentIndex().isValid());
        EXPECT_TRUE(Entities()->selectionModel()->selectedIndexes().isEmpty());
        EXPECT_EQ(Settings()->currentItem(), nullptr);
        EXPECT_TRUE(Settings()->selectedItems().isEmpty());
    }
}

TEST_F(HierarchyTest, RenamingInPlaceTrimsAndRefusesBlankNames)
{
    m_sceneManager->AddEntity(std::make_shared<ZelvarEngine::GameEntity>("Crate"));
    const int row = Entities()->model()->rowCount() - 1;
    // The cases run in order on one entity, so the stored name carries over: the two blank inputs
    // expect Barrel because the first case put it there.
    struct Case
    {
        QString typed;
        std::string stored;
        bool changesScene;
    };
    for (const Case& c : {Case{"  Barrel  ", "Barrel", true}, Case{"   ", "Barrel", false},
                          Case{"", "Barrel", false}, Case{"Box 2", "Box 2", true}})
    {
        // Saving clears the unsaved state, so the check at the end of the round reports only what
        // this round's typing did.
        ASSERT_TRUE(m_sceneManager->SaveCurrentScene());
        ClickEntity(row);
        QTest::keyClick(Entities(), Qt::Key_F2);
        auto* editor = Entities()->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << "F2 opens the in-place editor";
        // Replaces the whole text, so the old name does not mix with the typed one.
        editor->setText(c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits on a queued call and deletes its editor later.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(m_sceneManager->GetEntityList()[static_cast<size_t>(row)].entity->name, c.stored)
            << "typed \"" << c.typed.toStdString() << "\"";
        EXPECT_EQ(ListedNames()[row].toStdString(), c.stored);
        // A refused name must leave the scene unmodified, not merely store the old name again.
        EXPECT_EQ(m_sceneManager->HasUnsavedChanges(), c.changesScene)
            << "typed \"" << c.typed.toStdString() << "\"";
    }
}

TEST_F(HierarchyTest, SceneLabelFollowsTheFirstSaveOfTheDefaultScene)
{
    // The precondition: the scene has no file name yet, so the label shows the default text.
    ASSERT_EQ(SceneLabel(), QStringLiteral("Default Scene"));
    ASSERT_TRUE(m_sceneManager->SaveCurrentScene());
    // The save picks the path itself, and the label shows just its file name without folder or
    // extension.
    ASSERT_EQ(m_sceneManager->GetCurrentScenePath(), "Assets/Untitled_0.zscene");
    EXPECT_EQ(SceneLabel(), QStringLiteral("Untitled_0"));
}

TEST_F(HierarchyTest, TheRowUnderTheMouseIsFilled)
{
    // Two added entities make sure that rows 0 and 1 exist, whatever the scene starts with.
    m_sceneManager->AddEntity(std::make_shared<ZelvarEngine::GameEntity>("Crate"));
    m_sceneManager->AddEntity(std::make_shared<ZelvarEngine::GameEntity>("Lamp"));
    const QRect hovered = Entities()->visualRect(Entities()->model()->index(0, 0));
    const QRect other = Entities()->visualRect(Entities()->model()->index(1, 0));
    // Through the window system, as a real pointer moves: the view must get hover events for it.
    QWidget* window = m_panel->window();
    QTest::mouseMove(window->windowHandle(), Entities()->viewport()->mapTo(window, hovered.center()));
    // Hover events and repainting arrive through the event loop, so the picture is polled for up
    // to two seconds instead of being read once.
    EXPECT_TRUE(QTest::qWaitFor(
        [&]
        {
            const QImage shown = Entities()->viewport()->grab().toImage();
            // Samples near the row's right edge, away from the short name at its left, so that the
            // pixel shows the fill and not a letter.
            return shown.pixelColor(hovered.right() - 2, hovered.center().y()) == QColor(0x33, 0x66, 0xbb);
        },
        2000))
        << "the hovered row shows the hover fill";
    const QImage shown = Entities()->viewport()->grab().toImage();
    // The second row guards against a fill that covers the whole list, which the check above would
    // accept.
    EXPECT_NE(shown.pixelColor(other.right() - 2, other.center().y()), QColor(0x33, 0x66, 0xbb));
}

// Ctrl+click and Shift+click choose several entities; the edits then act on all of them, each as
// one step, and a choice made elsewhere marks every chosen row.
TEST_F(HierarchyTest, SeveralEntitiesAreChosenTogetherAndEditedInOneStep)
{
    for (const char* name : {"A", "B", "C", "D"})
    {
        m_sceneManager->AddEntity(std::make_shared<ZelvarEngine::GameEntity>(name));
    }
    const QStringList before = SceneNames();
    // The four are added one after another, so B, C and D are at a + 1 to a + 3. Positions in the
    // scene list serve as row numbers because both use the same order.
    const int a = static_cast<int>(before.indexOf("A"));
    ASSERT_TRUE(ActivateWindow(*m_panel));
    const struct
    {
        const char* name;
        std::function<void()> choose;
        // In the order of choosing, so the last name is the expected primary one.
        QStringList chosen;
    } cases[] = {
        {"Ctrl+click",
         [&]
         {
             // Clicking C and then adding A makes A the primary although it stands higher in the
             // list.
             ClickEntity(a + 2);
             ClickEntity(a, Qt::ControlModifier);
         },
         {"C", "A"}},
        {"Ctrl+click again lets go",
         [&]
         {
             // A, then B and C are added, then B is clicked again and dropped. This leaves A and
             // C, with C still primary.
             ClickEntity(a);
             ClickEntity(a + 1, Qt::ControlModifier);
             ClickEntity(a + 2, Qt::ControlModifier);
             ClickEntity(a + 1, Qt::ControlModifier);
         },
         {"A", "C"}},
        {"Shift+click", [&] { ClickEntity(a + 1), ClickEntity(a + 3, Qt::ShiftModifier); }, {"B", "C", "D"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case begins with a plain click, which drops what the previous case had chosen.
        c.choose();
        // Only the number and the primary are compared here. The full set is checked through the
        // marked rows, so the order of the others stays free.
        EXPECT_EQ(ChosenNames().size(), c.chosen.size());
        EXPECT_EQ(ChosenNames().back(), c.chosen.back()) << "the last one chosen is the primary";
        QStringList sorted = c.chosen;
        // Alphabetical order equals row order for A to D, which is what MarkedNames returns.
        sorted.sort();
        EXPECT_EQ(MarkedNames(), sorted);
    }

    // B, C and D are chosen: Duplicate copies all three and chooses the copies.
    Entities()->setFocus();
    QTest::keySequence(Entities(), QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_EQ(m_undoStack->undoText(), "Duplicate 3 entities");
    EXPECT_EQ(SceneNames(), before + QStringList({"B (1)", "C (1)", "D (1)"}));
    EXPECT_EQ(MarkedNames(), QStringList({"B (1)", "C (1)", "D (1)"}));
    // The first copy becomes the primary, although D was the primary among the originals.
    EXPECT_EQ(ChosenNames().back(), "B (1)");

    // Delete asks once for all of them and takes them out in one step.
    QString question;
    // Set up before the key press, which blocks until the dialog is answered.
    WhenModal<QMessageBox>(
        [&](QMessageBox* box)
        {
            question = box->text();
            box->button(QMessageBox::Yes)->click();
        });
    QTest::keyClick(Entities(), Qt::Key_Delete);
    EXPECT_EQ(question, "Are you sure you want to delete 3 entities?");
    // Only the copies are gone: Duplicate moved the choice to them, so the originals were not part
    // of the delete.
    EXPECT_EQ(SceneNames(), before);
    EXPECT_EQ(m_undoStack->undoText(), "Delete 3 entities");
    EXPECT_TRUE(ChosenNames().isEmpty());
    m_undoStack->undo();
    // One undo brings all three back in their old order.
    EXPECT_EQ(SceneNames(), before + QStringList({"B (1)", "C (1)", "D (1)"}));

    // A choice made elsewhere (the scene view) marks every chosen row.
    const auto entries = m_sceneManager->GetEntityList();
    // The last entry given is the primary, so the list's current row becomes D while A is only
    // marked.
    m_engine->GetSelectionManager()->SetSelectedObjects(
        {ZelvarEditor::Core::Selection::OfEntity(entries[static_cast<size_t>(a)].uuid),
         ZelvarEditor::Core::Selection::OfEntity(entries[static_cast<size_t>(a + 3)].uuid)});
    EXPECT_EQ(MarkedNames(), QStringList({"A", "D"}));
    EXPECT_EQ(Entities()->currentIndex().data().toString(), "D");
}

// The question may be turned off: the delete is one undo step.
TEST_F(HierarchyTest, DontAskAgainDeletesWithoutTheQuestionFromThenOn)
{
    for (const char* name : {"Crate", "Barrel"})
    {
        m_sceneManager->AddEntity(std::make_shared<ZelvarEngine::GameEntity>(name));
    }
    ASSERT_TRUE(ActivateWindow(*m_panel));
    WhenModal<QMessageBox>(
        [](QMessageBox* box)
        {
            // The box must be ticked before Yes is pressed, since that press closes the dialog.
            box->checkBox()->setChecked(true);
            box->button(QMessageBox::Yes)->click();
        });
    // Barrel was added last, so the last row is Barrel now and Crate after it is gone.
    ClickEntity(Entities()->model()->rowCount() - 1);
    QTest::keyClick(Entities(), Qt::Key_Delete);
    ASSERT_FALSE(SceneNames().contains("Barrel"));

    // A question that should not come would block the key press for good. This answers it with No,
    // so Crate would stay and the check below would fail instead of hanging.
    const auto stray =
        WhenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
    ASSERT_TRUE(ActivateWindow(*m_panel));
    ClickEntity(Entities()->model()->rowCount() - 1);
    QTest::keyClick(Entities(), Qt::Key_Delete);
    EXPECT_FALSE(SceneNames().contains("Crate")) << "deleted without a question";
    EXPECT_EQ(m_undoStack->undoText(), "Delete Crate");
    // Its dialog never appeared, so it is removed by hand and cannot answer a box that a later
    // test opens.
    delete stray;
}

TEST_F(HierarchyTest, DeleteAsksFirstAndClearsTheSelection)
{
    m_sceneManager->AddEntity(std::make_shared<ZelvarEngine::GameEntity>("Crate"));
    const int row = Entities()->model()->rowCount() - 1;
    const QStringList withCrate = SceneNames();

    int renderRequests = 0;
    // Registered before the click, so the zero below also covers choosing an entity: neither that
    // nor a refused delete asks for a redraw.
    const uint64_t renderCallback = m_sceneManager->RegisterRequestRenderCallback([&] { ++renderRequests; });

    ClickEntity(row);
    const size_t published = PublishedSelections().size();
    DeleteCurrentEntityAnswering(QMessageBox::No);
    EXPECT_EQ(SceneNames(), withCrate);
    // Comparing the count shows that a refused delete publishes nothing at all, not even the same
    // selection again.
    EXPECT_EQ(PublishedSelections().size(), published);
    EXPECT_EQ(renderRequests, 0);

    DeleteCurrentEntityAnswering(QMessageBox::Yes);
    EXPECT_FALSE(SceneNames().contains("Crate"));
    // The row has to go together with the entity.
    EXPECT_EQ(ListedNames(), SceneNames());
    EXPECT_EQ(PublishedSelections().back(), "");
    EXPECT_EQ(renderRequests, 1) << "the scene view draws the scene without the entity";
    // The callback holds a reference to the local counter, so it must be unregistered before this
    // function returns.
    m_sceneManager->UnregisterRequestRenderCallback(renderCallback);
}

TEST_F(HierarchyTest, SceneLabelAndSelectionFollowSceneLoads)
{
    EXPECT_EQ(SceneLabel(), QStringLiteral("Default Scene"));
    const std::string path = CreateSceneFile("Level1");
    // Added after the level file was made, so this entity belongs to the default scene and not to
    // Level1.
    m_sceneManager->AddEntity(std::make_shared<ZelvarEngine::GameEntity>("Crate"));
    ClickEntity(Entities()->model()->rowCount() - 1);
    ASSERT_TRUE(PublishedSelections().back().starts_with("GameEntity:"));

    ASSERT_TRUE(m_sceneManager->LoadScene(path));
    EXPECT_EQ(SceneLabel(), QStringLiteral("Level1"));
    EXPECT_EQ(ListedNames(), SceneNames());
    // The chosen entity belonged to the scene that is gone.
    EXPECT_EQ(PublishedSelections().back(), "");
    EXPECT_FALSE(Entities()->currentIndex().isValid());

    // An asset chosen in the browser is not the scene's and stays chosen.
    m_engine->GetSelectionManager()->SetSelectedObject("Assets/Textures/wood.png");
    ASSERT_TRUE(m_sceneManager->LoadScene(std::string()));
    EXPECT_EQ(SceneLabel(), QStringLiteral("Default Scene"));
    EXPECT_EQ(PublishedSelections().back(), "Assets/Textures/wood.png");
}

// A large scene: the list follows a selection made elsewhere to its row, and a rename, a delete
// and their undos signal only the rows they touch, never a reset of the whole list.
TEST_F(HierarchyTest, TenThousandEntitiesAreFollowedRenamedAndDeletedRowByRow)
{
    constexpr int kCount = 10000;
    auto& sceneEntities = m_sceneManager->GetCurrentScene()->entities;
    // Fills the scene's own vector without telling the manager, which spares a notification for
    // each of the 9999 entities. The list knows nothing of them yet.
    for (int i = 0; i < kCount - 1; ++i)
    {
        sceneEntities.push_back(std::make_shared<ZelvarEngine::GameEntity>("Entity " + std::to_string(i)));
    }
    // The last entity goes through the manager, whose notification makes the list take in the
    // whole scene. It must come after the loop, or the list would miss the direct additions.
    m_sceneManager->AddEntity(
        std::make_shared<ZelvarEngine::GameEntity>("Entity " + std::to_string(kCount - 1)));
    QAbstractItemModel* model = Entities()->model();
    ASSERT_EQ(ListedNames(), SceneNames());
    // Row of Entity 0. If the scene began with one entity, the count is 10001 and this is 1.
    const int first = model->rowCount() - kCount;
    // A copy of the list as it is now. It keeps the original row numbers even after the delete
    // below, so selectionOf takes rows counted before the delete.
    const auto entries = m_sceneManager->GetEntityList();
    const auto selectionOf = [&](int row)
    {
        return "GameEntity:" +
               ZelvarEditor::Core::GuidGenerator::GUIDToString(entries[static_cast<size_t>(row)].uuid);
    };
    // The spies start after the scene is filled, so they count only the edits that follow.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
    QSignalSpy removals(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy insertions(model, &QAbstractItemModel::rowsInserted);

    // Chosen in the scene view: the list's current row follows, and a click on another row publishes it.
    const int chosen = first + 7654;
    m_engine->GetSelectionManager()->SetSelectedObject(selectionOf(chosen));
    EXPECT_EQ(Entities()->currentIndex().row(), chosen);
    // At this size most rows are out of view, and a click needs the row's rectangle to be visible.
    Entities()->scrollTo(model->index(chosen + 3, 0));
    ClickEntity(chosen + 3);
    EXPECT_EQ(PublishedSelections().back(), selectionOf(chosen + 3));

    // A rename and its undo each signal the one row.
    ASSERT_TRUE(model->setData(model->index(chosen, 0), QStringLiteral("Renamed"), Qt::EditRole));
    EXPECT_EQ(entries[static_cast<size_t>(chosen)].entity->name, "Renamed");
    EXPECT_EQ(model->index(chosen, 0).data().toString(), QStringLiteral("Renamed"));
    m_undoStack->undo();
    EXPECT_EQ(model->index(chosen, 0).data().toString(), QStringLiteral("Entity 7654"));
    // One signal for the rename and one for its undo. A further one would mean that other rows are
    // refreshed as well.
    ASSERT_EQ(changes.size(), 2);
    for (const QList<QVariant>& change : changes)
    {
        // The arguments are the first and last changed index, so equal rows mean a range of
        // exactly one.
        EXPECT_EQ(change[0].toModelIndex().row(), chosen);
        EXPECT_EQ(change[1].toModelIndex().row(), chosen);
    }

    // A delete and its undo remove and put back the one row; rows after it keep following.
    const int deleted = first + 100;
    // push runs the command at once and the stack takes ownership of it.
    m_undoStack->push(new ZelvarEditor::GUI::QT::DeleteEntityCommand(
        *m_undoStack, entries[static_cast<size_t>(deleted)].uuid));
    EXPECT_EQ(model->rowCount(), first + kCount - 1);
    m_engine->GetSelectionManager()->SetSelectedObject(selectionOf(chosen));
    EXPECT_EQ(Entities()->currentIndex().row(), chosen - 1);
    m_undoStack->undo();
    EXPECT_EQ(ListedNames(), SceneNames());
    ASSERT_EQ(std::tuple(removals.size(), insertions.size()), std::tuple(1, 1));
    // Argument 0 is the parent index; 1 and 2 are the first and last row.
    EXPECT_EQ(removals[0][1].toInt(), deleted);
    EXPECT_EQ(std::tuple(insertions[0][1].toInt(), insertions[0][2].toInt()), std::tuple(deleted, deleted));
    // The undo puts a row back above the chosen one, and the current row moves down with its
    // entity without a new selection.
    EXPECT_EQ(Entities()->currentIndex().row(), chosen);
    EXPECT_EQ(resets.size(), 0);
}

TEST(GameEntityModelWithoutManager, IsEmpty)
{
    ZelvarEditor::GUI::QT::SceneUndoStack undoStack;
    // The model accepts a null manager and acts as an empty list, refusing edits instead of
    // failing.
    GameEntityModel model(nullptr, undoStack);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("name"), Qt::EditRole));
    // The two custom roles sit directly above Qt::UserRole, which is 256. Anything that addresses
    // a role by number or name depends on these pairs.
    EXPECT_EQ(model.roleNames(), (QHash<int, QByteArray>{{257, "name"}, {258, "uuid"}}));
}

// The filter field keeps only the rows whose name holds its text, in any case, also for
// entities added or renamed while it filters.
TEST_F(HierarchyTest, TheFilterFieldShowsOnlyEntitiesWhoseNameHoldsItsText)
{
    for (const char* name : {"Crate", "Barrel", "Big CRATE"})
    {
        m_sceneManager->AddEntity(std::make_shared<ZelvarEngine::GameEntity>(name));
    }
    auto* field = m_panel->findChild<QLineEdit*>(QStringLiteral("entityFilterField"));
    ASSERT_NE(field, nullptr);
    const auto shownNames = [&]
    {
        QStringList names;
        for (int row = 0; row < Entities()->model()->rowCount(); ++row)
        {
            // The filter hides rows in the view and leaves the model whole, so row numbers still
            // match positions in the scene.
            if (!Entities()->isRowHidden(row))
            {
                names << Entities()->model()->index(row, 0).data().toString();
            }
        }
        return names;
    };
    ASSERT_TRUE(ActivateWindow(*m_panel));
    Entities()->setFocus();
    QTest::keySequence(Entities(), QKeySequence::Find);
    EXPECT_TRUE(field->hasFocus()) << "Ctrl+F goes to the filter";
    // The leading space is typed on purpose: Crate contains no space, so it can match only if the
    // text is trimmed, and Big CRATE only if case is ignored.
    QTest::keyClicks(field, QStringLiteral(" crate"));
    EXPECT_EQ(shownNames(), QStringList({"Crate", "Big CRATE"}));

    m_sceneManager->AddEntity(std::make_shared<ZelvarEngine::GameEntity>("Crates"));
    m_sceneManager->AddEntity(std::make_shared<ZelvarEngine::GameEntity>("Lamp"));
    // Barrel is hidden at this point, but its row can still be reached through the model.
    const QModelIndex barrel =
        Entities()->model()->index(static_cast<int>(SceneNames().indexOf("Barrel")), 0);
    ASSERT_TRUE(Entities()->model()->setData(barrel, QStringLiteral("Crate Stack"), Qt::EditRole));
    // The renamed row appears at its old place between the others, Crates joins at the end, and
    // Lamp stays hidden.
    EXPECT_EQ(shownNames(), QStringList({"Crate", "Crate Stack", "Big CRATE", "Crates"}));

    field->clear();
    // Clearing the field must bring back every row, including Lamp, which was added while the
    // filter was on and has not been shown before.
    EXPECT_EQ(shownNames(), SceneNames());
}
