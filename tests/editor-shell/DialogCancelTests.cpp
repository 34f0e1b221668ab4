// Every dialog the user fills in shows its controls whole and can be left without a trace: its
// "Cancel" button and the Escape key reject it, and no file, scene or folder choice changes.
#include "AssetFolderDialog.h"
#include "ClippedParts.h"
#include "CreateSceneWindow.h"
#include "EditorCoreFixture.h"
#include "MaterialCreationWindow.h"
#include "ShaderCreationWindow.h"
#include "WindowFocus.h"

#include <ZelvarEditor/EngineSceneManager.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>

using ZelvarEditor::GUI::QT::AssetFolderDialog;
using ZelvarEditor::GUI::QT::MaterialCreationWindow;
using ZelvarEditor::GUI::QT::ShaderCreationWindow;

namespace
{
// The test opens each dialog twice on a project with one open scene, leaves it once by its Cancel
// button and once by Escape, and compares the project's files and the scene manager's state with
// those from before. Dialogs come from the factories in DialogCase, so both ways out start from a
// fresh one.
class DialogCancelTest : public EditorCoreFixture
{
protected:
    void SetUp() override
    {
        EditorCoreFixture::SetUp();
        ASSERT_TRUE(m_engine->GetSceneManager()->LoadScene(CreateSceneFile("Start")));
        // Gives the folder dialog a start folder; it exists before the first snapshot, so it does
        // not count as a change.
        std::filesystem::create_directories(Assets() / "Levels");
    }

    std::filesystem::path Assets() const { return ProjectPath() / "Assets"; }

    // Every file and folder of the project.
    std::set<std::filesystem::path> ProjectFiles() const
    {
        // A sorted set makes two snapshots comparable, since directory iteration has no fixed
        // order. It records paths, not file contents.
        std::set<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(ProjectPath()))
        {
            files.insert(entry.path());
        }
        return files;
    }
};

struct DialogCase
{
    const char* name;
    std::function<std::unique_ptr<QDialog>(const std::filesystem::path& assets)> open;
};

// Searches nested children too and returns the first button whose text without mnemonic marks is
// Cancel, or null if there is none.
QPushButton* CancelButton(const QDialog& dialog)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
    {
        // A button box's own Cancel marks its mnemonic: "&Cancel".
        if (QString(button->text()).remove(QLatin1Char('&')) == QLatin1String("Cancel"))
        {
            return button;
        }
    }
    return nullptr;
}

TEST_F(DialogCancelTest, CancelAndEscapeCloseEachDialogWithoutChangingAnything)
{
    const DialogCase cases[]{
        {"Create Scene",
         [](const auto& assets) {
             return std::make_unique<CreateSceneWindow>(nullptr, CreateSceneWindow::Purpose::Create, assets);
         }},
        {"Save As",
         [](const auto& assets) {
             return std::make_unique<CreateSceneWindow>(nullptr, CreateSceneWindow::Purpose::SaveAs, assets);
         }},
        {"Create Shader",
         [](const auto& assets) { return std::make_unique<ShaderCreationWindow>(nullptr, assets); }},
        {"Create Material",
         [](const auto& assets) { return std::make_unique<MaterialCreationWindow>(nullptr, assets); }},
        {"Choose Folder",
         [](const auto& assets) { return std::make_unique<AssetFolderDialog>(assets, assets / "Levels"); }},
    };
    const auto scenes = m_engine->GetSceneManager();
    // Taken once for all cases, so a file left behind by one dialog also fails the checks of those
    // after it.
    const std::set<std::filesystem::path> before = ProjectFiles();
    for (const DialogCase& c : cases)
    {
        for (const bool escape : {false, true})
        {
            const char* how = escape ? "Escape" : "Cancel";
            std::unique_ptr<QDialog> dialog = c.open(Assets());
            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get())) << c.name;
            // Measured only once the window is exposed, when its layout has been applied.
            const QStringList clipped = ClippedParts(*dialog);
            EXPECT_TRUE(clipped.isEmpty()) << c.name << ":\n"
                                           << clipped.join(QLatin1Char('\n')).toStdString();
            QPushButton* cancel = CancelButton(*dialog);
            ASSERT_NE(cancel, nullptr) << c.name;
            if (escape)
            {
                // From the field that has the focus, as a user presses it.
                ASSERT_TRUE(ActivateWindow(*dialog)) << c.name;
                // With no focused widget the key goes to the dialog itself. Otherwise it starts at
                // the focused field, which has to let Escape through to the dialog.
                QWidget* focused = QApplication::focusWidget();
                QTest::keyClick(focused != nullptr ? focused : dialog.get(), Qt::Key_Escape);
            }
            else
            {
                cancel->click();
            }
            // Rejected is also a QDialog's initial result, so the visibility check next to it is
            // what shows that the dialog really closed.
            EXPECT_EQ(dialog->result(), QDialog::Rejected) << c.name << ", " << how;
            EXPECT_FALSE(dialog->isVisible()) << c.name << ", " << how;
            EXPECT_EQ(ProjectFiles(), before) << c.name << ", " << how;
            EXPECT_EQ(scenes->GetCurrentScenePath(), "Assets/Start.zscene") << c.name << ", " << how;
            EXPECT_FALSE(scenes->HasUnsavedChanges()) << c.name << ", " << how;
        }
    }
}
}  // namespace
