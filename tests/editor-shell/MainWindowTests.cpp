// The main window: default dock arrangement, stored layouts, the Window menu and the run bar.
#include "DockLayout.h"
#include "EditorCoreFixture.h"
#include "EditorDockWidget.h"
#include "ModalWindows.h"
#include "SceneEditorWindow.h"
#include "TextureInspecterWidget.h"
#include "WindowFocus.h"
#include "ZelvarEditorWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

using ZelvarEditor::GUI::QT::EditorDockWidget;
using ZelvarEditor::GUI::QT::kDockStateKey;
using ZelvarEditor::GUI::QT::ZelvarEditorWindow;

namespace
{
// The tests use the window's own settings key, so they can plant, look for and clear the very
// entry that it reads and writes.
const QString kStateKey = QString::fromLatin1(kDockStateKey);

// Gives each test an engine core on a project and no stored layout. Tests open the window
// themselves, since many must prepare scenes, settings or assets before it is built.
class MainWindowTest : public EditorCoreFixture
{
protected:
    void SetUp() override
    {
        EditorCoreFixture::SetUp();
        // A layout left in the settings would be restored by the next window and hide the default
        // arrangement.
        QSettings().remove(kStateKey);
    }

    void TearDown() override
    {
        // The window is destroyed while the engine core still exists, because its panels work with
        // the core's managers. The key is cleared after that, so a layout stored by the window
        // does not reach the next test.
        m_window.reset();
        QSettings().remove(kStateKey);
        EditorCoreFixture::TearDown();
    }

    // Shows a new main window and lets the event loop apply the stored layout.
    ZelvarEditorWindow& Open()
    {
        // On a second call the new window is built before the old one is destroyed, as the
        // assignment releases the old window last. A test that expects a stored layout must
        // therefore close the first window before calling Open again.
        m_window = std::make_unique<ZelvarEditorWindow>();
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        QTest::qWait(50);
        return *m_window;
    }

    // The docks sit in a QMainWindow nested inside the editor window. Dock areas and size shares
    // are taken from this inner window, not from the outer one with its menu and run bar.
    QMainWindow* DockManager() { return m_window->findChild<QMainWindow*>(QStringLiteral("dockManager")); }
    // The search goes by object name, which must match the given text exactly, including the
    // spelling "Inspecter". The result is null when nothing matches.
    EditorDockWidget* Dock(const char* title)
    {
        return m_window->findChild<EditorDockWidget*>(QString::fromLatin1(title));
    }
    QAction* Action(const char* name) { return m_window->findChild<QAction*>(QString::fromLatin1(name)); }

    // Opens the scene "Level1" in a new main window and adds an entity to it.
    std::string OpenChangedScene()
    {
        // The path is relative to the project folder, so tests that touch the file join it with
        // ProjectPath().
        const std::string path = CreateSceneFile("Level1");
        EXPECT_TRUE(m_engine->GetSceneManager()->LoadScene(path));
        // This sets the base title. The scene has no changes yet, so the title must show nothing
        // more; the scene name and the star are added once there is something to save.
        Open().SetEditorTitle(QStringLiteral("Zelvar Editor --- Vulkan"));
        EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Zelvar Editor --- Vulkan"));
        // Adding through the scene manager marks the scene as changed, which the closing and
        // saving tests rely on.
        m_engine->GetSceneManager()->AddEntity(std::make_shared<ZelvarEngine::GameEntity>("unsaved entity"));
        return path;
    }

    // Whether the scene file at `path` holds the entity added by OpenChangedScene.
    bool FileHoldsTheAddedEntity(const std::string& path)
    {
        // A second scene manager reads the file from disk. The open scene still holds the entity
        // in memory, so asking the editor's own manager would not tell whether it was saved.
        ZelvarEditor::Core::EngineSceneManager reader(ProjectPath(), nullptr);
        EXPECT_TRUE(reader.LoadScene(path));
        const auto entities = reader.GetEntityList();
        return std::any_of(entities.begin(), entities.end(),
                           [](const auto& entry) { return entry.entity->name == "unsaved entity"; });
    }
    // The rectangle is relative to the dock's parent, so rectangles can be compared with each
    // other while the docks are docked in the same manager.
    QRect DockRect(const char* title) { return Dock(title)->geometry(); }

    // A failed ASSERT leaves this helper but not the test that called it.
    void ExpectDefaultArrangement()
    {
        QMainWindow* manager = DockManager();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->dockWidgetArea(Dock("Inspecter")), Qt::RightDockWidgetArea);
        // These four panels share the left dock area although they form a grid, so the area alone
        // does not show their order. The comparisons of edges below do: Hierarchy and Scene side
        // by side on top, Console and Browser side by side underneath.
        for (const char* title : {"Hierarchy", "Scene", "Console", "Browser"})
        {
            EXPECT_EQ(manager->dockWidgetArea(Dock(title)), Qt::LeftDockWidgetArea) << title;
            EXPECT_LT(DockRect(title).right(), DockRect("Inspecter").left()) << title;
        }
        EXPECT_LT(DockRect("Hierarchy").right(), DockRect("Scene").left());
        EXPECT_LT(DockRect("Console").right(), DockRect("Browser").left());
        EXPECT_LT(DockRect("Scene").bottom(), DockRect("Console").top());
        EXPECT_LT(DockRect("Hierarchy").bottom(), DockRect("Console").top());
        // The inspector takes about 30 % of the width, the top row about half the height.
        const double width = manager->width();
        // The share may lie between 0.25 and 0.35: in a manager 1600 pixels wide, an inspector of
        // 400 to 560 pixels passes.
        EXPECT_NEAR(DockRect("Inspecter").width() / width, 0.3, 0.05);
        EXPECT_NEAR(DockRect("Scene").height() / static_cast<double>(manager->height()), 0.5, 0.1);
        // This tolerance is in pixels, not a share: at a width of 1600 the two lower panels may
        // differ by 80 pixels.
        EXPECT_NEAR(DockRect("Console").width(), DockRect("Browser").width(), 0.05 * width);
    }

    std::unique_ptr<ZelvarEditorWindow> m_window;
};
}  // namespace

TEST_F(MainWindowTest, FirstStartShowsTheDefaultArrangement)
{
    Open();
    ExpectDefaultArrangement();
    // The default arrangement has every panel open, so every entry of the Window menu starts with
    // its mark set.
    for (const char* item : {"consoleWindowMenuItem", "inspecterMenuItem", "assetBrowserMenuItem",
                             "sceneViewMenuItem", "sceneHierarchyMenuItem"})
    {
        EXPECT_TRUE(Action(item)->isChecked()) << item;
    }
}

TEST_F(MainWindowTest, ResizingTheWindowKeepsThePanelProportions)
{
    Open();
    ExpectDefaultArrangement();
    const auto widthShare = [this](const char* title)
    { return DockRect(title).width() / static_cast<double>(DockManager()->width()); };
    // Hierarchy and Console have no fixed target share, so their shares are measured before
    // resizing and serve as the reference afterwards.
    const double hierarchy = widthShare("Hierarchy");
    const double console = widthShare("Console");
    // The second size is smaller than the first in both directions, so the proportions are tested
    // when the window shrinks too. Both steps are compared with the first measurement, so drift
    // cannot build up unnoticed.
    for (const QSize size : {QSize(1800, 1000), QSize(1300, 760)})
    {
        m_window->resize(size);
        // The docks are laid out again from the event loop, so it has to run before they are
        // measured.
        QTest::qWait(100);
        // A window may end up at another size than requested, for example because of a minimum
        // size, and the shares would then be measured for the wrong case.
        ASSERT_EQ(m_window->size(), size);
        const std::string name = std::to_string(size.width()) + "x" + std::to_string(size.height());
        EXPECT_NEAR(widthShare("Inspecter"), 0.3, 0.05) << name;
        EXPECT_NEAR(widthShare("Hierarchy"), hierarchy, 0.03) << name;
        EXPECT_NEAR(widthShare("Console"), console, 0.03) << name;
        EXPECT_NEAR(DockRect("Scene").height() / static_cast<double>(DockManager()->height()), 0.5, 0.1)
            << name;
    }
}

TEST_F(MainWindowTest, ACorruptedStoredLayoutIsRemovedAndTheDefaultStays)
{
    // These bytes do not come from QMainWindow::saveState, so restoring them fails. The key has to
    // exist before Open, since the new window reads it.
    QSettings().setValue(kStateKey, QByteArray("not a dock layout"));
    Open();
    // Dropping the unusable value keeps the next start from trying it again.
    EXPECT_FALSE(QSettings().contains(kStateKey));
    ExpectDefaultArrangement();
}

TEST_F(MainWindowTest, ClosingTheWindowStoresTheLayoutForTheNextStart)
{
    Open();
    // Adding a dock that is already in the window moves it. With this and the closed Browser, the
    // stored layout differs from the default in both position and visibility.
    DockManager()->addDockWidget(Qt::RightDockWidgetArea, Dock("Console"));
    Dock("Browser")->close();
    // Closing is what stores the layout, so it must come after the changes to the docks.
    m_window->close();
    EXPECT_TRUE(QSettings().contains(kStateKey));

    Open();
    EXPECT_EQ(DockManager()->dockWidgetArea(Dock("Console")), Qt::RightDockWidgetArea);
    // A closed panel must stay closed after a restart, and its menu mark has to follow the
    // restored state and not the default, where every entry is marked.
    EXPECT_TRUE(Dock("Browser")->IsClosed());
    EXPECT_FALSE(Action("assetBrowserMenuItem")->isChecked());
    EXPECT_TRUE(Action("consoleWindowMenuItem")->isChecked());
}

TEST_F(MainWindowTest, WindowMenuFollowsAndReopensClosedPanels)
{
    Open();
    // Each menu action is paired with the dock it controls. All five go through the same sequence
    // in one window, and each panel is open again before the next pair starts.
    const std::pair<const char*, const char*> items[]{
        {"consoleWindowMenuItem", "Console"},    {"inspecterMenuItem", "Inspecter"},
        {"assetBrowserMenuItem", "Browser"},     {"sceneViewMenuItem", "Scene"},
        {"sceneHierarchyMenuItem", "Hierarchy"},
    };
    for (const auto& [item, title] : items)
    {
        QAction* action = Action(item);
        EditorDockWidget* dock = Dock(title);

        // Qt clears the mark of a checked action when it is triggered. The window has to set it
        // again, or the menu would show an open panel as closed.
        action->trigger();
        EXPECT_TRUE(action->isChecked()) << item << ": the menu never closes an open panel";
        EXPECT_FALSE(dock->IsClosed()) << item;

        // The panel is closed directly and not through the menu, so the mark can change only if
        // the menu follows the dock.
        dock->close();
        EXPECT_TRUE(dock->IsClosed()) << item;
        EXPECT_FALSE(action->isChecked()) << item << ": closing the panel clears its mark";

        action->trigger();
        EXPECT_FALSE(dock->IsClosed()) << item << ": the menu reopens the panel";
        // An open state is not enough: the reopened panel must really be on display.
        EXPECT_TRUE(dock->isVisible()) << item;
        EXPECT_TRUE(action->isChecked()) << item;
    }
}

TEST_F(MainWindowTest, RenderModeBoxFollowsTheSceneSupportFlags)
{
    Open();
    auto* box = m_window->findChild<QComboBox*>(QStringLiteral("renderModeBox"));
    auto* run = m_window->findChild<QPushButton*>(QStringLiteral("runButton"));
    const auto sceneManager = m_engine->GetSceneManager();

    struct Case
    {
        bool hybrid;
        bool rayTracing;
        QStringList items;
        // The mode number is kept as item data because it differs from the item's position. With
        // hybrid off, Ray Tracing sits at index 0 but still carries mode 2.
        QList<int> modes;
    };
    const Case cases[]{
        {true, true, {"Hybrid", "Ray Tracing"}, {1, 2}},
        {false, true, {"Ray Tracing"}, {2}},
        {true, false, {"Hybrid"}, {1}},
        {false, false, {}, {}},
    };
    // One window goes through all the cases, so the box must be refilled on every change of a
    // flag. Going from the second case to the third, both flags are on for a moment, and nothing
    // from that state may remain in the list.
    for (const Case& c : cases)
    {
        sceneManager->SetHybridSupportEnabled(c.hybrid);
        sceneManager->SetRayTracingSupportEnabled(c.rayTracing);
        QStringList items;
        QList<int> modes;
        for (int i = 0; i < box->count(); ++i)
        {
            items << box->itemText(i);
            modes << box->itemData(i).toInt();
        }
        const std::string name =
            "hybrid " + std::to_string(c.hybrid) + ", ray tracing " + std::to_string(c.rayTracing);
        EXPECT_EQ(items, c.items) << name;
        EXPECT_EQ(modes, c.modes) << name;
        // With both flags off the list is empty, the current index is -1 and the run button is
        // disabled, so no run can start without a mode. Otherwise the first mode is chosen.
        EXPECT_EQ(box->currentIndex(), c.items.isEmpty() ? -1 : 0) << name;
        EXPECT_EQ(run->isEnabled(), !c.items.isEmpty()) << name;
    }
}

TEST_F(MainWindowTest, RenderSettingsSwitchesChangeTheRenderModeBox)
{
    // Both modes are enabled before the window opens, so that switching one off leaves exactly one
    // item to check for.
    const auto sceneManager = m_engine->GetSceneManager();
    sceneManager->SetHybridSupportEnabled(true);
    sceneManager->SetRayTracingSupportEnabled(true);
    Open();
    // Selecting the scene's render settings makes the inspector build the check boxes that are
    // searched next.
    m_engine->GetSelectionManager()->SetSelectedObject("RenderSettings");
    QCheckBox* rayTracing = nullptr;
    // The check box is found by its label. If no label matches, the pointer stays null and the
    // assertion after the loop stops the test.
    for (auto* box : Dock("Inspecter")->findChildren<QCheckBox*>())
    {
        if (box->text() == QStringLiteral("Enable Ray Tracing Support"))
        {
            rayTracing = box;
        }
    }
    ASSERT_NE(rayTracing, nullptr);
    EXPECT_TRUE(rayTracing->isChecked());

    // The box was checked, so one click switches ray tracing off. The change has to reach both the
    // scene and the run bar, with no reload in between.
    rayTracing->click();
    auto* box = m_window->findChild<QComboBox*>(QStringLiteral("renderModeBox"));
    ASSERT_EQ(box->count(), 1);
    EXPECT_EQ(box->itemText(0), QStringLiteral("Hybrid"));
    EXPECT_FALSE(sceneManager->GetCurrentScene()->rayTracingSupportEnabled);
    // A render setting is part of the scene, so changing it has to count as unsaved work.
    EXPECT_TRUE(sceneManager->HasUnsavedChanges());
}

TEST_F(MainWindowTest, LoadingASceneRefreshesTheRenderModes)
{
    const auto sceneManager = m_engine->GetSceneManager();
    // Level1 is saved with hybrid rendering only; the open default scene offers ray tracing only.
    const std::string path = CreateSceneFile("Level1");
    // Level1 has to be the open scene while its flags are set, because they apply to the current
    // scene and are then saved with it.
    ASSERT_TRUE(sceneManager->LoadScene(path));
    sceneManager->SetHybridSupportEnabled(true);
    sceneManager->SetRayTracingSupportEnabled(false);
    ASSERT_TRUE(sceneManager->SaveCurrentScene());
    ASSERT_TRUE(sceneManager->LoadScene(std::string()));
    sceneManager->SetHybridSupportEnabled(false);
    sceneManager->SetRayTracingSupportEnabled(true);

    // The window opens on the scene that offers ray tracing only, so the later switch to Hybrid
    // can come only from loading Level1.
    Open();
    auto* box = m_window->findChild<QComboBox*>(QStringLiteral("renderModeBox"));
    ASSERT_EQ(box->count(), 1);
    EXPECT_EQ(box->itemText(0), QStringLiteral("Ray Tracing"));

    // No flag is set after this point: loading alone must make the box read the new scene's modes.
    ASSERT_TRUE(sceneManager->LoadScene(path));
    ASSERT_EQ(box->count(), 1);
    EXPECT_EQ(box->itemText(0), QStringLiteral("Hybrid"));
}

TEST_F(MainWindowTest, SaveMenuWritesTheOpenScene)
{
    const std::string path = CreateSceneFile("Level1");
    const auto sceneManager = m_engine->GetSceneManager();
    ASSERT_TRUE(sceneManager->LoadScene(path));
    // The entity exists only in memory until the menu entry is triggered, since the scene was
    // loaded before it was added.
    sceneManager->AddEntity(std::make_shared<ZelvarEngine::GameEntity>("saved entity"));
    Open();

    Action("saveMenuItem")->trigger();

    // Reading the file back finds the entity added before saving.
    ASSERT_TRUE(sceneManager->LoadScene(path));
    const auto entities = sceneManager->GetEntityList();
    EXPECT_TRUE(std::any_of(entities.begin(), entities.end(),
                            [](const auto& entry) { return entry.entity->name == "saved entity"; }));
}

TEST_F(MainWindowTest, EditsSavedToDiskReachTheLoadedAssets)
{
    const std::filesystem::path picture = ProjectPath() / "Assets" / "Swatch.png";
    // The picture starts one pixel wide and is later replaced by one three pixels wide, so the
    // width alone tells which version the texture holds.
    QImage swatch(1, 1, QImage::Format_RGBA8888);
    swatch.fill(Qt::red);
    ASSERT_TRUE(swatch.save(QString::fromStdString(picture.string())));
    // The picture was written behind the engine's back, so the assets are loaded explicitly to get
    // a texture to watch.
    m_engine->LoadAssets();
    const auto entries = m_engine->GetAssetManager()->GetAllTextureEntries();
    ASSERT_EQ(entries.size(), 1u);
    // The pointer is kept across the edit. A reload that created a new texture object would leave
    // this one at width 1 and fail the test.
    const std::shared_ptr<ZelvarEngine::Texture2D> texture = entries.front().object;
    ASSERT_EQ(texture->GetWidth(), 1u);

    Open();
    QImage wider(3, 1, QImage::Format_RGBA8888);
    wider.fill(Qt::blue);
    ASSERT_TRUE(wider.save(QString::fromStdString(picture.string())));
    // The same texture object takes the new pixels without anything else asking for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return texture->GetWidth() == 3u; }, 5000)) << texture->GetWidth();
}

TEST_F(MainWindowTest, UnsavedChangesShowInTheTitleAndAreOfferedForSavingOnClose)
{
    // Closing and saving are separate outcomes: Save does both, Discard only closes and Cancel
    // does neither. Each answer is tried from the menu and from the window frame, as both ways
    // must ask the same question.
    const struct
    {
        const char* closedBy;
        QMessageBox::StandardButton answer;
        bool closes;
        bool saved;
    } cases[] = {
        {"File > Close", QMessageBox::Save, true, true},
        {"File > Close", QMessageBox::Discard, true, false},
        {"File > Close", QMessageBox::Cancel, false, false},
        {"window frame", QMessageBox::Save, true, true},
        {"window frame", QMessageBox::Discard, true, false},
        {"window frame", QMessageBox::Cancel, false, false},
    };
    for (const auto& c : cases)
    {
        const std::string name = std::string(c.closedBy) + ", answer " + std::to_string(c.answer);
        // Every case starts from a newly written scene file and a new window, so a save in one
        // case cannot affect the next.
        const std::string path = OpenChangedScene();
        EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Zelvar Editor --- Vulkan --- Level1*")) << name;

        // The answers are passed in along with the action because the question is modal: the
        // trigger or close call does not return until it is answered.
        const QStringList asked = AnsweringMessageBoxes({c.answer},
                                                        [&]
                                                        {
                                                            // The label is turned into a string because
                                                            // comparing two const char pointers would compare
                                                            // addresses and not text.
                                                            if (std::string(c.closedBy) == "File > Close")
                                                            {
                                                                Action("closeMenuItem")->trigger();
                                                            }
                                                            else
                                                            {
                                                                m_window->close();
                                                            }
                                                        });
        EXPECT_EQ(asked, QStringList{QStringLiteral("Save changes to Level1?")}) << name;
        // Closing hides the window but does not destroy it, as m_window still owns it. Its state
        // and title can therefore be read after a successful close.
        EXPECT_EQ(m_window->isVisible(), !c.closes) << name;
        EXPECT_EQ(FileHoldsTheAddedEntity(path), c.saved) << name;
        // Discard closes the editor without clearing the change mark, so after both Discard and
        // Cancel the scene manager still reports unsaved changes.
        EXPECT_EQ(m_engine->GetSceneManager()->HasUnsavedChanges(), !c.saved) << name;
        if (c.saved)
        {
            EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Zelvar Editor --- Vulkan")) << name;
        }
        // The window goes first, and then the scene and its metadata file, so that the next case
        // can create Level1 again under the same name.
        m_window.reset();
        std::filesystem::remove(ProjectPath() / path);
        std::filesystem::remove(ProjectPath() / (path + ".json"));
    }
}

TEST_F(MainWindowTest, ASceneWithoutChangesClosesWithoutAsking)
{
    ASSERT_TRUE(m_engine->GetSceneManager()->LoadScene(CreateSceneFile("Level1")));
    Open();
    // No answers are supplied, and the returned list of questions must be empty: a scene that was
    // only loaded does not count as changed.
    EXPECT_TRUE(AnsweringMessageBoxes({}, [&] { Action("closeMenuItem")->trigger(); }).isEmpty());
    EXPECT_FALSE(m_window->isVisible());
}

TEST_F(MainWindowTest, AFailedSaveIsShownAndTheEditorKeepsItsWork)
{
    const std::string path = OpenChangedScene();
    // A folder where the scene file should be: the save cannot replace it.
    const std::filesystem::path file = ProjectPath() / path;
    // The file has to go before a folder can take its name. The inner folder keeps the new one
    // from being empty, so it cannot be swapped for a file as an empty folder might be.
    std::filesystem::remove(file);
    std::filesystem::create_directories(file / "kept");

    const QStringList shown =
        AnsweringMessageBoxes({QMessageBox::Ok}, [&] { Action("saveMenuItem")->trigger(); });
    ASSERT_EQ(shown.size(), 1);
    // The message must name the file and give the reason reported by the system, so that the user
    // can tell what to put right.
    EXPECT_TRUE(shown[0].contains(QString::fromStdString(file.string()))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Is a directory"))) << shown[0].toStdString();
    EXPECT_TRUE(m_window->isVisible());
    // A failed save must not clear the change mark, or the next close would drop the work without
    // asking.
    EXPECT_TRUE(m_engine->GetSceneManager()->HasUnsavedChanges());
    EXPECT_EQ(m_engine->GetSceneManager()->GetEntityList().size(), 1u);

    // Choosing "Save" when closing, the failed save keeps the editor open with the work in it.
    const QStringList closing = AnsweringMessageBoxes({QMessageBox::Save, QMessageBox::Ok},
                                                      [&] { Action("closeMenuItem")->trigger(); });
    // Two boxes appear in a fixed order: first the question, answered with Save, and then the
    // report of the failed save. A failed save thus acts like Cancel and stops the closing.
    ASSERT_EQ(closing.size(), 2);
    EXPECT_EQ(closing[0], QStringLiteral("Save changes to Level1?"));
    EXPECT_TRUE(closing[1].contains(QStringLiteral("Is a directory")));
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(m_engine->GetSceneManager()->HasUnsavedChanges());
}

TEST_F(MainWindowTest, ASelectedTextureIsShownByTheTextureInspectorInTheInspecterPanel)
{
    QImage image(64, 32, QImage::Format_RGBA8888);
    image.fill(QColor(200, 40, 40));
    const std::filesystem::path file = ProjectPath() / "Assets" / "Roof.png";
    ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
    // The picture is loaded as an asset before it is selected, since the inspector is chosen for
    // the selected asset.
    m_engine->LoadAssets();
    Open();

    m_engine->GetSelectionManager()->SetSelectedObject(file.string());
    ZelvarEditor::GUI::QT::TextureInspecterWidget* inspector = nullptr;
    // The assertion below reports a timeout.
    static_cast<void>(QTest::qWaitFor(
        [&]
        {
            // The inspector declares no meta-object of its own, so findChild<T> cannot tell it apart.
            for (QWidget* widget : Dock("Inspecter")->findChildren<QWidget*>())
            {
                // dynamic_cast uses the C++ type and needs no Qt meta-object. It gives null for
                // every other widget, so the search goes on to the next one.
                inspector = dynamic_cast<ZelvarEditor::GUI::QT::TextureInspecterWidget*>(widget);
                if (inspector != nullptr)
                {
                    return true;
                }
            }
            return false;
        },
        5000));
    ASSERT_NE(inspector, nullptr);
    // Finding the right inspector is not enough: it must also have managed to show the picture.
    EXPECT_TRUE(inspector->HasPreview());
}

// A name being typed when the editor goes away (the user quits while renaming) must not reach
// panels that are already gone.
TEST_F(MainWindowTest, ClosingTheEditorWhileANewEntityIsBeingNamedLeavesNothingBehind)
{
    Open();
    // The name editor takes keyboard focus, so the window has to be active for the test to match a
    // user who is typing.
    ASSERT_TRUE(ActivateWindow(*m_window));
    const auto scenes = m_engine->GetSceneManager();
    const size_t before = scenes->GetEntityList().size();
    // The click adds the entity at once and opens an editor for its name in the list. The entity
    // therefore exists before the name is confirmed.
    m_window->findChild<QPushButton*>(QStringLiteral("addEntityButton"))->click();
    auto* list = m_window->findChild<QListView*>(QStringLiteral("gameEntityList"));
    // Item views place their editors inside the viewport, so the line edit is searched for there.
    auto* editor = list->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The text is set without pressing Enter, which leaves the edit open when the window is
    // destroyed.
    editor->setText(QStringLiteral("Half Typed"));

    // Destroying the window also destroys the open editor, which may try to hand over its text on
    // the way out. The scene manager belongs to the engine core and can still be read afterwards.
    m_window.reset();
    // Exactly one entity more than before: the one added by the click stays, and the interrupted
    // naming neither removes it nor adds another.
    EXPECT_EQ(scenes->GetEntityList().size(), before + 1);
}

// F frames the chosen entity in the scene view from whichever panel has the focus.
TEST_F(MainWindowTest, FFramesTheChosenEntityFromAnyPanel)
{
    Open();
    ASSERT_TRUE(ActivateWindow(*m_window));
    auto entity = std::make_shared<ZelvarEngine::GameEntity>("Far Crate");
    // The crate is placed well away from the origin on all three axes, so the camera has to move
    // to frame it.
    entity->transform->SetPosition({40.0f, 3.0f, 25.0f});
    const auto uuid = m_engine->GetSceneManager()->AddEntity(entity);
    m_engine->GetSelectionManager()->SetSelectedObject(ZelvarEditor::Core::Selection::OfEntity(uuid));
    auto* view = m_window->findChild<ZelvarEditor::GUI::QT::SceneEditorWindow*>();
    ASSERT_NE(view->GetEditorCamera(), nullptr);
    // The position is copied, not referenced, so it still holds the old value after the camera has
    // moved.
    const ZelvarEngine::Vector3 before = view->GetEditorCamera()->GetTransform()->GetPosition();

    auto* list = m_window->findChild<QListView*>(QStringLiteral("gameEntityList"));
    // The focus is put on the hierarchy list, outside the scene view, so the key works only if the
    // shortcut covers the whole window.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F);
    const auto& camera = *view->GetEditorCamera()->GetTransform();
    EXPECT_NE(camera.GetPosition(), before);
    // The crate now lies straight ahead of the camera.
    const ZelvarEngine::Vector3 toCrate =
        (entity->transform->GetPosition() - camera.GetPosition()).Normalized();
    // Both vectors have length 1, so the length of their difference measures how far apart they
    // point: 0 for the same direction and 2 for the opposite one. The limit of 0.001 allows about
    // 0.06 degrees.
    EXPECT_NEAR((toCrate - camera.Forward()).Length(), 0.0f, 1e-3f);
}
