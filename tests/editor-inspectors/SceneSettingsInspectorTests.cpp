// The light, camera and render-settings inspectors on a real editor core: showing leaves the
// scene untouched, edits reach its records, mark it changed and ask for a render. With an undo
// stack, a typed value or a label drag is one step that undo reverts on the same record.
#include "LightItems.h"
#include "PerspectiveCameraWidget.h"
#include "QFloatField.h"
#include "QVector3Field.h"
#include "SceneEditFixture.h"
#include "SceneLightInspecterWidget.h"
#include "SceneUndoStack.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
// Tests set up the light arrays or camera directly on m_scene, build an inspector over it, act on
// the widgets as a user would, and then read the records back. The static helpers find widgets by
// their visible text, so the tests keep no pointers to items that an addition, removal or undo may
// replace.
class SceneSettingsInspectorTest : public SceneEditFixture
{
protected:
    void SetUp() override
    {
        SceneEditFixture::SetUp();
        m_scene = m_engine->GetSceneManager()->GetCurrentScene();
    }

    // The inspector's "+" buttons: directional first, then point.
    static QList<QPushButton*> AddButtons(QWidget& inspector)
    {
        QList<QPushButton*> buttons;
        // Callers pick buttons by position, at(0) for directional and at(1) for point, so this
        // depends on the order in which the inspector creates its two sections.
        for (auto* button : inspector.findChildren<QPushButton*>())
        {
            if (button->text() == QStringLiteral("+"))
            {
                buttons << button;
            }
        }
        return buttons;
    }

    // The live items of one kind, in title order.
    template <class Item>
    static std::vector<Item*> Items(QWidget& inspector)
    {
        // Items already removed may still be waiting for deletion; without this they would be
        // found beside the live ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto found = inspector.findChildren<Item*>();
        std::vector<Item*> items(found.begin(), found.end());
        // Titles are compared as text, so "Light 10" would sort before "Light 2". Position matches
        // index only while there are at most ten items.
        std::sort(items.begin(), items.end(), [](Item* a, Item* b) { return Title(a) < Title(b); });
        return items;
    }

    static QString Title(QWidget* item)
    {
        // Looking at direct children only keeps the labels inside the item's nested fields out of
        // the search.
        for (auto* label : item->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        {
            if (label->text().contains(QStringLiteral("Light ")))
            {
                return label->text();
            }
        }
        return {};
    }

    // The live light item titled `title`.
    static QWidget* ItemTitled(QWidget& inspector, const QString& title)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (auto* item : inspector.findChildren<QWidget*>())
        {
            // The casts come first so that Title is read only for light items, not for every
            // widget in the inspector.
            if ((qobject_cast<PointLightItem*>(item) || qobject_cast<DirectionalLightItem*>(item)) &&
                Title(item) == title)
            {
                return item;
            }
        }
        ADD_FAILURE() << "no light item " << title.toStdString();
        return nullptr;
    }

    // The number field labelled `label` in `item`; of a vector field, its x.
    static QFloatField* NumberOf(QWidget* item, const QString& label)
    {
        // Vector fields are tried first because FieldOf records a test failure when nothing
        // matches, which a label such as "Position" would otherwise trigger.
        for (auto* vector : item->findChildren<QVector3Field*>())
        {
            if (vector->labelText() == label)
            {
                return vector->findChild<QFloatField*>(QStringLiteral("xField"));
            }
        }
        return FieldOf<QFloatField>(item, label);
    }

    std::shared_ptr<ZelvarEngine::Scene> m_scene;
};
}  // namespace

TEST_F(SceneSettingsInspectorTest, DirectionalLightsAreAddedRemovedAndRetitled)
{
    m_scene->directionalLights.clear();
    StartEditing();
    SceneLightInspecterWidget inspector(m_scene, nullptr);
    for (int i = 0; i < 3; ++i)
    {
        // The buttons are looked up again for each click, so nothing depends on the old ones
        // surviving an addition.
        AddButtons(inspector).at(0)->click();
    }
    ASSERT_EQ(m_scene->directionalLights.size(), 3u);
    auto items = Items<DirectionalLightItem>(inspector);
    ASSERT_EQ(items.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Title(items[i]), QStringLiteral("Directional Light %1").arg(i));
    }
    EXPECT_EQ(m_scene->directionalLights[0].direction, ZelvarEngine::Vector3(1.0f, 0.0f, 0.0f));
    Type(FieldOf<QFloatField>(items[2], QStringLiteral("Intensity")), QStringLiteral("7"));
    EXPECT_EQ(m_scene->directionalLights[2].intensity, 7.0f) << "the last item edits the last record";

    // Removing the middle of three records moves the one with intensity 7 from slot 2 to slot 1.
    items[1]->findChild<QPushButton*>()->click();
    ASSERT_EQ(m_scene->directionalLights.size(), 2u);
    EXPECT_EQ(m_scene->directionalLights[1].intensity, 7.0f) << "the later record moved down";
    items = Items<DirectionalLightItem>(inspector);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(Title(items[1]), QStringLiteral("Directional Light 1"));
    // An item still writing to its old index 2 would miss the two-element array. Slot 1 must take
    // the 9 while slot 0 keeps its default 1.
    Type(FieldOf<QFloatField>(items[1], QStringLiteral("Intensity")), QStringLiteral("9"));
    EXPECT_EQ(m_scene->directionalLights[1].intensity, 9.0f) << "the re-titled item edits slot 1";
    EXPECT_EQ(m_scene->directionalLights[0].intensity, 1.0f);

    EXPECT_TRUE(m_engine->GetSceneManager()->HasUnsavedChanges());
    // Three additions, two edits and one removal make six. More are allowed, since typing may ask
    // for a render at each change of the text.
    EXPECT_GE(m_renderRequests, 6) << "every addition, edit and removal asks for a render";
}

TEST_F(SceneSettingsInspectorTest, ANewPointLightHasTheDefaultAttenuationAndShowsIt)
{
    m_scene->pointLights.clear();
    SceneLightInspecterWidget inspector(m_scene, nullptr);
    AddButtons(inspector).at(1)->click();
    ASSERT_EQ(m_scene->pointLights.size(), 1u);
    // This reference points into the vector and stays valid only because no light is added or
    // removed below.
    const ZelvarEngine::PointLight& light = m_scene->pointLights[0];
    EXPECT_EQ(light.position, ZelvarEngine::Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(light.intensity, 1.0f);
    EXPECT_EQ(light.attenuationC0, 0.0f);
    EXPECT_EQ(light.attenuationC1, 0.0f);
    EXPECT_EQ(light.attenuationC2, 1.0f);
    EXPECT_EQ(light.radius, 1.0f);
    auto* item = Items<PointLightItem>(inspector).at(0);
    EXPECT_EQ(Title(item), QStringLiteral("Point Light 0"));
    // Checks the field as well as the record, so a default that is stored but not displayed would
    // fail.
    EXPECT_EQ(FieldOf<QFloatField>(item, QStringLiteral("Attenuation C2"))->value(), 1.0);
    Type(FieldOf<QFloatField>(item, QStringLiteral("Attenuation C1")), QStringLiteral("0.5"));
    EXPECT_EQ(m_scene->pointLights[0].attenuationC1, 0.5f);
}

TEST_F(SceneSettingsInspectorTest, EachLightFieldDragIsOneStepThatUndoRevertsOnItsRecord)
{
    m_scene->directionalLights.assign(1, ZelvarEngine::DirectionalLight{});
    // Two records, of which the second is edited, so that a step writing to the first by mistake
    // is noticed.
    m_scene->pointLights.assign(2, ZelvarEngine::PointLight{});
    StartEditing();
    // Declared before the inspector that receives its address, so it is destroyed after it.
    ZelvarEditor::GUI::QT::SceneUndoStack stack;
    SceneLightInspecterWidget inspector(m_scene, nullptr, &stack);
    inspector.show();
    struct Case
    {
        const char* owner;
        const char* label;
        // Each call reads the scene afresh instead of keeping a reference to a record, so it stays
        // correct whatever undo does to the arrays.
        std::function<float()> value;
    };
    const Case cases[] = {
        {"Directional Light 0", "Direction", [this] { return m_scene->directionalLights[0].direction.x; }},
        {"Directional Light 0", "Intensity", [this] { return m_scene->directionalLights[0].intensity; }},
        {"Point Light 1", "Position", [this] { return m_scene->pointLights[1].position.x; }},
        {"Point Light 1", "Radius", [this] { return m_scene->pointLights[1].radius; }},
        {"Point Light 1", "Attenuation C2", [this] { return m_scene->pointLights[1].attenuationC2; }},
    };
    std::vector<float> before;
    for (const Case& edit : cases)
    {
        const QString owner = QString::fromLatin1(edit.owner);
        const QString label = QString::fromLatin1(edit.label);
        before.push_back(edit.value());
        // The pointer goes from x = 5 to 15, 25 and 35. These three moves must merge into one
        // step, and 30 pixels add 3.0, or 0.1 per pixel.
        DragLabel(NumberOf(ItemTitled(inspector, owner), label), 30);
        // Every case ends with its step redone, so the stack grows by one per case, from 1 to 5.
        EXPECT_EQ(stack.count(), static_cast<int>(before.size())) << edit.label << ": one step per drag";
        EXPECT_EQ(stack.undoText(), QStringLiteral("Edit %1 of %2").arg(label, owner));
        EXPECT_FLOAT_EQ(edit.value(), before.back() + 3.0f) << edit.label;

        stack.undo();
        // The comparison is exact because undo must put back the stored value; subtracting 3.0
        // again could leave a rounding error.
        EXPECT_EQ(edit.value(), before.back()) << edit.label;
        // The field is searched for again, since undo may have rebuilt the item that held the
        // earlier one.
        EXPECT_EQ(NumberOf(ItemTitled(inspector, owner), label)->value(), before.back())
            << edit.label << ": the inspector shows the undone value";
        stack.redo();
        EXPECT_FLOAT_EQ(edit.value(), before.back() + 3.0f) << edit.label;
    }
    // Takes back all five steps in reverse order, which must also return the scene to its saved
    // state.
    while (stack.canUndo())
    {
        stack.undo();
    }
    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ(cases[i].value(), before[i]) << cases[i].label;
    }
    EXPECT_FALSE(m_engine->GetSceneManager()->HasUnsavedChanges());
}

TEST_F(SceneSettingsInspectorTest, ALightEditStepFindsItsRecordAfterTheArrayGrewAndShrank)
{
    m_scene->pointLights.assign(2, ZelvarEngine::PointLight{});
    StartEditing();
    ZelvarEditor::GUI::QT::SceneUndoStack stack;
    SceneLightInspecterWidget inspector(m_scene, nullptr, &stack);
    // Return finishes the edit, so that clearing the field and the key presses after it count as a
    // single step.
    const auto typeIntensity = [&](const char* owner, const QString& text)
    {
        auto* field =
            NumberOf(ItemTitled(inspector, QString::fromLatin1(owner)), QStringLiteral("Intensity"));
        Type(field, text);
        QTest::keyClick(Input(field), Qt::Key_Return);
    };

    // This step is recorded while the array holds two lights. By the time it is undone the array
    // has grown to six and shrunk back, so a kept pointer to the record would no longer be valid.
    typeIntensity("Point Light 1", QStringLiteral("12.5"));
    for (int i = 0; i < 4; ++i)
    {
        AddButtons(inspector).at(1)->click();  // the array grows and its records move
    }
    typeIntensity("Point Light 5", QStringLiteral("7"));
    // One typed value, four additions and another typed value make six steps.
    ASSERT_EQ(stack.count(), 6) << "a typed value is one step";
    while (stack.canUndo())
    {
        stack.undo();
    }
    // Undo takes back the 7 first, then the four added lights, and last the 12.5, leaving the two
    // original records.
    ASSERT_EQ(m_scene->pointLights.size(), 2u);
    EXPECT_EQ(m_scene->pointLights[1].intensity, 1.0f);
    // Redo has to run in the original order, as light 5 must be added again before its intensity
    // can be set.
    while (stack.canRedo())
    {
        stack.redo();
    }
    ASSERT_EQ(m_scene->pointLights.size(), 6u);
    EXPECT_EQ(m_scene->pointLights[1].intensity, 12.5f);
    EXPECT_EQ(m_scene->pointLights[5].intensity, 7.0f);
    EXPECT_EQ(NumberOf(ItemTitled(inspector, QStringLiteral("Point Light 5")), QStringLiteral("Intensity"))
                  ->value(),
              7.0);
}

TEST_F(SceneSettingsInspectorTest, ShowingLightsDoesNotChangeThem)
{
    m_scene->pointLights.assign(1, ZelvarEngine::PointLight{});
    // This has more digits than a field displays, so writing the shown text back into the record
    // would change it and be caught.
    m_scene->pointLights[0].radius = 1.2345678f;
    StartEditing();
    SceneLightInspecterWidget inspector(m_scene, nullptr);
    EXPECT_EQ(m_scene->pointLights[0].radius, 1.2345678f);
    EXPECT_FALSE(m_engine->GetSceneManager()->HasUnsavedChanges());
    EXPECT_EQ(m_renderRequests, 0);
}

TEST_F(SceneSettingsInspectorTest, CameraIsShownUnchangedAndEditedInPlace)
{
    // The cast shares the scene's own camera object, so edits made through the widget can be
    // checked directly on it.
    auto camera = std::dynamic_pointer_cast<ZelvarEngine::PerspectiveCamera>(m_scene->camera);
    ASSERT_NE(camera, nullptr);
    camera->SetNearZ(0.12345678f);
    StartEditing();
    PerspectiveCameraWidget inspector;
    int changes = 0;
    // Connected before SetCamera, so that signals sent while the fields are being filled would be
    // counted.
    QObject::connect(&inspector, &PerspectiveCameraWidget::ValueChanged, [&changes] { ++changes; });
    inspector.SetCamera(camera);
    EXPECT_EQ(camera->GetNearZ(), 0.12345678f) << "showing the camera does not round it";
    EXPECT_EQ(changes, 0);
    // The field shows four decimals, rounding 0.12345678 up to 0.1235, while the camera keeps the
    // full value.
    EXPECT_EQ(Input(FieldOf<QFloatField>(&inspector, QStringLiteral("Near Z")))->text(),
              QStringLiteral("0.1235"));

    struct Edit
    {
        const char* label;
        // A pointer to the getter lets one loop check all three properties.
        float (ZelvarEngine::PerspectiveCamera::*get)() const;
        float value;
    };
    for (const Edit& edit : {Edit{"Near Z", &ZelvarEngine::PerspectiveCamera::GetNearZ, 0.5f},
                             Edit{"Far Z", &ZelvarEngine::PerspectiveCamera::GetFarZ, 50.0f},
                             Edit{"FOV Angle", &ZelvarEngine::PerspectiveCamera::GetFovAngle, 50.0f}})
    {
        const int before = changes;
        Type(FieldOf<QFloatField>(&inspector, QString::fromLatin1(edit.label)), QString::number(edit.value));
        EXPECT_EQ(((*camera).*edit.get)(), edit.value) << edit.label;
        // Only an increase is required, because typing "0.5" can signal more than once on the way.
        EXPECT_GT(changes, before) << edit.label;
    }
    // Input returns the first text box it finds inside the vector field, which the next check
    // expects to be x.
    Type(inspector.findChild<QWidget*>(QStringLiteral("positionField")), QStringLiteral("4"));
    EXPECT_EQ(camera->GetTransform()->GetPosition().x, 4.0f);
}

TEST_F(SceneSettingsInspectorTest, TheCameraFieldsRefuseValuesWithoutAProjection)
{
    auto camera = std::dynamic_pointer_cast<ZelvarEngine::PerspectiveCamera>(m_scene->camera);
    ASSERT_NE(camera, nullptr);
    // Fixed starting values give the cases below known limits: a near plane of 1, a far plane of
    // 100 and an angle of 60.
    camera->SetNearZ(1.0f);
    camera->SetFarZ(100.0f);
    camera->SetFovAngle(60.0f);
    PerspectiveCameraWidget inspector;
    inspector.SetCamera(camera);
    inspector.show();

    struct Case
    {
        const char* label;
        const char* text;
        bool accepted;
        float (ZelvarEngine::PerspectiveCamera::*get)() const;
    };
    using Camera = ZelvarEngine::PerspectiveCamera;
    // The order matters because accepted values stay on the camera. Near Z refuses 100, equal to
    // the far plane, then takes 0.01; that is why Far Z next refuses 0.01 and 0.005 but takes
    // 0.02. The angle must lie strictly between 0 and 180.
    const Case cases[]{
        {"Near Z", "0", false, &Camera::GetNearZ},         {"Near Z", "-0.5", false, &Camera::GetNearZ},
        {"Near Z", "100", false, &Camera::GetNearZ},       {"Near Z", "150", false, &Camera::GetNearZ},
        {"Near Z", "0.01", true, &Camera::GetNearZ},       {"Far Z", "0.01", false, &Camera::GetFarZ},
        {"Far Z", "0.005", false, &Camera::GetFarZ},       {"Far Z", "0.02", true, &Camera::GetFarZ},
        {"FOV Angle", "0", false, &Camera::GetFovAngle},   {"FOV Angle", "-10", false, &Camera::GetFovAngle},
        {"FOV Angle", "180", false, &Camera::GetFovAngle}, {"FOV Angle", "200", false, &Camera::GetFovAngle},
        {"FOV Angle", "179", true, &Camera::GetFovAngle},
    };
    for (const Case& c : cases)
    {
        const std::string name = std::string(c.label) + " " + c.text;
        auto* field = FieldOf<QFloatField>(&inspector, QString::fromLatin1(c.label));
        const float before = ((*camera).*c.get)();
        // The whole text at once: typing would pass through accepted values on the way.
        Input(field)->setText(QString::fromLatin1(c.text));
        if (c.accepted)
        {
            // The expected number is parsed from the same text, so 0.01 is rounded to the same
            // float on both sides.
            EXPECT_EQ(((*camera).*c.get)(), QString::fromLatin1(c.text).toFloat()) << name;
            // The plain border also shows that an accepted value clears the red one left by a
            // refused value before it.
            EXPECT_EQ(Input(field)->styleSheet(), QStringLiteral("border: none;")) << name;
        }
        else
        {
            EXPECT_EQ(((*camera).*c.get)(), before) << name << ": the camera keeps its value";
            EXPECT_EQ(Input(field)->styleSheet(), QStringLiteral("border: 1px solid red;")) << name;
        }
    }
}

TEST_F(SceneSettingsInspectorTest, ACameraFieldDragIsOneStepThatUndoRevertsOnTheCamera)
{
    auto camera = std::dynamic_pointer_cast<ZelvarEngine::PerspectiveCamera>(m_scene->camera);
    ASSERT_NE(camera, nullptr);
    StartEditing();
    const float fov = camera->GetFovAngle();
    // Kept to show that undo restores the matrix derived from the angle, not just the angle
    // itself.
    const auto projection = camera->GetProjectionMatrix();
    ZelvarEditor::GUI::QT::SceneUndoStack stack;
    PerspectiveCameraWidget inspector(nullptr, &stack);
    inspector.SetCamera(camera);
    inspector.show();

    // Forty pixels at 0.1 per pixel widen the angle by 4 degrees.
    DragLabel(FieldOf<QFloatField>(&inspector, QStringLiteral("FOV Angle")), 40);
    EXPECT_FLOAT_EQ(camera->GetFovAngle(), fov + 4.0f);
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), QStringLiteral("Edit FOV Angle of Camera"));
    stack.undo();
    EXPECT_EQ(camera->GetFovAngle(), fov);
    EXPECT_EQ(camera->GetProjectionMatrix(), projection) << "the setter keeps the projection in step";
    // StartEditing saved the scene, so undoing the only step returns it to exactly that saved
    // state.
    EXPECT_FALSE(m_engine->GetSceneManager()->HasUnsavedChanges());
    stack.redo();
    EXPECT_FLOAT_EQ(camera->GetFovAngle(), fov + 4.0f);
}

TEST_F(SceneSettingsInspectorTest, WithoutACameraTheFieldsStayBlankAndEditsDoNothing)
{
    PerspectiveCameraWidget inspector;
    int changes = 0;
    QObject::connect(&inspector, &PerspectiveCameraWidget::ValueChanged, [&changes] { ++changes; });
    // Null is a permitted argument: the widget stays usable, and typing into it must neither crash
    // nor announce a change.
    inspector.SetCamera(nullptr);
    Type(FieldOf<QFloatField>(&inspector, QStringLiteral("Far Z")), QStringLiteral("3"));
    EXPECT_EQ(changes, 0);
}
