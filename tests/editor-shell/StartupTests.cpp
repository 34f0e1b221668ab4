// The program's main sequence end to end: launcher, core start-up, main window, and the
// per-project preferences file read at start and written on quit.
#include "DockLayout.h"
#include "EditorMainSequence.h"
#include "EditorPreferences.h"
#include "ModalWindows.h"
#include "ZelvarEditorWindow.h"
#include "ZelvarStartWindow.h"

#include <ZelvarEditor/EngineApplication.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <functional>

using ZelvarEditor::GUI::QT::EditorPreferences;
using ZelvarEditor::GUI::QT::kDockStateKey;
using ZelvarEditor::GUI::QT::RunEditor;
using ZelvarEditor::GUI::QT::ZelvarEditorWindow;
using ZelvarEditor::GUI::QT::ZelvarStartWindow;

namespace
{
// Sets up the click without performing it, so call this before RunEditor, which returns when the
// editor has ended. The lambda keeps the pointer itself, so the name must outlive the callback;
// the callers pass string literals. The name has to match an existing push button of the launcher,
// because the result of findChild is used without a null check.
void ClickLauncherButton(const char* name)
{
    WhenShown<ZelvarStartWindow>([name](ZelvarStartWindow& launcher)
                                 { launcher.findChild<QPushButton*>(QString::fromLatin1(name))->click(); });
}

// Gives each test its own empty project with an Assets directory and points ZELVAR_PROJECT at it,
// so a preferences file from one test is not seen by the next.
class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no editor is started on
        // a directory that could not be created.
        ASSERT_TRUE(m_project.isValid());
        std::filesystem::create_directories(ProjectPath() / "Assets");
        qputenv("ZELVAR_PROJECT", m_project.path().toLocal8Bit());
    }

    // The variable belongs to the whole process and would otherwise still name a deleted directory
    // when later tests run.
    void TearDown() override { qunsetenv("ZELVAR_PROJECT"); }

    std::filesystem::path ProjectPath() const { return m_project.path().toStdString(); }
    std::filesystem::path PreferencesFile() const
    {
        return EditorPreferences::FilePath(ProjectPath()).toStdString();
    }

    // Uses a short-lived scene manager of its own, so scene files can exist before the editor core
    // starts. For "Level1" the file is Assets/Level1.zscene. The assertion returns from this
    // helper but does not stop the calling test.
    void CreateSceneFile(const std::string& name)
    {
        ZelvarEditor::Core::EngineSceneManager scenes(ProjectPath(), nullptr);
        ASSERT_TRUE(scenes.CreateScene(name, "Assets/" + name + ".zscene", false));
    }

    // Starts the editor, lets `whileRunning` act on the main window, then quits by "Close".
    int RunEditorWith(const std::function<void(ZelvarEditorWindow&)>& whileRunning)
    {
        // Both callbacks are set up before RunEditor, since control comes back here after the
        // editor has quit. The launcher is answered first, and opening the project then leads to
        // the main window.
        ClickLauncherButton("openButton");
        WhenShown<ZelvarEditorWindow>(
            [whileRunning](ZelvarEditorWindow& window)
            {
                // Runs before the close action, while the scene manager and the window still
                // exist. Callers may capture their locals by reference, as RunEditor returns
                // before those go out of scope.
                whileRunning(window);
                window.findChild<QAction*>(QStringLiteral("closeMenuItem"))->trigger();
            });
        return RunEditor(*qApp);
    }

    // Removes the directory when the fixture is destroyed; GoogleTest builds a new fixture for
    // each test.
    QTemporaryDir m_project;
};
}  // namespace

TEST_F(StartupTest, DismissingTheLauncherEndsWithoutStartingTheCore)
{
    // Comparing with the earlier value instead of null keeps the test independent of what ran
    // before it in the same process.
    const ZelvarEditor::Core::EngineApplication* before =
        ZelvarEditor::Core::EngineApplication::m_appInstance;
    ClickLauncherButton("closeButton");
    EXPECT_EQ(RunEditor(*qApp), 0);
    EXPECT_EQ(ZelvarEditor::Core::EngineApplication::m_appInstance, before);
    EXPECT_FALSE(std::filesystem::exists(PreferencesFile()));
}

TEST_F(StartupTest, ReopensTheRememberedSceneAndRemembersTheOneOpenAtQuit)
{
    CreateSceneFile("Level1");
    CreateSceneFile("Level2");
    // Written before the start, so that the editor finds Level1 as the scene to reopen.
    EditorPreferences::WriteLastOpenedScene(ProjectPath().string(), "Assets/Level1.zscene");

    QString title;
    std::string openedAtStart;
    // These settings belong to the user, not to the temporary project, and outlive a test run. A
    // key left from an earlier run would satisfy the last check even if this run stored nothing.
    QSettings(QStringLiteral("ZelvarEngine"), QStringLiteral("ZelvarEditor"))
        .remove(QString::fromLatin1(kDockStateKey));
    const int exitCode = RunEditorWith(
        [&](ZelvarEditorWindow& window)
        {
            // The title and the scene path are copied out while the editor runs and compared after
            // it has quit.
            title = window.windowTitle();
            EXPECT_TRUE(window.isMaximized() || window.windowState().testFlag(Qt::WindowMaximized));
            const auto sceneManager = ZelvarEditor::Core::GetSceneManager();
            openedAtStart = sceneManager->GetCurrentScenePath();
            // Switching scenes makes the value read at start differ from the one written on quit;
            // with Level1 still open, a preferences file that was not rewritten would look
            // correct.
            EXPECT_TRUE(sceneManager->LoadScene("Assets/Level2.zscene"));
        });

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(title, QStringLiteral("Zelvar Editor --- Vulkan"));
    EXPECT_EQ(openedAtStart, "Assets/Level1.zscene");
    EXPECT_EQ(EditorPreferences::ReadLastOpenedScene(ProjectPath().string()), "Assets/Level2.zscene");
    // Quitting by "Close" closes the main window, which stores its dock layout.
    EXPECT_TRUE(QSettings(QStringLiteral("ZelvarEngine"), QStringLiteral("ZelvarEditor"))
                    .contains(QString::fromLatin1(kDockStateKey)));
}

TEST_F(StartupTest, AProjectWithoutPreferencesStartsOnTheDefaultScene)
{
    ASSERT_FALSE(std::filesystem::exists(PreferencesFile()));
    EXPECT_EQ(EditorPreferences::ReadLastOpenedScene(ProjectPath().string()), "");

    // The placeholder tells an empty scene path apart from a callback that did not run.
    std::string openedAtStart = "not read";
    EXPECT_EQ(
        RunEditorWith([&](ZelvarEditorWindow&)
                      { openedAtStart = ZelvarEditor::Core::GetSceneManager()->GetCurrentScenePath(); }),
        0);
    EXPECT_EQ(openedAtStart, "");
    // The file is created on the first quit.
    EXPECT_TRUE(std::filesystem::exists(PreferencesFile()));
    // The default scene has no path, so the written file still reads back as an empty string, the
    // same as a missing file does above.
    EXPECT_EQ(EditorPreferences::ReadLastOpenedScene(ProjectPath().string()), "");
}

TEST_F(StartupTest, TheLauncherOpensTheProjectInItsFieldAndRemembersIt)
{
    QTemporaryDir other;
    std::filesystem::create_directories(std::filesystem::path(other.path().toStdString()) / "Assets");
    // Resolves symbolic links, so the text typed into the field and the path reported later are
    // compared in one spelling. The directory has to exist by now, as canonical throws for a
    // missing path.
    const QString otherPath =
        QString::fromStdString(std::filesystem::canonical(other.path().toStdString()).string());
    // RunEditorWith is not used here because it clicks "openButton" without changing the field,
    // which has to be edited before the click.
    WhenShown<ZelvarStartWindow>(
        [&otherPath](ZelvarStartWindow& launcher)
        {
            launcher.findChild<QComboBox*>(QStringLiteral("projectBox"))->setEditText(otherPath);
            launcher.findChild<QPushButton*>(QStringLiteral("openButton"))->click();
        });
    std::string opened;
    WhenShown<ZelvarEditorWindow>(
        [&opened](ZelvarEditorWindow& window)
        {
            opened = ZelvarEditor::Core::GetProjectPath();
            window.findChild<QAction*>(QStringLiteral("closeMenuItem"))->trigger();
        });
    EXPECT_EQ(RunEditor(*qApp), 0);
    EXPECT_EQ(opened, otherPath.toStdString()) << "the field wins over $ZELVAR_PROJECT";
    // The list is kept in the user's settings and can hold projects from earlier runs, so the test
    // looks at the first entry and not at the length.
    const QStringList recent = QSettings(QStringLiteral("ZelvarEngine"), QStringLiteral("ZelvarEditor"))
                                   .value(QString::fromLatin1(ZelvarStartWindow::kRecentProjectsKey))
                                   .toStringList();
    ASSERT_FALSE(recent.isEmpty());
    EXPECT_EQ(recent.first(), otherPath);
}
