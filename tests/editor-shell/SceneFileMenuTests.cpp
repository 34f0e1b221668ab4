// The main window's File menu on a temporary project: opening scenes through the file dialog,
// the recent scenes, quitting through the changed-scene question, the menus' mnemonics, and new
// scenes starting in and shown by the asset browser.
#include "AssetBrowserWindow.h"
#include "EditorCoreFixture.h"
#include "EditorPreferences.h"
#include "ModalWindows.h"
#include "WindowFocus.h"
#include "ZelvarEditorWindow.h"

#include <ZelvarEditor/EngineSceneManager.h>

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

using ZelvarEditor::GUI::QT::AssetBrowserWindow;
using ZelvarEditor::GUI::QT::EditorPreferences;
using ZelvarEditor::GUI::QT::ZelvarEditorWindow;

namespace
{
// Each test gets a real main window on a temporary project whose current scene is
// Assets/Start.zscene. The tests trigger actions by object name and leave the dialogs to
// WhenModal. The answer must be armed before the trigger: trigger() returns only once the dialog
// has closed, and the poll runs in the dialog's own event loop. Results are then read from the
// scene manager, the preferences and the widgets.
class SceneFileMenuTest : public EditorCoreFixture
{
protected:
    void SetUp() override
    {
        // Scenes() goes through the base fixture's m_engine, so the base comes first, and TearDown
        // runs in reverse. If an ASSERT fails here, GoogleTest skips the test body but still runs
        // TearDown, where resetting a null m_window does nothing.
        EditorCoreFixture::SetUp();
        ASSERT_TRUE(Scenes()->LoadScene(CreateSceneFile("Start")));
        m_window = std::make_unique<ZelvarEditorWindow>();
    }

    void TearDown() override
    {
        m_window.reset();
        EditorCoreFixture::TearDown();
    }

    std::shared_ptr<ZelvarEditor::Core::EngineSceneManager> Scenes() { return m_engine->GetSceneManager(); }
    QAction* Action(const char* name) { return m_window->findChild<QAction*>(QString::fromLatin1(name)); }
    QMenu* RecentScenes() { return m_window->findChild<QMenu*>(QStringLiteral("recentScenesMenu")); }

    // Chooses `file` in the "Open Scene" dialog; returns the folder the dialog opened in and the
    // text of the message box that follows, if one does.
    std::pair<QString, QString> OpenThroughDialog(const std::filesystem::path& file)
    {
        QString folder;
        QString message;
        // Turns null when its timer is deleted, so the delete below is right both for a poll that
        // removed itself and for one still waiting for a box.
        QPointer<QTimer> messagePoll;
        WhenModal<QFileDialog>(
            [&folder, &message, &messagePoll, file](QFileDialog* dialog)
            {
                // Read first, because selecting a file by its absolute path can move the dialog to
                // that file's folder. The poll for the box has to start in here as well: the box
                // comes and goes before trigger() returns.
                folder = dialog->directory().absolutePath();
                messagePoll = WhenModal<QMessageBox>(
                    [&message](QMessageBox* box)
                    {
                        message = box->text();
                        box->accept();
                    });
                dialog->selectFile(QString::fromStdString(file.string()));
                // accept() is protected in QFileDialog but public in QDialog; it is virtual, so
                // the file dialog's own version still runs.
                static_cast<QDialog*>(dialog)->accept();
            });
        Action("openSceneMenuItem")->trigger();
        // A scene that opens shows no box.
        delete messagePoll;
        return {folder, message};
    }

    std::unique_ptr<ZelvarEditorWindow> m_window;
};
}  // namespace

TEST_F(SceneFileMenuTest, OpenSceneStartsInAssetsAndOpensOnlyScenesInsideIt)
{
    CreateSceneFile("Level");
    // A copy of a scene that does open, so the refusal can only be about where the file lies.
    std::filesystem::copy_file(ProjectPath() / "Assets/Level.zscene", ProjectPath() / "Outside.zscene");

    const auto [folder, refusal] = OpenThroughDialog(ProjectPath() / "Outside.zscene");
    EXPECT_EQ(std::filesystem::path(folder.toStdString()),
              std::filesystem::canonical(ProjectPath() / "Assets"));
    EXPECT_TRUE(refusal.contains(QStringLiteral("not inside the project's Assets folder")))
        << refusal.toStdString();
    EXPECT_EQ(Scenes()->GetCurrentScenePath(), "Assets/Start.zscene");

    const auto [unused, message] = OpenThroughDialog(ProjectPath() / "Assets/Level.zscene");
    EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    EXPECT_EQ(Scenes()->GetCurrentScenePath(), "Assets/Level.zscene");
}

TEST_F(SceneFileMenuTest, OpenSceneAsksAboutUnsavedChangesFirst)
{
    CreateSceneFile("Level");
    // The mark is what brings up the question. Cancel must keep both the scene and its mark,
    // although a file has already been chosen by then.
    Scenes()->MarkSceneChanged();
    QString question;
    WhenModal<QFileDialog>(
        [&question](QFileDialog* dialog)
        {
            WhenModal<QMessageBox>(
                [&question](QMessageBox* box)
                {
                    question = box->text();
                    box->button(QMessageBox::Cancel)->click();
                });
            dialog->selectFile(QStringLiteral("Level.zscene"));
            static_cast<QDialog*>(dialog)->accept();
        });
    Action("openSceneMenuItem")->trigger();
    EXPECT_EQ(question, QStringLiteral("Save changes to Start?"));
    EXPECT_EQ(Scenes()->GetCurrentScenePath(), "Assets/Start.zscene");
    EXPECT_TRUE(Scenes()->HasUnsavedChanges());
}

TEST_F(SceneFileMenuTest, RecentScenesListTheLatestFirstAndOpenThem)
{
    // SetUp loaded Start, so the list goes from [Start] to [Level, Start]. Loading Start again
    // moves it to the front instead of listing it twice: [Start, Level].
    ASSERT_TRUE(Scenes()->LoadScene(CreateSceneFile("Level")));
    ASSERT_TRUE(Scenes()->LoadScene("Assets/Start.zscene"));
    const QStringList expected{QStringLiteral("Assets/Start.zscene"), QStringLiteral("Assets/Level.zscene")};
    EXPECT_EQ(EditorPreferences::ReadRecentScenes(ProjectPath().string()), expected) << "kept in the project";

    QStringList items;
    for (QAction* item : RecentScenes()->actions())
    {
        items << item->text();
    }
    EXPECT_EQ(items, expected);
    RecentScenes()->actions().at(1)->trigger();
    EXPECT_EQ(Scenes()->GetCurrentScenePath(), "Assets/Level.zscene");
    QTest::qWait(0);  // the old items go once the event loop runs
    EXPECT_EQ(RecentScenes()->actions().first()->text(), QStringLiteral("Assets/Level.zscene"));
}

TEST_F(SceneFileMenuTest, TheRecentScenesKeepTheLatestTen)
{
    // Level0 to Level11 follow the Start scene from SetUp. With room for ten, Start, Level0 and
    // Level1 drop out and Level2 is the oldest left, so the names expected below hold only for a
    // count of 10.
    for (int n = 0; n < EditorPreferences::kRecentSceneCount + 2; ++n)
    {
        ASSERT_TRUE(Scenes()->LoadScene(CreateSceneFile("Level" + std::to_string(n))));
    }
    const QStringList recent = EditorPreferences::ReadRecentScenes(ProjectPath().string());
    ASSERT_EQ(recent.size(), EditorPreferences::kRecentSceneCount);
    EXPECT_EQ(recent.first(), QStringLiteral("Assets/Level11.zscene"));
    EXPECT_EQ(recent.last(), QStringLiteral("Assets/Level2.zscene"));
}

TEST_F(SceneFileMenuTest, CtrlQQuitsThroughTheChangedSceneQuestion)
{
    EXPECT_EQ(Action("closeMenuItem")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    // A window shortcut fires only in the active window, so the key below depends on this.
    ASSERT_TRUE(ActivateWindow(*m_window));
    Scenes()->MarkSceneChanged();
    QString question;
    WhenModal<QMessageBox>(
        [&question](QMessageBox* box)
        {
            question = box->text();
            box->button(QMessageBox::Cancel)->click();
        });
    QTest::keyClick(m_window.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(question, QStringLiteral("Save changes to Start?"));
    EXPECT_TRUE(m_window->isVisible()) << "\"Cancel\" keeps the editor";
}

TEST_F(SceneFileMenuTest, EveryMenuItemHasItsOwnMnemonic)
{
    const auto mnemonic = [](const QString& text)
    {
        // Gives the character after the first '&' in lower case, so "E&xit" gives 'x'. Without an
        // '&', or with one at the very end, the result is a null QChar.
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        return at < 0 || at + 1 >= text.size() ? QChar() : text.at(at + 1).toLower();
    };
    const auto expectOwnMnemonics = [&mnemonic](const QList<QAction*>& actions, const QString& where)
    {
        // A new set for each call: two menus may share a letter, two items of one menu may not, as
        // insert() then reports false.
        std::set<QChar> taken;
        for (QAction* action : actions)
        {
            if (action->isSeparator())
            {
                continue;
            }
            const QChar key = mnemonic(action->text());
            EXPECT_FALSE(key.isNull()) << (where + QStringLiteral(": ") + action->text()).toStdString();
            EXPECT_TRUE(taken.insert(key).second)
                << (where + QStringLiteral(": ") + action->text()).toStdString();
        }
    };
    QMenuBar* bar = m_window->menuBar();
    expectOwnMnemonics(bar->actions(), QStringLiteral("menu bar"));
    // The search is recursive, so submenus are checked too. The recent scenes are left out because
    // their texts are scene paths.
    for (QMenu* menu : bar->findChildren<QMenu*>())
    {
        if (menu != RecentScenes())
        {
            expectOwnMnemonics(menu->actions(), menu->title());
        }
    }
}

// Create Scene and Save As start in the folder the browser shows, and the browser shows the new
// scene file highlighted afterwards.
TEST_F(SceneFileMenuTest, CreateSceneAndSaveAsStartInTheBrowsersFolderAndHighlightTheNewFile)
{
    struct Case
    {
        const char* action;
        const char* name;
    };
    const std::filesystem::path levels = ProjectPath() / "Assets" / "Levels";
    std::filesystem::create_directories(levels);
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    auto* browser = m_window->findChild<AssetBrowserWindow*>();
    auto* grid = browser->findChild<QListView*>(QStringLiteral("contentListView"));
    for (const Case& c : {Case{"createSceneMenuItem", "Castle"}, Case{"saveAsMenuItem", "Keep"}})
    {
        SCOPED_TRACE(c.action);
        browser->ShowFolder(QString::fromStdString(levels.string()));
        QString shownPath;
        WhenModal<QDialog>(
            [&](QDialog* dialog)
            {
                // Read before the name is typed, so this is the path the dialog proposes. It is
                // NewScene_0 in both rounds, since the first round saves its scene as Castle and
                // leaves that name free.
                shownPath = dialog->findChild<QLabel*>(QStringLiteral("pathLabel"))->text();
                dialog->findChild<QLineEdit*>(QStringLiteral("inputText"))
                    ->setText(QString::fromLatin1(c.name));
                dialog->findChild<QPushButton*>(QStringLiteral("createButton"))->click();
            });
        Action(c.action)->trigger();
        const std::filesystem::path file = levels / (std::string(c.name) + ".zscene");
        EXPECT_EQ(shownPath, QString::fromStdString((levels / "NewScene_0.zscene").string()));
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(browser->CurrentFolder(), QString::fromStdString(levels.string()));
        // The browser's list may catch up with the new file only while events run, so the check is
        // repeated until it holds or the wait times out.
        EXPECT_TRUE(QTest::qWaitFor(
            [&]
            {
                const QModelIndex current = grid->currentIndex();
                return current.isValid() &&
                       current.data().toString() == QString::fromLatin1(c.name) + ".zscene" &&
                       grid->selectionModel()->isSelected(current);
            }));
    }
}
