// Crash recovery end to end: an editor started as a child process makes edits of each kind, is
// killed with SIGKILL once its recovery copy holds them, and the next start in this process offers
// the work back and restores exactly what the user had. Also: a copy that cannot be restored is
// refused with a message and never stops the editor.
#include "ChildProcess.h"
#include "EditorMainSequence.h"
#include "EditorPreferences.h"
#include "EntityCommands.h"
#include "ModalWindows.h"
#include "SceneUndoStack.h"
#include "ZelvarEditorWindow.h"
#include "ZelvarStartWindow.h"

#include <QFloatField.h>

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/RecoveryCopy.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

using ZelvarEditor::GUI::QT::ZelvarEditorWindow;
using ZelvarEditor::GUI::QT::ZelvarStartWindow;

namespace
{
// The parent starts its own executable again and passes this name as the test filter, so it must
// match the TEST below letter for letter. The DISABLED_ prefix keeps the child out of ordinary
// runs; the parent adds the flag that lets it run.
const char* const kChildTest = "CrashRecoveryChild.DISABLED_EditsUntilKilled";
// Both names are searched for in the saved scene's text, so neither may occur in the sample
// project.
const char* const kCrateName = "Recovered Crate";
const char* const kRenamed = "Renamed Twice Over";

std::filesystem::path RedMaterial(const std::filesystem::path& project)
{
    return project / "Assets" / "Materials" / "Red.zmat";
}

// Opens the project in $ZELVAR_PROJECT from the launcher.
void OpenProjectFromLauncher()
{
    // This just registers the step: the launcher appears later, once RunEditor is running, so the
    // call has to come before it.
    WhenShown<ZelvarStartWindow>(
        [](ZelvarStartWindow& launcher)
        {
            // The path comes from the environment because the child process inherits that from the
            // test, and so both can use this helper.
            launcher.findChild<QComboBox*>(QStringLiteral("projectBox"))
                ->setEditText(qEnvironmentVariable("ZELVAR_PROJECT"));
            launcher.findChild<QPushButton*>(QStringLiteral("openButton"))->click();
        });
}

QFloatField* MaterialField(const ZelvarEditorWindow& window, const QString& label)
{
    // The first field with the label wins. A null result means the inspector has not built it yet,
    // which the caller takes as a sign to try again.
    for (auto* field : window.findChildren<QFloatField*>())
    {
        if (field->labelText() == label)
        {
            return field;
        }
    }
    return nullptr;
}

// The edits of the child: a scene edit, a step undone and redone, and a material value typed
// into the material's inspector.
void MakeRecoverableEdits(ZelvarEditorWindow& window)
{
    const auto scenes = ZelvarEditor::Core::GetSceneManager();
    scenes->AddEntity(std::make_shared<ZelvarEngine::GameEntity>(kCrateName));
    auto* stack = window.findChild<ZelvarEditor::GUI::QT::SceneUndoStack*>();
    // The rename targets the scene's first entity and not the new crate, so the two edits can be
    // recognised separately after the restore.
    stack->push(new ZelvarEditor::GUI::QT::RenameEntityCommand(*stack, scenes->GetEntityList().front().uuid,
                                                               kRenamed));
    // After undo and redo the new name stands again. A copy that missed the redo would hold the
    // old name and fail the check.
    stack->undo();
    stack->redo();
    // Selecting the material's file makes the inspector show it, and that is where the diffuse
    // field comes from.
    ZelvarEditor::Core::GetSelectionManager()->SetSelectedObject(
        RedMaterial(ZelvarEditor::Core::GetProjectPath()).string());
    // The inspector may build its fields once the event loop runs.
    auto* poll = new QTimer(&window);
    // Tries every 50 milliseconds without blocking the event loop that has to build the field. The
    // window owns the timer, so it goes when the window does.
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, poll,
                     [poll, &window]
                     {
                         if (QFloatField* diffuse = MaterialField(window, QStringLiteral("diffuse")))
                         {
                             // Stopped before the value is sent, so the edit happens once.
                             poll->stop();
                             emit diffuse->ValueChanged(0.3f);
                         }
                     });
    poll->start();
}

// Whether the project's recovery copy holds every edit of MakeRecoverableEdits.
bool CopyHoldsTheEdits(const std::filesystem::path& project)
{
    ZelvarEditor::Core::RecoveryCopy copy;
    std::string error;
    // The parent calls this while the child is still working, so a result other than Read simply
    // means not yet.
    if (ZelvarEditor::Core::ReadRecoveryCopy(project, copy, error) != ZelvarEditor::Core::RecoveryRead::Read)
    {
        return false;
    }
    const std::string scene = copy.scene.ToString();
    // Exactly one material is expected because the child edits Red.zmat and no other.
    return copy.sceneChanged && scene.find(kCrateName) != std::string::npos &&
           scene.find(kRenamed) != std::string::npos && copy.materials.size() == 1;
}

// Gives each test a temporary project with a copy of the sample assets that lie beside the test
// executable. The edits, the kill and the recovery file therefore touch no shared data, and
// QTemporaryDir removes the folder when the fixture is destroyed.
class CrashRecoveryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_project.isValid());
        std::filesystem::copy(QCoreApplication::applicationDirPath().toStdString() + "/SampleProject/Assets",
                              Project() / "Assets", std::filesystem::copy_options::recursive);
        // Recorded under the project's path, so the editor opens Main without being asked. The
        // expected question, title and scene path all rely on that.
        ZelvarEditor::GUI::QT::EditorPreferences::WriteLastOpenedScene(Project().string(),
                                                                       "Assets/Scenes/Main.zscene");
        // Has to be set before a child is started, since a process receives its environment at
        // launch.
        qputenv("ZELVAR_PROJECT", m_project.path().toLocal8Bit());
    }

    void TearDown() override { qunsetenv("ZELVAR_PROJECT"); }

    std::filesystem::path Project() const { return m_project.path().toStdString(); }

    QTemporaryDir m_project;
};
}  // namespace

// Not a test of its own: the editor process CrashRecoveryTest starts and kills.
TEST(CrashRecoveryChild, DISABLED_EditsUntilKilled)
{
    // Both steps are registered first because RunEditor blocks until the editor quits. The line
    // after it is therefore reached only when the kill did not come.
    OpenProjectFromLauncher();
    WhenShown<ZelvarEditorWindow>(&MakeRecoverableEdits);
    ZelvarEditor::GUI::QT::RunEditor(*qApp);
    ADD_FAILURE() << "the editor ended before it was killed";
}

TEST_F(CrashRecoveryTest, AKilledEditorsEditsAreOfferedAndRestoredAtTheNextStart)
{
    // The material's bytes from before any edit, compared at the end to show that neither the edit
    // nor the restore wrote to the file itself.
    const std::string redBefore = [&]
    {
        std::ifstream file(RedMaterial(Project()));
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    {
        ZelvarTestSupport::BackgroundProcess editor(
            QCoreApplication::applicationFilePath().toStdString(),
            {std::string("--gtest_filter=") + kChildTest, "--gtest_also_run_disabled_tests"});
        ASSERT_TRUE(editor.Started());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
        // Waiting ends when the copy is complete, when the child has exited, or after 300 seconds.
        // The assertion after the loop reads the copy again and so tells success from the other
        // two.
        while (!CopyHoldsTheEdits(Project()) && editor.Running() &&
               std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        ASSERT_TRUE(CopyHoldsTheEdits(Project())) << "the running editor keeps a recovery copy of its edits";
        // SIGKILL cannot be caught, so the child gets no chance to save or clean up, and what is
        // on disk is all the next start has.
        ASSERT_TRUE(editor.EndBy(SIGKILL));
    }
    // Read now, before the next start can remove the copy: its savedAt is needed later for the
    // time in the expected question.
    ZelvarEditor::Core::RecoveryCopy left;
    std::string error;
    ASSERT_EQ(ZelvarEditor::Core::ReadRecoveryCopy(Project(), left, error),
              ZelvarEditor::Core::RecoveryRead::Read);
    // The recovery file must not turn up among the project's assets.
    EXPECT_FALSE(std::filesystem::exists(Project() / "Assets" / "ZelvarEditorRecovery.json"));

    QString offered;
    // Registered before the editor runs, because the question is modal and would hold up the start
    // until answered. The text is kept for after the run, when the box is gone.
    WhenModal<QMessageBox>(
        [&offered](QMessageBox* box)
        {
            offered = box->text();
            box->findChild<QPushButton*>(QStringLiteral("restoreButton"))->click();
        });
    OpenProjectFromLauncher();
    // These are functions and not values because the scene and materials can be inspected only
    // while the editor is up. The window callback below calls them.
    const struct
    {
        const char* edit;
        std::function<bool()> restored;
    } edits[] = {
        {"a scene edit",
         []
         {
             const auto entities = ZelvarEditor::Core::GetSceneManager()->GetEntityList();
             return std::any_of(entities.begin(), entities.end(),
                                [](const auto& entry) { return entry.entity->name == kCrateName; });
         }},
        {"a step undone and redone", []
         { return ZelvarEditor::Core::GetSceneManager()->GetEntityList().front().entity->name == kRenamed; }},
        {"a material value",
         [this]
         {
             // Materials are looked up by id, and the id of Red.zmat is stored in Red.zmat.json
             // beside it.
             const auto uuid = [this]
             {
                 ZelvarEngine::SerializationStream metadata;
                 metadata.LoadFromFile(RedMaterial(Project()).string() + ".json");
                 return metadata.GetGuid("uuid");
             }();
             float diffuse = 0.0f;
             // Exact comparison is intended: the same 0.3f must come back from the file unchanged.
             // The material must also still count as edited, since restoring is not saving.
             return ZelvarEditor::Core::GetAssetManager()->GetMaterial(uuid)->GetFloat("diffuse", diffuse) &&
                    diffuse == 0.3f &&
                    ZelvarEditor::Core::GetUnsavedAssets()->HasEdits(RedMaterial(Project()));
         }},
    };
    QString title;
    bool sceneUnsaved = false;
    std::vector<std::string> lost;
    WhenShown<ZelvarEditorWindow>(
        [&](ZelvarEditorWindow& window)
        {
            title = window.windowTitle();
            sceneUnsaved = ZelvarEditor::Core::GetSceneManager()->HasUnsavedChanges();
            // Collects the names of failed edits instead of stopping at the first, so one run
            // reports all that was lost.
            for (const auto& e : edits)
            {
                if (!e.restored())
                {
                    lost.push_back(e.edit);
                }
            }
            // Closing with unsaved work asks a question, and answering Discard lets the editor
            // quit without writing the restored edits into the project.
            AnsweringMessageBoxes(
                {QMessageBox::Discard},
                [&window] { window.findChild<QAction*>(QStringLiteral("closeMenuItem"))->trigger(); });
        });
    EXPECT_EQ(ZelvarEditor::GUI::QT::RunEditor(*qApp), 0);

    // For a copy saved at 14:05 the text reads "Recover unsaved changes to Main and 1 material
    // from 14:05?".
    EXPECT_EQ(offered,
              QStringLiteral("Recover unsaved changes to Main and 1 material from %1?")
                  .arg(QDateTime::fromSecsSinceEpoch(left.savedAt).toString(QStringLiteral("HH:mm"))));
    EXPECT_TRUE(lost.empty()) << "lost: " << ::testing::PrintToString(lost);
    EXPECT_TRUE(sceneUnsaved);
    // The title lists the restored scene and material, with the asterisk for unsaved work.
    EXPECT_TRUE(title.endsWith(QStringLiteral(" --- Main and 1 material*"))) << title.toStdString();
    EXPECT_EQ(ZelvarEditor::Core::ReadRecoveryCopy(Project(), left, error),
              ZelvarEditor::Core::RecoveryRead::None)
        << "discarded at a normal quit, the copy is gone";
    std::ifstream red(RedMaterial(Project()));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(red), std::istreambuf_iterator<char>()), redBefore);
}

TEST_F(CrashRecoveryTest, ACopyThatCannotBeRestoredIsRefusedWithAMessageAndTheEditorStarts)
{
    // Format and version are filled in, but the project path is a different one, which is the
    // reason the message is expected to give.
    std::ofstream(ZelvarEditor::Core::RecoveryFilePath(Project()))
        << "{\"format\": \"Zelvar editor recovery\", "
           "\"version\": 1, \"project\": \"/elsewhere\"}";
    QString shown;
    // This box has no restore choice to press: it reports the refusal, and accepting it lets the
    // start go on.
    WhenModal<QMessageBox>(
        [&shown](QMessageBox* box)
        {
            shown = box->text();
            box->accept();
        });
    OpenProjectFromLauncher();
    std::string scene;
    WhenShown<ZelvarEditorWindow>(
        [&scene](ZelvarEditorWindow& window)
        {
            scene = ZelvarEditor::Core::GetSceneManager()->GetCurrentScenePath();
            // No answer to a save question is prepared here, as nothing was edited or restored.
            window.findChild<QAction*>(QStringLiteral("closeMenuItem"))->trigger();
        });
    EXPECT_EQ(ZelvarEditor::GUI::QT::RunEditor(*qApp), 0);
    EXPECT_TRUE(shown.contains(QStringLiteral("another project"))) << shown.toStdString();
    EXPECT_EQ(scene, "Assets/Scenes/Main.zscene") << "the scene loaded as usual";
    // The refused copy is moved out of the way, not deleted: its usual path is free, so the next
    // start does not meet it again, and the contents remain under the .refused name.
    EXPECT_FALSE(std::filesystem::exists(ZelvarEditor::Core::RecoveryFilePath(Project())));
    EXPECT_TRUE(std::filesystem::exists(Project() / "ZelvarEditorRecovery.refused.json"));
}
