// The create-scene dialog on a temporary project: the proposed name, the name and folder
// checks, and the scene it creates, opened at once or not; and the same dialog saving the open
// scene under a new name.
#include "AssetFolderDialog.h"
#include "CreateSceneWindow.h"
#include "EditorCoreFixture.h"
#include "ModalWindows.h"
#include "ZelvarEditorWindow.h"

#include <ZelvarEditor/EngineSceneManager.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

using ZelvarEditor::GUI::QT::AssetFolderDialog;

namespace
{
// The tests drive the dialog as a user would, finding its widgets by object name, typing and
// clicking, and then read its labels, the files on disk or the scene manager's current path. SetUp
// opens Assets/Start.zscene, so a test can tell whether the open scene was replaced. A click that
// opens a further modal window blocks until that window closes, so the answer to it is handed to
// WhenModal before the click.
class CreateSceneWindowTest : public EditorCoreFixture
{
protected:
    void SetUp() override
    {
        EditorCoreFixture::SetUp();
        m_assets = ProjectPath() / "Assets";
        ASSERT_TRUE(m_engine->GetSceneManager()->LoadScene(CreateSceneFile("Start")));
    }

    // The temporary stream is destroyed at the end of the statement, so the file is closed and
    // complete on return. The parent folder must exist, because a file stream creates none; an
    // existing file is overwritten.
    void Touch(const std::filesystem::path& file) { std::ofstream(file) << "{}"; }

    static QLineEdit* NameInput(QDialog& dialog)
    {
        return dialog.findChild<QLineEdit*>(QStringLiteral("inputText"));
    }
    static QString Label(QDialog& dialog, const char* name)
    {
        return dialog.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    static QPushButton* Button(QDialog& dialog, const char* name)
    {
        return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Picks `folder` in the "Browse..." folder dialog.
    static void Browse(QDialog& dialog, const std::filesystem::path& folder)
    {
        // The handler goes in before the click at the end, which returns only after the folder
        // dialog has closed.
        WhenModal<AssetFolderDialog>(
            [folder](AssetFolderDialog* folders)
            {
                folders->Choose(folder);
                folders->accept();
            });
        Button(dialog, "browseButton")->click();
    }
    static QString Text(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

    std::filesystem::path m_assets;
};
}  // namespace

TEST_F(CreateSceneWindowTest, ProposesTheFirstFreeName)
{
    // Both files must exist before the dialog is built, as the proposal is read straight after
    // construction. With 0 and 1 taken, the first free number is 2.
    Touch(m_assets / "NewScene_0.zscene");
    Touch(m_assets / "NewScene_1.zscene");
    CreateSceneWindow dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create Scene"));
    EXPECT_EQ(NameInput(dialog)->text(), QStringLiteral("NewScene_2"));
    EXPECT_EQ(Label(dialog, "pathLabel"), Text(m_assets / "NewScene_2.zscene"));
    EXPECT_TRUE(Button(dialog, "createButton")->isEnabled());
    EXPECT_TRUE(Label(dialog, "nameMessage").isEmpty());
}

TEST_F(CreateSceneWindowTest, RefusedNamesDisableCreateWithAMessage)
{
    Touch(m_assets / "Level.zscene");
    CreateSceneWindow dialog;
    // Level is taken by the file above; the others are empty, hold a separator of either kind,
    // contain two dots, or are an absolute path. The absolute one stays last because the path
    // check after the loop relies on it.
    for (const char* name : {"Level", "", "a/b", "a\\b", "..", "up..", "/tmp/Elsewhere"})
    {
        NameInput(dialog)->setText(QString::fromUtf8(name));
        EXPECT_FALSE(Button(dialog, "createButton")->isEnabled()) << name;
        EXPECT_FALSE(Label(dialog, "nameMessage").isEmpty()) << name;
        // Clicking a disabled button emits nothing. A QDialog's result starts out as Rejected, so
        // the check after it shows that the dialog was not accepted, not that it was closed.
        Button(dialog, "createButton")->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << name;
    }
    // Joining with an absolute right-hand path drops the left one on POSIX, so the expected text
    // is /tmp/Elsewhere.zscene and not a path below Assets.
    EXPECT_EQ(Label(dialog, "pathLabel"), Text((m_assets / "/tmp/Elsewhere.zscene").lexically_normal()))
        << "the would-be path stays shown";
    NameInput(dialog)->setText(QStringLiteral("Levek"));
    EXPECT_TRUE(Button(dialog, "createButton")->isEnabled());
    EXPECT_TRUE(Label(dialog, "nameMessage").isEmpty());
}

TEST_F(CreateSceneWindowTest, ASubfolderChosenWithBrowseHoldsTheNewOpenedScene)
{
    std::filesystem::create_directories(m_assets / "Levels");
    // The same name is taken only in Levels, so the proposal made for Assets turns into a clash
    // once the folder changes.
    Touch(m_assets / "Levels" / "NewScene_0.zscene");
    CreateSceneWindow dialog;
    EXPECT_EQ(NameInput(dialog)->text(), QStringLiteral("NewScene_0")) << "free in Assets";
    Browse(dialog, m_assets / "Levels");
    // Changing the folder keeps the name in the field instead of proposing NewScene_1, and the
    // name is checked again against the new folder.
    EXPECT_EQ(Label(dialog, "pathLabel"), Text(m_assets / "Levels" / "NewScene_0.zscene"));
    EXPECT_FALSE(Button(dialog, "createButton")->isEnabled()) << "taken in the chosen folder";
    NameInput(dialog)->setText(QStringLiteral("Castle"));
    Button(dialog, "createButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(std::filesystem::exists(m_assets / "Levels" / "Castle.zscene"));
    EXPECT_EQ(m_engine->GetSceneManager()->GetCurrentScenePath(), "Assets/Levels/Castle.zscene");
}

TEST_F(CreateSceneWindowTest, TheFolderChooserOffersOnlyAssetsAndALinkOutOfItIsRefusedBesideTheField)
{
    std::filesystem::create_directories(ProjectPath() / "Outside");
    // The link's own path lies below Assets while its target is a sibling of Assets, so comparing
    // path text alone would accept it.
    std::filesystem::create_symlink(ProjectPath() / "Outside", m_assets / "Escape");
    CreateSceneWindow dialog;
    const QString before = Label(dialog, "pathLabel");
    QStringList offered;
    WhenModal<AssetFolderDialog>(
        [&offered](AssetFolderDialog* folders)
        {
            // Rows are counted below the view's root index, which are the top-level folders the
            // user sees. When Assets is the only one, the wait runs its full 500 ms; that timeout
            // is the expected outcome, so its result is dropped.
            auto* tree = folders->findChild<QTreeView*>(QStringLiteral("folderTree"));
            // The project folder's listing arrives from the model's thread; anything beside
            // Assets would show by then.
            static_cast<void>(
                QTest::qWaitFor([tree] { return tree->model()->rowCount(tree->rootIndex()) > 1; }, 500));
            for (int row = 0; row < tree->model()->rowCount(tree->rootIndex()); ++row)
            {
                offered << tree->model()->index(row, 0, tree->rootIndex()).data().toString();
            }
            folders->reject();
        });
    Button(dialog, "browseButton")->click();
    EXPECT_EQ(offered, QStringList{"Assets"}) << offered.join(", ").toStdString();
    EXPECT_EQ(Label(dialog, "pathLabel"), before) << "a cancelled choice changes nothing";

    Browse(dialog, m_assets / "Escape");
    EXPECT_TRUE(Label(dialog, "folderMessage").contains(QStringLiteral("not inside")))
        << Label(dialog, "folderMessage").toStdString();
    // The create dialog is never shown here, so an active modal widget could only be another
    // window left open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no message box";
    EXPECT_EQ(Label(dialog, "pathLabel"), before);
    Button(dialog, "cancelButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(CreateSceneWindowTest, BothPurposesStartInTheGivenFolderInsideAssets)
{
    std::filesystem::create_directories(m_assets / "Levels");
    struct Case
    {
        const char* name;
        CreateSceneWindow::Purpose purpose;
        std::filesystem::path start;
        std::filesystem::path shown;
    };
    // The third case starts in the project folder, which is the parent of Assets and so outside
    // it; the dialog falls back to Assets instead of failing.
    for (const Case& c : {Case{"create in a subfolder", CreateSceneWindow::Purpose::Create,
                               m_assets / "Levels", m_assets / "Levels" / "NewScene_0.zscene"},
                          Case{"save as in a subfolder", CreateSceneWindow::Purpose::SaveAs,
                               m_assets / "Levels", m_assets / "Levels" / "NewScene_0.zscene"},
                          Case{"outside Assets starts in Assets", CreateSceneWindow::Purpose::Create,
                               ProjectPath(), m_assets / "NewScene_0.zscene"}})
    {
        CreateSceneWindow dialog(nullptr, c.purpose, c.start);
        EXPECT_EQ(Label(dialog, "pathLabel"), Text(c.shown)) << c.name;
        EXPECT_NE(Button(dialog, "cancelButton"), nullptr) << c.name;
    }
}

TEST_F(CreateSceneWindowTest, WithoutOpeningTheOpenSceneStays)
{
    CreateSceneWindow dialog;
    dialog.findChild<QCheckBox*>(QStringLiteral("openCheckBox"))->setChecked(false);
    Button(dialog, "createButton")->click();
    EXPECT_TRUE(std::filesystem::exists(m_assets / "NewScene_0.zscene"));
    EXPECT_EQ(m_engine->GetSceneManager()->GetCurrentScenePath(), "Assets/Start.zscene");
}

TEST_F(CreateSceneWindowTest, UnsavedChangesAreResolvedBeforeTheNewSceneOpens)
{
    const auto scenes = m_engine->GetSceneManager();
    scenes->MarkSceneChanged();
    CreateSceneWindow dialog;
    // The question comes before any file is written, so Cancel leaves neither a new file nor a
    // changed scene, and the dialog stays usable for the second attempt below.
    WhenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); });
    Button(dialog, "createButton")->click();
    EXPECT_FALSE(std::filesystem::exists(m_assets / "NewScene_0.zscene")) << "cancelled: nothing created";
    EXPECT_EQ(scenes->GetCurrentScenePath(), "Assets/Start.zscene");
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    // The scene still counts as changed and NewScene_0 is still free, so the same click asks
    // again; Discard lets it go on.
    WhenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Discard)->click(); });
    Button(dialog, "createButton")->click();
    EXPECT_EQ(scenes->GetCurrentScenePath(), "Assets/NewScene_0.zscene");
}

TEST_F(CreateSceneWindowTest, TheCreateSceneMenuItemOpensTheDialog)
{
    ZelvarEditor::GUI::QT::ZelvarEditorWindow window;
    auto* item = window.findChild<QAction*>(QStringLiteral("createSceneMenuItem"));
    ASSERT_TRUE(item->isEnabled());
    WhenModal<CreateSceneWindow>([](CreateSceneWindow* dialog) { Button(*dialog, "createButton")->click(); });
    item->trigger();
    EXPECT_EQ(m_engine->GetSceneManager()->GetCurrentScenePath(), "Assets/NewScene_0.zscene");
}

TEST_F(CreateSceneWindowTest, SaveAsWritesTheOpenSceneUnderTheNewNameAndKeepsTheOldFile)
{
    const auto scenes = m_engine->GetSceneManager();
    const std::filesystem::path start = m_assets / "Start.zscene";
    std::ifstream startFile(start);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. The whole file is read now, to compare it after the save.
    const std::string before((std::istreambuf_iterator<char>(startFile)), std::istreambuf_iterator<char>());
    // Makes the scene in memory differ from Start.zscene, so writing to the wrong file would show
    // up in the comparison.
    scenes->AddEntity(std::make_shared<ZelvarEngine::GameEntity>("crate"));
    Touch(m_assets / "Taken.zscene");

    ZelvarEditor::GUI::QT::ZelvarEditorWindow window;
    WhenModal<CreateSceneWindow>(
        [this](CreateSceneWindow* dialog)
        {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save Scene As"));
            EXPECT_TRUE(dialog->findChild<QCheckBox*>(QStringLiteral("openCheckBox"))->isHidden());
            NameInput(*dialog)->setText(QStringLiteral("Taken"));
            EXPECT_FALSE(Button(*dialog, "createButton")->isEnabled())
                << "the create dialog's name rules hold";
            NameInput(*dialog)->setText(QStringLiteral("Copy"));
            Button(*dialog, "createButton")->click();
        });
    window.findChild<QAction*>(QStringLiteral("saveAsMenuItem"))->trigger();

    EXPECT_EQ(scenes->GetCurrentScenePath(), "Assets/Copy.zscene");
    EXPECT_FALSE(scenes->HasUnsavedChanges());
    std::ifstream startAfter(start);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(startAfter)), std::istreambuf_iterator<char>()),
              before);
    // A second manager on the same project reads the copy from disk, so the entity is shown to be
    // in the file and not merely in the engine's memory.
    ZelvarEditor::Core::EngineSceneManager reader(ProjectPath(), nullptr);
    ASSERT_TRUE(reader.LoadScene("Assets/Copy.zscene"));
    ASSERT_EQ(reader.GetEntityList().size(), 1u);
    EXPECT_EQ(reader.GetEntityList()[0].entity->name, "crate");
}

TEST_F(CreateSceneWindowTest, AFailedSaveAsShowsTheReasonAndKeepsTheChanges)
{
    const auto scenes = m_engine->GetSceneManager();
    scenes->MarkSceneChanged();
    CreateSceneWindow dialog(nullptr, CreateSceneWindow::Purpose::SaveAs);
    NameInput(dialog)->setText(QStringLiteral("Late"));
    // The file appears after the name was checked, so only the save itself can refuse it.
    Touch(m_assets / "Late.zscene");
    QString error;
    // The box's text is copied out before accept closes it, and the click below returns only
    // afterwards, so the reference to error stays valid.
    WhenModal<QMessageBox>(
        [&error](QMessageBox* box)
        {
            error = box->text();
            box->accept();
        });
    Button(dialog, "createButton")->click();
    EXPECT_TRUE(error.contains(QStringLiteral("exists already"))) << error.toStdString();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(scenes->GetCurrentScenePath(), "Assets/Start.zscene");
    EXPECT_TRUE(scenes->HasUnsavedChanges());
}
