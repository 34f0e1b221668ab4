// Undo and redo of the hierarchy's and the inspectors' edits in the main window: the Edit menu's texts
// and keys, the scene (with the behaviours that drive its entities) and its saved file restored byte for
// byte, the changed-scene mark following the stack, and a stack that starts empty for every scene loaded.
#include "BehaviourItemWidget.h"
#include "EditorCoreFixture.h"
#include "GameEntityModel.h"
#include "LightItems.h"
#include "ModalWindows.h"
#include "QFloatField.h"
#include "QVector3Field.h"
#include "SceneLightInspecterWidget.h"
#include "WindowFocus.h"
#include "ZelvarEditorWindow.h"

#include <ZelvarEditor/Behaviours/EntityMover.h>
#include <ZelvarEditor/Behaviours/EntityRotator.h>
#include <ZelvarEditor/EngineSceneManager.h>

#include <ZelvarEngine/Math/Camera.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using ZelvarEditor::GUI::QT::ZelvarEditorWindow;

namespace
{
// Sets up one saved scene that the tests address by position. The entities are Crate (0), Barrel
// (1) and Lamp (2); the behaviours are the Crate's rotator, the Barrel's rotator, the Lamp's mover
// and the Barrel's mover; the two point lights have intensities 2 and 3. The window is made last,
// over the finished and saved scene, so its undo stack starts empty at the saved state. Changing
// this order or these counts breaks the indices used further down.
class SceneUndoTest : public EditorCoreFixture
{
protected:
    void SetUp() override
    {
        EditorCoreFixture::SetUp();
        const auto scenes = m_engine->GetSceneManager();
        ASSERT_TRUE(scenes->LoadScene(CreateSceneFile("Level")));
        for (const char* name : {"Crate", "Barrel", "Lamp"})
        {
            scenes->AddEntity(std::make_shared<ZelvarEngine::GameEntity>(name));
        }
        scenes->GetEntityList()[1].entity->transform->SetPosition({1.0f, 2.0f, 3.0f});
        // Gives the Lamp a renderer with a width to edit, while the Barrel starts without one so
        // that a test can add it.
        scenes->GetEntityList()[2].entity->renderer = std::make_shared<ZelvarEngine::SplineRenderer>();
        // The Barrel's two drivers sit between the others', so their places matter on undo.
        AddDriver<ZelvarEditor::Core::EntityRotator>(0);
        AddDriver<ZelvarEditor::Core::EntityRotator>(1);
        AddDriver<ZelvarEditor::Core::EntityMover>(2);
        AddDriver<ZelvarEditor::Core::EntityMover>(1);
        // The values differ so that a test can tell which of the two lights was removed or put
        // back.
        for (float intensity : {2.0f, 3.0f})
        {
            scenes->GetCurrentScene()->pointLights.emplace_back().intensity = intensity;
        }
        ASSERT_TRUE(scenes->SaveCurrentScene());
        m_window = std::make_unique<ZelvarEditorWindow>();
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void TearDown() override
    {
        m_window.reset();
        EditorCoreFixture::TearDown();
    }

    // Adds a behaviour of kind `Driver` driving the entity at `row` of the scene.
    template <typename Driver>
    void AddDriver(size_t row)
    {
        // The transform is the link between a behaviour and its entity, so the entity must already
        // be in the scene at `row`. Drivers are appended, which makes the order of the calls the
        // order of the behaviours.
        const auto scenes = m_engine->GetSceneManager();
        auto driver = std::make_shared<Driver>();
        driver->SetTransform(scenes->GetEntityList()[row].entity->transform);
        scenes->GetCurrentScene()->behaviours.push_back(std::move(driver));
    }

    QAction* Action(const char* name) { return m_window->findChild<QAction*>(QString::fromLatin1(name)); }
    QListView* Entities() { return m_window->findChild<QListView*>(QStringLiteral("gameEntityList")); }
    QModelIndex Row(int row) { return Entities()->model()->index(row, 0); }

    // The saved scene file after saving the scene as it is now.
    std::string SavedFile()
    {
        // Saving is a side effect the tests count on: the current state becomes the saved one, and
        // the changed mark is measured from there. This is an EXPECT because an ASSERT cannot be
        // used in a function that returns a value. The file is read in binary mode so that no line
        // ending is translated before the comparison.
        EXPECT_TRUE(m_engine->GetSceneManager()->SaveCurrentScene());
        std::ifstream file(ProjectPath() / "Assets/Level.zscene", std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::unique_ptr<ZelvarEditorWindow> m_window;
};

// One undoable edit for the parameterised test. `name` becomes part of the test's name, so it must
// be unique and made of letters, digits or underscores. `edit` takes the base fixture because the
// derived one is declared only below; the cases cast it back.
struct EditCase
{
    const char* name;
    std::function<void(SceneUndoTest&)> edit;
    const char* undoText;
};

// Performs the edits through the widgets a user would touch, apart from the rename, which goes
// through the list's model. The edits are public because the lambdas of the cases call them from
// outside the class. Tests written with TEST_F use this fixture too, and those must not call
// GetParam().
class SceneUndoEditTest : public SceneUndoTest, public ::testing::WithParamInterface<EditCase>
{
public:
    void AddEntity() { m_window->findChild<QPushButton*>(QStringLiteral("addEntityButton"))->click(); }
    void DeleteBarrel()
    {
        Entities()->setCurrentIndex(Row(1));
        // Armed before the key press, since the press opens the question and returns only after it
        // is answered. The key goes to the entity list, which therefore needs an active window and
        // the focus.
        WhenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        EXPECT_TRUE(ActivateWindow(*m_window));
        Entities()->setFocus();
        QTest::keyClick(Entities(), Qt::Key_Delete);
    }
    // Types a new x into the inspector's position of the Barrel and leaves the field.
    void MoveBarrel()
    {
        Entities()->setCurrentIndex(Row(1));
        TypeInto(m_window->findChild<QVector3Field*>(QStringLiteral("positionField"))
                     ->findChild<QFloatField*>(QStringLiteral("xField")),
                 QStringLiteral("-4.5"));
    }

    // Types `text` into a number field in place of its value and leaves the field.
    static void TypeInto(QFloatField* field, const QString& text)
    {
        // Catches the null that the field lookups return when no label matches. The ASSERT leaves
        // only this helper, so the calling edit and its test go on and fail at their own checks.
        ASSERT_NE(field, nullptr);
        auto* input = field->findChild<QLineEdit*>(QStringLiteral("inputText"));
        // keyClicks() adds to the text already there, so the old value has to go first.
        input->clear();
        QTest::keyClicks(input, text);
        QTest::keyClick(input, Qt::Key_Return);
    }
    // The number field labelled `label` inside `parent`, or null.
    static QFloatField* NumberField(QWidget* parent, const QString& label)
    {
        for (auto* field : parent->findChildren<QFloatField*>())
        {
            if (field->labelText() == label)
            {
                return field;
            }
        }
        return nullptr;
    }
    // Types a new width into the Lamp's spline renderer and leaves the field.
    void WidenLampsSpline()
    {
        Entities()->setCurrentIndex(Row(2));
        QApplication::processEvents();
        TypeInto(NumberField(m_window->findChild<QWidget*>(QStringLiteral("rendererPanel")),
                             QStringLiteral("Width")),
                 QStringLiteral("2.5"));
    }
    void RenameBarrel() { Entities()->model()->setData(Row(1), QStringLiteral("Keg"), Qt::EditRole); }

    // Selects the Barrel and gives it a component through its inspector.
    void AddMeshRendererToBarrel()
    {
        Entities()->setCurrentIndex(Row(1));
        TriggerMenuEntry(QStringLiteral("Mesh Renderer"));
    }
    // One button both adds and removes the component, so a second call undoes the effect of the
    // first as a new edit of its own.
    void ToggleBarrelsRayTracing()
    {
        Entities()->setCurrentIndex(Row(1));
        m_window->findChild<QPushButton*>(QStringLiteral("rtToggleButton"))->click();
    }

    // The shown widgets of type `Widget` in the main window, from top to bottom.
    template <typename Widget>
    QList<Widget*> Shown()
    {
        QList<Widget*> shown;
        for (auto* widget : m_window->findChildren<Widget*>())
        {
            // isHidden() asks about the widget itself; unlike isVisible(), it does not depend on
            // whether the parents are shown.
            if (!widget->isHidden())
            {
                shown.append(widget);
            }
        }
        // findChildren() follows the object tree, not the layout, so the order on screen comes
        // from the positions. Global coordinates make widgets with different parents comparable.
        // The callers rely on this order when they take item 0 or 1 as the first or second light
        // or behaviour.
        std::sort(shown.begin(), shown.end(),
                  [](auto* a, auto* b)
                  { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
        return shown;
    }
    // Shows the inspector of the scene setting at `row`: lights, camera, render settings, behaviours.
    void ShowSetting(int row)
    {
        m_window->findChild<QListWidget*>(QStringLiteral("otherComponents"))->setCurrentRow(row);
        // Layouts settle through posted events, and Shown() sorts by position, so they must run
        // before anything is looked up.
        QApplication::processEvents();
    }
    void ShowLights() { ShowSetting(0); }
    void AddPointLight()
    {
        ShowLights();
        QList<QPushButton*> adds;
        for (auto* button : Shown<QPushButton>())
        {
            // Other inspectors may have a "+" button as well; only those placed directly in the
            // light inspector count. The upper one adds a directional light, the lower one a point
            // light.
            if (button->text() == QStringLiteral("+") &&
                qobject_cast<SceneLightInspecterWidget*>(button->parent()))
            {
                adds.append(button);
            }
        }
        ASSERT_EQ(adds.size(), 2) << "one for directional and one for point lights";
        adds[1]->click();
    }
    // Types a new intensity into the first point light and leaves the field.
    void EditFirstPointLight()
    {
        ShowLights();
        const auto items = Shown<PointLightItem>();
        // Both lights from SetUp must be listed before item 0 is used; it is the one with
        // intensity 2, which becomes 4.5.
        ASSERT_EQ(items.size(), 2);
        TypeInto(NumberField(items[0], QStringLiteral("Intensity")), QStringLiteral("4.5"));
    }
    void RemoveFirstPointLight()
    {
        ShowLights();
        const auto items = Shown<PointLightItem>();
        ASSERT_EQ(items.size(), 2);
        items[0]->findChild<QPushButton*>(QStringLiteral("removeButton"))->click();
    }

    void TriggerMenuEntry(const QString& text)
    {
        for (auto* action : m_window->findChildren<QAction*>())
        {
            if (action->text() == text)
            {
                action->trigger();
                // Stops at the first match, so an entry whose text occurs twice is triggered once.
                return;
            }
        }
        ADD_FAILURE() << "no menu entry " << text.toStdString();
    }
    void ShowBehaviours() { ShowSetting(3); }

    // The shown number field labelled `label`.
    QFloatField* ShownNumber(const QString& label)
    {
        // Unlike NumberField(), this searches the whole window, leaves out hidden fields and takes
        // the topmost match.
        for (auto* field : Shown<QFloatField>())
        {
            if (field->labelText() == label)
            {
                return field;
            }
        }
        return nullptr;
    }
    void EditCamerasFarPlane()
    {
        ShowSetting(1);
        TypeInto(ShownNumber(QStringLiteral("Far Z")), QStringLiteral("250"));
    }
    void MoveCamera()
    {
        // The entity inspector's position field has the same object name, so the camera's
        // inspector must be showing before the lookup.
        ShowSetting(1);
        TypeInto(m_window->findChild<QVector3Field*>(QStringLiteral("positionField"))
                     ->findChild<QFloatField*>(QStringLiteral("xField")),
                 QStringLiteral("7"));
    }
    QCheckBox* RayTracingSupportBox()
    {
        // Opens the render settings on each call and looks the box up again, because an undo
        // replaces the inspector and a pointer kept from before would dangle.
        ShowSetting(2);
        for (auto* box : Shown<QCheckBox>())
        {
            if (box->objectName() == QStringLiteral("rayTracingSupportBox"))
            {
                return box;
            }
        }
        return nullptr;
    }
    void AddRotator()
    {
        ShowBehaviours();
        TriggerMenuEntry(QStringLiteral("Entity Rotator"));
    }
    // Types a new speed into the scene's first behaviour, the Crate's rotator.
    void EditFirstBehaviour()
    {
        ShowBehaviours();
        const auto items = Shown<BehaviourItemWidget>();
        ASSERT_EQ(items.size(), 4);
        TypeInto(NumberField(items[0], QStringLiteral("Rotation Speed")), QStringLiteral("9"));
    }
    // Removes the Barrel's rotator, the scene's second behaviour.
    void RemoveSecondBehaviour()
    {
        ShowBehaviours();
        const auto items = Shown<BehaviourItemWidget>();
        ASSERT_EQ(items.size(), 4);
        // Takes the first push button found in the item, so this relies on that being the one that
        // removes it.
        items[1]->findChild<QPushButton*>()->click();
    }
};
}  // namespace

TEST_P(SceneUndoEditTest, UndoAndRedoRestoreTheSceneAndItsFileByteForByte)
{
    const auto scenes = m_engine->GetSceneManager();
    // Saves the untouched scene, which puts the saved state at the bottom of the empty stack.
    // After the edit, one undo must therefore clear the changed mark.
    const std::string before = SavedFile();
    EXPECT_FALSE(Action("undoMenuItem")->isEnabled());

    GetParam().edit(*this);
    EXPECT_TRUE(scenes->HasUnsavedChanges());
    EXPECT_EQ(Action("undoMenuItem")->text(), QString::fromLatin1(GetParam().undoText));
    Action("undoMenuItem")->trigger();
    EXPECT_FALSE(scenes->HasUnsavedChanges()) << "back at the saved state";
    EXPECT_EQ(SavedFile(), before);

    Action("redoMenuItem")->trigger();
    EXPECT_TRUE(scenes->HasUnsavedChanges());
    // This save moves the saved state up to the edited scene. The same undo that cleared the mark
    // above must now set it, so the mark has to follow the saved position and not merely whether
    // anything is left to undo.
    const std::string edited = SavedFile();
    EXPECT_NE(edited, before);
    Action("undoMenuItem")->trigger();
    EXPECT_TRUE(scenes->HasUnsavedChanges()) << "the saved state is now the edited one";
    EXPECT_EQ(SavedFile(), before);
    Action("redoMenuItem")->trigger();
    EXPECT_EQ(SavedFile(), edited);
    // The files say nothing about the view, so this checks that the list's model kept up with the
    // scene.
    EXPECT_EQ(Entities()->model()->rowCount(), static_cast<int>(scenes->GetEntityList().size()));
}

// The downcasts hold because the parameterised test passes itself, and it is a SceneUndoEditTest.
// The texts carry the '&' of the menu's mnemonic and name the target as the undo entry does;
// lights are counted from 0. The last argument names each test after its case, as in
// ".../AddEntity", instead of by number.
INSTANTIATE_TEST_SUITE_P(
    Hierarchy, SceneUndoEditTest,
    ::testing::Values(
        EditCase{"AddEntity", [](SceneUndoTest& test) { static_cast<SceneUndoEditTest&>(test).AddEntity(); },
                 "&Undo Add new entity"},
        EditCase{"DeleteEntity",
                 [](SceneUndoTest& test) { static_cast<SceneUndoEditTest&>(test).DeleteBarrel(); },
                 "&Undo Delete Barrel"},
        EditCase{"RenameEntity",
                 [](SceneUndoTest& test) { static_cast<SceneUndoEditTest&>(test).RenameBarrel(); },
                 "&Undo Rename Barrel"},
        EditCase{"MoveEntityInTheInspector",
                 [](SceneUndoTest& test) { static_cast<SceneUndoEditTest&>(test).MoveBarrel(); },
                 "&Undo Move Barrel"},
        EditCase{"AddBehaviour",
                 [](SceneUndoTest& test) { static_cast<SceneUndoEditTest&>(test).AddRotator(); },
                 "&Undo Add Entity Rotator"},
        EditCase{"EditBehaviour",
                 [](SceneUndoTest& test) { static_cast<SceneUndoEditTest&>(test).EditFirstBehaviour(); },
                 "&Undo Edit Rotation Speed of Entity Rotator"},
        EditCase{"RemoveBehaviour",
                 [](SceneUndoTest& test) { static_cast<SceneUndoEditTest&>(test).RemoveSecondBehaviour(); },
                 "&Undo Remove Entity Rotator"},
        EditCase{"AddRenderer",
                 [](SceneUndoTest& test) { static_cast<SceneUndoEditTest&>(test).AddMeshRendererToBarrel(); },
                 "&Undo Add Mesh Renderer"},
        EditCase{"EditRendererField",
                 [](SceneUndoTest& test) { static_cast<SceneUndoEditTest&>(test).WidenLampsSpline(); },
                 "&Undo Edit Width of Lamp"},
        EditCase{"AddRayTracingComponent",
                 [](SceneUndoTest& test) { static_cast<SceneUndoEditTest&>(test).ToggleBarrelsRayTracing(); },
                 "&Undo Add Ray Tracing Component"},
        EditCase{"EditCamera",
                 [](SceneUndoTest& test) { static_cast<SceneUndoEditTest&>(test).EditCamerasFarPlane(); },
                 "&Undo Edit Far Z of Camera"},
        EditCase{"MoveCamera",
                 [](SceneUndoTest& test) { static_cast<SceneUndoEditTest&>(test).MoveCamera(); },
                 "&Undo Move Camera"},
        EditCase{"EditRenderSettings",
                 [](SceneUndoTest& test)
                 { static_cast<SceneUndoEditTest&>(test).RayTracingSupportBox()->click(); },
                 "&Undo Enable Ray Tracing Support"},
        EditCase{"AddLight",
                 [](SceneUndoTest& test) { static_cast<SceneUndoEditTest&>(test).AddPointLight(); },
                 "&Undo Add Point Light"},
        EditCase{"EditLight",
                 [](SceneUndoTest& test) { static_cast<SceneUndoEditTest&>(test).EditFirstPointLight(); },
                 "&Undo Edit Intensity of Point Light 0"},
        EditCase{"RemoveLight",
                 [](SceneUndoTest& test) { static_cast<SceneUndoEditTest&>(test).RemoveFirstPointLight(); },
                 "&Undo Remove Point Light"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SceneUndoEditTest, DeletingAnEntityTakesItsBehavioursAndUndoPutsThemBackInPlace)
{
    const auto scene = m_engine->GetSceneManager()->GetCurrentScene();
    // A copy of the list that keeps the objects alive. Comparing shared pointers compares
    // addresses, so the checks below demand the same objects in the same order, not equal copies.
    // The Barrel's are 1 and 3, so deleting it leaves 0 and 2, and undo has to fill both gaps
    // instead of appending.
    const std::vector<std::shared_ptr<ZelvarEngine::Behaviour>> all = scene->behaviours;
    ASSERT_EQ(all.size(), 4u);

    DeleteBarrel();
    const std::vector<std::shared_ptr<ZelvarEngine::Behaviour>> others{all[0], all[2]};
    EXPECT_EQ(scene->behaviours, others);
    Action("undoMenuItem")->trigger();
    EXPECT_EQ(scene->behaviours, all);
    Action("redoMenuItem")->trigger();
    EXPECT_EQ(scene->behaviours, others);
}

TEST_F(SceneUndoEditTest, UndoingABehavioursRemovalPutsTheSameObjectBackInPlaceAndInTheList)
{
    const auto scene = m_engine->GetSceneManager()->GetCurrentScene();
    const std::vector<std::shared_ptr<ZelvarEngine::Behaviour>> all = scene->behaviours;
    RemoveSecondBehaviour();
    const std::vector<std::shared_ptr<ZelvarEngine::Behaviour>> rest{all[0], all[2], all[3]};
    EXPECT_EQ(scene->behaviours, rest);
    QApplication::processEvents();
    EXPECT_EQ(Shown<BehaviourItemWidget>().size(), 3);

    Action("undoMenuItem")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(scene->behaviours, all);
    const auto items = Shown<BehaviourItemWidget>();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[1]->GetBehaviour(), all[1]);

    AddRotator();
    ASSERT_EQ(scene->behaviours.size(), 5u);
    // Holding the object keeps its address from being reused, so the comparison after redo cannot
    // succeed by chance with a new rotator.
    const auto added = scene->behaviours.back();
    Action("undoMenuItem")->trigger();
    EXPECT_EQ(scene->behaviours, all);
    Action("redoMenuItem")->trigger();
    EXPECT_EQ(scene->behaviours.back(), added) << "redo brings back the same object";
}

TEST_F(SceneUndoEditTest, UndoingAComponentsRemovalGivesTheEntityTheSameObjectAgain)
{
    const auto barrel = m_engine->GetSceneManager()->GetEntityList()[1].entity;
    AddMeshRendererToBarrel();
    ToggleBarrelsRayTracing();
    // Kept while the Barrel loses both, so that undo can be checked to give back these very
    // objects.
    const auto renderer = barrel->renderer;
    const auto component = barrel->rayTracingComponent;
    ASSERT_TRUE(renderer && component);

    m_window->findChild<QPushButton*>(QStringLiteral("removeRendererButton"))->click();
    EXPECT_EQ(Action("undoMenuItem")->text(), QStringLiteral("&Undo Remove Mesh Renderer"));
    // The component is there by now, so this click removes it. It is the later of the two removals
    // and is the first to be undone.
    ToggleBarrelsRayTracing();
    EXPECT_EQ(Action("undoMenuItem")->text(), QStringLiteral("&Undo Remove Ray Tracing Component"));
    EXPECT_FALSE(barrel->renderer || barrel->rayTracingComponent);
    auto* toggle = m_window->findChild<QPushButton*>(QStringLiteral("rtToggleButton"));
    EXPECT_EQ(toggle->text(), QStringLiteral("Add Ray Tracing Component"));

    Action("undoMenuItem")->trigger();
    EXPECT_EQ(barrel->rayTracingComponent, component);
    EXPECT_EQ(toggle->text(), QStringLiteral("Remove Ray Tracing Component")) << "the inspector follows";
    Action("undoMenuItem")->trigger();
    EXPECT_EQ(barrel->renderer, renderer);
    // Asks whether the button would show with the window, whatever the state of the window itself.
    EXPECT_TRUE(m_window->findChild<QPushButton*>(QStringLiteral("removeRendererButton"))
                    ->isVisibleTo(m_window.get()));
}

TEST_F(SceneUndoEditTest, UndoingALightsRemovalPutsItsValuesBackInPlaceAndInTheList)
{
    const auto scene = m_engine->GetSceneManager()->GetCurrentScene();
    RemoveFirstPointLight();
    ASSERT_EQ(scene->pointLights.size(), 1u);
    // Lights are stored by value, so they are told apart by intensity instead of by address.
    // Removing the 2 moves the 3 to index 0; undo must insert the 2 before it.
    EXPECT_EQ(scene->pointLights[0].intensity, 3.0f);
    QApplication::processEvents();
    EXPECT_EQ(Shown<PointLightItem>().size(), 1);

    Action("undoMenuItem")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(scene->pointLights.size(), 2u);
    EXPECT_EQ(scene->pointLights[0].intensity, 2.0f);
    EXPECT_EQ(scene->pointLights[1].intensity, 3.0f);
    EXPECT_EQ(Shown<PointLightItem>().size(), 2) << "the inspector follows";
}

TEST_F(SceneUndoEditTest, TheCameraAndRenderSettingsInspectorsShowTheUndoneValues)
{
    const auto scene = m_engine->GetSceneManager()->GetCurrentScene();
    const auto camera = std::dynamic_pointer_cast<ZelvarEngine::PerspectiveCamera>(scene->camera);
    ASSERT_NE(camera, nullptr);
    const float farZ = camera->GetFarZ();
    EditCamerasFarPlane();
    ASSERT_EQ(camera->GetFarZ(), 250.0f);
    Action("undoMenuItem")->trigger();
    // The undo leaves the old inspector waiting for its deferred deletion, which does not happen
    // by itself while no event loop runs. Sending those events now keeps the lookups below from
    // finding a field with the old value.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the replaced inspector
    EXPECT_EQ(camera->GetFarZ(), farZ);
    ASSERT_NE(ShownNumber(QStringLiteral("Far Z")), nullptr);
    EXPECT_EQ(ShownNumber(QStringLiteral("Far Z"))->value(), static_cast<double>(farZ));

    RayTracingSupportBox()->click();
    ASSERT_TRUE(scene->rayTracingSupportEnabled);
    Action("undoMenuItem")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the replaced inspector
    EXPECT_FALSE(scene->rayTracingSupportEnabled);
    EXPECT_FALSE(RayTracingSupportBox()->isChecked());
}

TEST_F(SceneUndoTest, TheEditMenuOffersUndoAndRedoWithTheirKeys)
{
    EXPECT_EQ(Action("undoMenuItem")->shortcuts(),
              QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))});
    // The order counts: Qt treats the first key as the primary shortcut and shows it in the menu.
    // The outer parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(Action("redoMenuItem")->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                   QKeySequence(QStringLiteral("Ctrl+Y"))}));
    ASSERT_TRUE(ActivateWindow(*m_window));
    Entities()->model()->setData(Row(0), QStringLiteral("Box"), Qt::EditRole);
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Row(0).data().toString(), QStringLiteral("Crate"));
    QTest::keyClick(m_window.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Row(0).data().toString(), QStringLiteral("Box"));
}

TEST_F(SceneUndoTest, EditsOutsideTheStackKeepTheSceneChanged)
{
    const auto scenes = m_engine->GetSceneManager();
    // An edit made on the scene's objects directly, not undoable.
    const auto editOutside = [&]
    {
        // Renames the Lamp behind the stack's back, so undo knows nothing of it; only the explicit
        // mark tells that the scene changed.
        scenes->GetEntityList().back().entity->name = "Moved Aside";
        scenes->MarkSceneChanged();
    };
    const auto rename = [&] { Entities()->model()->setData(Row(0), QStringLiteral("Box"), Qt::EditRole); };
    const struct
    {
        const char* name;
        std::function<void()> before;
        std::function<void()> after;
    } cases[] = {
        {"before the step", editOutside, rename},
        {"after the step", rename, editOutside},
    };
    for (const auto& c : cases)
    {
        // Reloading gives each case the saved scene and an empty stack. In both cases the single
        // undo takes back the rename and returns the stack to where it was at loading, yet the
        // Lamp's new name is still unsaved. A mark derived from the stack's position alone would
        // wrongly be cleared.
        ASSERT_TRUE(scenes->LoadScene("Assets/Level.zscene"));
        c.before();
        c.after();
        Action("undoMenuItem")->trigger();
        EXPECT_TRUE(scenes->HasUnsavedChanges()) << "the outside edit " << c.name << " is still unsaved";
    }
}

TEST_F(SceneUndoTest, LoadingAnotherSceneEmptiesTheStack)
{
    Entities()->model()->setData(Row(0), QStringLiteral("Box"), Qt::EditRole);
    // Shows that there is something to undo, without which the disabled entry after loading would
    // prove nothing.
    ASSERT_TRUE(Action("undoMenuItem")->isEnabled());
    const auto scenes = m_engine->GetSceneManager();
    scenes->MarkSceneUnchanged();
    ASSERT_TRUE(scenes->LoadScene(CreateSceneFile("Other")));
    EXPECT_FALSE(Action("undoMenuItem")->isEnabled());
    EXPECT_FALSE(Action("redoMenuItem")->isEnabled());
}
