// The game entity inspector on a real editor core: showing an entity leaves it untouched, and
// a transform edit reaches the entity, marks the scene changed and asks for a render; the
// renderer and the ray-tracing component are attached, edited and removed. With an undo stack, a
// typed value or one label drag of the transform or of a component's field is one step that undo
// and redo replay on the same component object.
#include "GameEntityInspecterWidget.h"
#include "QFloatField.h"
#include "QMaterialField.h"
#include "QMeshField.h"
#include "QVector3Field.h"
#include "SceneEditFixture.h"
#include "SceneUndoStack.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using ZelvarEditor::GUI::QT::GameEntityInspecterWidget;
using ZelvarEngine::Vector3;

namespace
{
// Puts one entity, Crate, into the scene with values chosen so that rounding shows: a field that
// wrote its shortened text back would change them.
class EntityInspectorTest : public SceneEditFixture
{
protected:
    void SetUp() override
    {
        SceneEditFixture::SetUp();
        m_entity = std::make_shared<ZelvarEngine::GameEntity>("Crate");
        // More digits than a field shows: a write-back would round them.
        m_entity->transform->SetPosition({1.2345678f, -2.7182818f, 3.1415926f});
        m_entity->transform->SetRotation({0.0f, 0.7071068f, 0.7071068f}, 0.33333334f);
        // 1.0000001 is stored as the float just above 1, so even a write-back of a plain "1" would
        // be noticed. The y value of 2 is the scale that the zero scale test expects to be kept.
        m_entity->transform->SetScale({1.0000001f, 2.0f, 3.0f});
        m_engine->GetSceneManager()->AddEntity(m_entity);
        // Called after the entity is in place, so that adding it counts neither as an unsaved
        // change nor as a render request.
        StartEditing();
    }

    std::shared_ptr<ZelvarEngine::GameEntity> m_entity;
};
}  // namespace

TEST_F(EntityInspectorTest, ShowingAnEntityDoesNotChangeIt)
{
    // A copy by value. Through the pointer the transform would only be compared with itself.
    const ZelvarEngine::Transform before = *m_entity->transform;
    GameEntityInspecterWidget inspector(nullptr, m_entity);
    EXPECT_EQ(m_entity->transform->GetPosition(), before.GetPosition());
    EXPECT_EQ(m_entity->transform->GetRotationAxis(), before.GetRotationAxis());
    EXPECT_EQ(m_entity->transform->GetRotationAngle(), before.GetRotationAngle());
    EXPECT_EQ(m_entity->transform->GetScale(), before.GetScale());
    EXPECT_FALSE(m_engine->GetSceneManager()->HasUnsavedChanges());
    EXPECT_EQ(m_renderRequests, 0);
    auto* position = inspector.findChild<QVector3Field*>(QStringLiteral("positionField"));
    // The field shows a shortened number while the entity keeps 1.2345678, which the exact
    // comparisons above have shown.
    EXPECT_EQ(Input(position->findChild<QFloatField*>(QStringLiteral("xField")))->text(),
              QStringLiteral("1.2346"));
}

TEST_F(EntityInspectorTest, TransformEditsReachTheEntityAndTheView)
{
    GameEntityInspecterWidget inspector(nullptr, m_entity);
    inspector.show();
    // One row per transform field. `component` names the part of a vector field to type into and
    // is null for the angle, where the field found is itself the number field. `reached` reads the
    // entity afterwards.
    struct Edit
    {
        const char* field;
        const char* component;
        std::function<bool()> reached;
    };
    // The rows use y, x and z in turn, so a mix-up of components would show. The typed 5 differs
    // from the starting values, and the axis has to read back as 5, so it is stored as typed and
    // not brought to unit length.
    const std::vector<Edit> edits{
        {"positionField", "yField", [this] { return m_entity->transform->GetPosition().y == 5.0f; }},
        {"rotationAxisField", "xField", [this] { return m_entity->transform->GetRotationAxis().x == 5.0f; }},
        {"scaleField", "zField", [this] { return m_entity->transform->GetScale().z == 5.0f; }},
        {"rotationAngleField", nullptr, [this] { return m_entity->transform->GetRotationAngle() == 5.0f; }},
    };
    for (const auto& edit : edits)
    {
        auto* field = inspector.findChild<QWidget*>(QString::fromLatin1(edit.field));
        ASSERT_NE(field, nullptr) << edit.field;
        QWidget* number =
            edit.component ? field->findChild<QFloatField*>(QString::fromLatin1(edit.component)) : field;
        // The counter runs on through the loop, so each edit is measured against the number just
        // before it. A plain "greater than 0" would pass from the second row on without any new
        // request.
        const int requestsBefore = m_renderRequests;
        Type(number, QStringLiteral("5"));
        EXPECT_TRUE(edit.reached()) << edit.field;
        EXPECT_GT(m_renderRequests, requestsBefore) << edit.field;
    }
    EXPECT_TRUE(m_engine->GetSceneManager()->HasUnsavedChanges());
}

TEST_F(EntityInspectorTest, ALabelDragIsOneStepAndUndoShowsTheTransformBeforeIt)
{
    ZelvarEditor::GUI::QT::SceneUndoStack stack;
    GameEntityInspecterWidget inspector(nullptr, m_entity, &stack);
    inspector.show();
    const Vector3 before = m_entity->transform->GetPosition();
    auto* x = inspector.findChild<QVector3Field*>(QStringLiteral("positionField"))
                  ->findChild<QFloatField*>(QStringLiteral("xField"));
    auto* label = x->findChild<QLabel*>(QStringLiteral("label"));

    // Drags from x = 5 over 15, 25 and 35 to 45 before letting go. The position follows the drag,
    // but the four moves together have to leave a single step on the stack.
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    for (int step = 1; step <= 4; ++step)
    {
        QTest::mouseMove(label, QPoint(5 + 10 * step, 5));
    }
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(45, 5));
    const Vector3 dragged = m_entity->transform->GetPosition();
    // Stops the test if the drag had no effect, since undo and redo would then have nothing to
    // show.
    ASSERT_NE(dragged.x, before.x);
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), QStringLiteral("Move Crate"));

    stack.undo();
    // Equal to the last digit, so undo restores the stored value and not the shortened 1.2346 that
    // the field shows.
    EXPECT_EQ(m_entity->transform->GetPosition(), before);
    EXPECT_EQ(Input(x)->text(), QStringLiteral("1.2346")) << "the fields show the undone value";
    // Undoing the only step brings the scene back to where editing started, and it then no longer
    // counts as changed.
    EXPECT_FALSE(m_engine->GetSceneManager()->HasUnsavedChanges());
    stack.redo();
    EXPECT_EQ(m_entity->transform->GetPosition(), dragged);
}

TEST_F(EntityInspectorTest, EachTypedValueIsOneStep)
{
    ZelvarEditor::GUI::QT::SceneUndoStack stack;
    GameEntityInspecterWidget inspector(nullptr, m_entity, &stack);
    inspector.show();
    auto* angle = inspector.findChild<QFloatField*>(QStringLiteral("rotationAngleField"));

    Type(angle, QStringLiteral("12.5"));
    // Return ends the edit. The second value goes into the same field right afterwards and must
    // still become a step of its own instead of merging with the first.
    QTest::keyClick(Input(angle), Qt::Key_Return);
    Type(angle, QStringLiteral("40"));
    QTest::keyClick(Input(angle), Qt::Key_Return);
    EXPECT_EQ(stack.count(), 2);

    // Walks back from 40 to 12.5 and then to 0.33333334, the exact starting angle rather than its
    // shortened display.
    stack.undo();
    EXPECT_EQ(m_entity->transform->GetRotationAngle(), 12.5f);
    stack.undo();
    EXPECT_EQ(m_entity->transform->GetRotationAngle(), 0.33333334f);
}

// A zero typed into a scale field never reaches the entity, so neither a render nor an unsaved
// change follows. The field may show the 0 while it is being edited and returns to the stored
// scale when it loses the focus.
TEST_F(EntityInspectorTest, AZeroScaleIsRefusedAndTheKeptScaleShown)
{
    GameEntityInspecterWidget inspector(nullptr, m_entity);
    inspector.show();
    auto* scaleY = inspector.findChild<QVector3Field*>(QStringLiteral("scaleField"))
                       ->findChild<QFloatField*>(QStringLiteral("yField"));
    Type(scaleY, QStringLiteral("0"));
    EXPECT_EQ(m_entity->transform->GetScale().y, 2.0f);
    EXPECT_EQ(m_renderRequests, 0);
    EXPECT_FALSE(m_engine->GetSceneManager()->HasUnsavedChanges());
    // Sent straight to the input, so the test does not depend on the window really having the
    // keyboard focus.
    QFocusEvent leave(QEvent::FocusOut);
    QCoreApplication::sendEvent(Input(scaleY), &leave);
    EXPECT_EQ(Input(scaleY)->text(), QStringLiteral("2")) << "the field shows the scale kept";

    // On the way to 0.5 the typed "0" and "0." are passed over.
    Type(scaleY, QStringLiteral("0.5"));
    EXPECT_EQ(m_entity->transform->GetScale().y, 0.5f);
    EXPECT_TRUE(m_engine->GetSceneManager()->HasUnsavedChanges());
}

namespace
{
// The labels of `inspector` reading `text`, once replaced contents are gone.
int CountLabels(QWidget& inspector, const QString& text)
{
    // Replaced panel contents remain children until their deferred deletion is carried out.
    // Without this line the labels of the previous contents could be counted as well.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto labels = inspector.findChildren<QLabel*>();
    // Compares the whole text, so "Ray Tracing" does not match "No Ray Tracing Component is
    // attached". Hidden labels are counted too, because findChildren does not look at visibility.
    return static_cast<int>(std::count_if(labels.begin(), labels.end(),
                                          [&text](QLabel* label) { return label->text() == text; }));
}

// The panel's push button both adds and removes the component, and its text tells which of the two
// comes next. Callers look it up again for each use and do not keep the pointer.
QPushButton* RayTracingToggle(QWidget& inspector)
{
    return inspector.findChild<QWidget*>(QStringLiteral("rtPanel"))->findChild<QPushButton*>();
}
// Chooses `name` in the "Add Renderer" menu.
void AddRenderer(QWidget& inspector, const QString& name)
{
    for (QAction* action : inspector.findChild<QToolButton*>()->menu()->actions())
    {
        if (action->text() == name)
        {
            action->trigger();
            return;
        }
    }
    // Records the failure without stopping the test, so the caller's checks on the renderer still
    // run.
    ADD_FAILURE() << "no menu entry " << name.toStdString();
}

// The button exists even when there is no renderer and is then only hidden, so a test can always
// ask for it.
QPushButton* RemoveRenderer(QWidget& inspector)
{
    return inspector.findChild<QWidget*>(QStringLiteral("rendererPanel"))->findChild<QPushButton*>();
}
}  // namespace

// Takes each kind of renderer from the menu entry to the attached object and back to none. The
// "Add Renderer" button and the remove button have to swap places: exactly one of them is hidden
// at a time.
TEST_F(EntityInspectorTest, RenderersAreAddedReplacedAndRemoved)
{
    // The menu entry and the title shown are kept apart because they can differ: "G Buffer
    // Reflection Renderer" in the menu appears as "G Buffer Renderer" in the panel.
    struct Case
    {
        const char* entry;
        const char* title;
        std::function<bool(const std::shared_ptr<ZelvarEngine::Renderer>&)> isKind;
    };
    const Case cases[]{
        {"Mesh Renderer", "Mesh Renderer",
         [](const auto& renderer)
         { return std::dynamic_pointer_cast<ZelvarEngine::MeshRenderer>(renderer) != nullptr; }},
        {"Spline Renderer", "Spline Renderer",
         [](const auto& renderer)
         { return std::dynamic_pointer_cast<ZelvarEngine::SplineRenderer>(renderer) != nullptr; }},
        {"G Buffer Reflection Renderer", "G Buffer Renderer",
         [](const auto& renderer) {
             return std::dynamic_pointer_cast<ZelvarEngine::GBufferRTReflectionRenderer>(renderer) != nullptr;
         }},
    };
    GameEntityInspecterWidget inspector(nullptr, m_entity);
    EXPECT_EQ(CountLabels(inspector, QStringLiteral("No Renderer is attached")), 1);
    // Asks for isHidden and not for isVisible, because the inspector itself is never shown in this
    // test. isVisible would be false for every child, whatever the inspector does with its
    // buttons.
    EXPECT_TRUE(RemoveRenderer(inspector)->isHidden());
    for (const Case& c : cases)
    {
        AddRenderer(inspector, QString::fromLatin1(c.entry));
        EXPECT_TRUE(c.isKind(m_entity->renderer)) << c.entry;
        EXPECT_EQ(CountLabels(inspector, QString::fromLatin1(c.title)), 1) << c.entry;
        EXPECT_TRUE(inspector.findChild<QToolButton*>()->isHidden()) << c.entry;
        EXPECT_FALSE(RemoveRenderer(inspector)->isHidden()) << c.entry;
        // Leaves the entity without a renderer, so the next round starts from the empty state
        // again.
        RemoveRenderer(inspector)->click();
        EXPECT_EQ(m_entity->renderer, nullptr) << c.entry;
        EXPECT_EQ(CountLabels(inspector, QStringLiteral("No Renderer is attached")), 1) << c.entry;
        EXPECT_FALSE(inspector.findChild<QToolButton*>()->isHidden()) << c.entry;
    }
    EXPECT_TRUE(m_engine->GetSceneManager()->HasUnsavedChanges());
}

TEST_F(EntityInspectorTest, ARendererWithoutEditorIsNamedAndCanBeRemoved)
{
    // A plain base object stands for a kind of renderer without an editor. It is attached
    // directly, before the inspector is built.
    m_entity->renderer = std::make_shared<ZelvarEngine::Renderer>();
    GameEntityInspecterWidget inspector(nullptr, m_entity);
    EXPECT_EQ(CountLabels(inspector, QStringLiteral("No GUI is available for this renderer")), 1);
    RemoveRenderer(inspector)->click();
    EXPECT_EQ(m_entity->renderer, nullptr);
}

TEST_F(EntityInspectorTest, ANewSplineShowsItsDefaultsAndEditsRebuildIt)
{
    GameEntityInspecterWidget inspector(nullptr, m_entity);
    AddRenderer(inspector, QStringLiteral("Spline Renderer"));
    auto spline = std::dynamic_pointer_cast<ZelvarEngine::SplineRenderer>(m_entity->renderer);
    ASSERT_NE(spline, nullptr);
    // The panel's earlier contents have to be gone before the search below, or it could find a
    // widget that is about to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* panel = inspector.findChild<QWidget*>(QStringLiteral("rendererPanel"));
    auto* segments = panel->findChild<QSpinBox*>(QStringLiteral("segmentsBox"));
    EXPECT_EQ(segments->value(), 10);
    QFloatField* width = nullptr;
    // The width is found by its label among the panel's number fields, which include the
    // components of the vector fields.
    for (auto* field : panel->findChildren<QFloatField*>())
    {
        if (field->labelText() == QStringLiteral("Width"))
        {
            width = field;
        }
    }
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->value(), 1.0);

    // Cleared first, so that the flag seen after typing can only come from this edit. It is what
    // marks the curve to be built again.
    spline->isChanged = false;
    const int before = m_renderRequests;
    Type(width, QStringLiteral("3"));
    EXPECT_EQ(spline->width, 3.0f);
    EXPECT_TRUE(spline->isChanged);
    EXPECT_GT(m_renderRequests, before);

    // Sets a number below the allowed range: -5 has to become 1 both in the renderer and in the
    // box, so the two do not drift apart.
    segments->setValue(-5);
    EXPECT_EQ(spline->segmentCount, 1) << "a curve keeps at least one segment";
    EXPECT_EQ(segments->value(), 1);

    // The second vector field belongs to point2. The typed text lands in its x component, as the
    // next check shows.
    Type(panel->findChildren<QVector3Field*>().at(1), QStringLiteral("2"));
    EXPECT_EQ(spline->curve.point2.x, 2.0f);

    // Chosen while the spline is still attached. The action is triggered directly, so a hidden
    // menu button does not matter, and the new renderer takes the old one's place.
    AddRenderer(inspector, QStringLiteral("Mesh Renderer"));
    EXPECT_EQ(std::dynamic_pointer_cast<ZelvarEngine::SplineRenderer>(m_entity->renderer), nullptr);
}

// Edits the spline by drag, by typed number and through the spin box. Each edit is undone and
// redone on the same renderer object, which must also be marked for rebuilding, since restored
// numbers alone would leave the old curve in view.
TEST_F(EntityInspectorTest, EachSplineFieldEditIsOneStepThatRebuildsTheCurveWhenUndone)
{
    const auto spline = std::make_shared<ZelvarEngine::SplineRenderer>();
    m_entity->renderer = spline;
    ZelvarEditor::GUI::QT::SceneUndoStack stack;
    GameEntityInspecterWidget inspector(nullptr, m_entity, &stack);
    inspector.show();
    // The renderer panel as it is now: an undo or redo shows the renderer anew.
    const auto panel = [&inspector]
    {
        // Carries out pending deletions before the panel is searched, so that the field found
        // belongs to the renderer shown now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return inspector.findChild<QWidget*>(QStringLiteral("rendererPanel"));
    };
    // Looks for a vector field with this label first and takes its x component, otherwise for a
    // plain number field. "Point 3" gives the x of that point, and "Width" gives the field itself.
    const auto number = [&panel](const QString& label)
    {
        for (auto* vector : panel()->findChildren<QVector3Field*>())
        {
            if (vector->labelText() == label)
            {
                return vector->findChild<QFloatField*>(QStringLiteral("xField"));
            }
        }
        return FieldOf<QFloatField>(panel(), label);
    };
    const auto typeAndLeave = [](QLineEdit* input, const QString& text)
    {
        // The first key typed replaces the selected text. The helper serves both the number fields
        // and the line edit inside the spin box.
        input->selectAll();
        QTest::keyClicks(input, text);
        QTest::keyClick(input, Qt::Key_Return);
    };
    struct Case
    {
        const char* field;
        std::function<void()> edit;
        std::function<float()> value;
    };
    // The functions look their field up when they run, not when the table is built, because an
    // undo or redo in an earlier round replaces the widgets. Typing "125" for the segments passes
    // 1 and 12 on the way and still has to be one step.
    const Case cases[] = {
        {"Width", [&] { DragLabel(number(QStringLiteral("Width")), 30); }, [&] { return spline->width; }},
        {"Tile Factor",
         [&] { typeAndLeave(Input(number(QStringLiteral("Tile Factor"))), QStringLiteral("2.25")); },
         [&] { return spline->tileFactor; }},
        {"Point 3", [&] { DragLabel(number(QStringLiteral("Point 3")), -20); },
         [&] { return spline->curve.point3.x; }},
        {"Segments",
         [&]
         { typeAndLeave(panel()->findChild<QSpinBox*>()->findChild<QLineEdit*>(), QStringLiteral("125")); },
         [&] { return static_cast<float>(spline->segmentCount); }},
    };
    for (const Case& edit : cases)
    {
        const float before = edit.value();
        const int steps = stack.count();
        edit.edit();
        const float after = edit.value();
        // An edit without effect would make the undo and redo checks below meaningless.
        EXPECT_NE(after, before) << edit.field;
        EXPECT_EQ(stack.count(), steps + 1) << edit.field << ": one step";
        EXPECT_EQ(stack.undoText(), QStringLiteral("Edit %1 of Crate").arg(QString::fromLatin1(edit.field)));

        // The edit itself has set the flag, so it is cleared here to show that the undo sets it
        // again.
        spline->isChanged = false;
        stack.undo();
        EXPECT_EQ(edit.value(), before) << edit.field;
        EXPECT_TRUE(spline->isChanged) << edit.field << ": the undone curve is rebuilt";
        // The entity must still hold the same renderer object, since the table's functions and any
        // older steps refer to it.
        EXPECT_EQ(m_entity->renderer, spline) << edit.field;
        // Keeps the edit, so the later rows work on a spline that already carries the earlier
        // changes, and the stack grows by one each round.
        stack.redo();
        EXPECT_EQ(edit.value(), after) << edit.field;
    }
}

TEST_F(EntityInspectorTest, RayTracingComponentIsAttachedAndRemovedWithOneButton)
{
    GameEntityInspecterWidget inspector(nullptr, m_entity);
    EXPECT_EQ(RayTracingToggle(inspector)->text(), QStringLiteral("Add Ray Tracing Component"));
    EXPECT_EQ(CountLabels(inspector, QStringLiteral("No Ray Tracing Component is attached")), 1);
    // Adds, removes and adds again, so attaching after a removal is covered too. The last value
    // has to be true, because the checks after the loop read the component.
    for (bool attached : {true, false, true})
    {
        RayTracingToggle(inspector)->click();
        EXPECT_EQ(m_entity->rayTracingComponent != nullptr, attached);
        EXPECT_EQ(RayTracingToggle(inspector)->text(), attached
                                                           ? QStringLiteral("Remove Ray Tracing Component")
                                                           : QStringLiteral("Add Ray Tracing Component"));
        EXPECT_EQ(CountLabels(inspector, QStringLiteral("Ray Tracing")), attached ? 1 : 0);
        EXPECT_EQ(CountLabels(inspector, QStringLiteral("No Ray Tracing Component is attached")),
                  attached ? 0 : 1);
    }
    // A newly attached component starts without mesh and material; the user has to choose both.
    EXPECT_EQ(m_entity->rayTracingComponent->mesh, nullptr);
    EXPECT_EQ(m_entity->rayTracingComponent->material, nullptr);
    EXPECT_TRUE(m_engine->GetSceneManager()->HasUnsavedChanges());
}

namespace
{
// For tests that need meshes and materials to choose from, which the sample project brings along.
// It adds no entity of its own, so each test adds one and calls StartEditing afterwards.
class SampleEntityInspectorTest : public SceneEditFixture
{
protected:
    SampleEntityInspectorTest() : SceneEditFixture(true, SampleProjectTemplate()) {}
};
}  // namespace

TEST_F(SampleEntityInspectorTest, ChoosingAComponentsMeshOrMaterialIsOneStepOnTheSameComponent)
{
    const auto meshes = m_engine->GetAssetManager()->GetAllMeshEntries();
    // Two meshes are needed: the first is the one set at the start, and the second is the one
    // chosen. With a single mesh no change could be made.
    ASSERT_GE(meshes.size(), 2u);
    auto entity = std::make_shared<ZelvarEngine::GameEntity>("Traced");
    const auto renderer = std::make_shared<ZelvarEngine::MeshRenderer>();
    // The mesh is set but the material is left empty, so the undo further down has to restore both
    // a real earlier value and an empty one.
    renderer->mesh = meshes[0].object;
    entity->renderer = renderer;
    entity->rayTracingComponent = std::make_shared<ZelvarEngine::RayTracingComponent>();
    entity->rayTracingComponent->mesh = meshes[0].object;
    m_engine->GetSceneManager()->AddEntity(entity);
    StartEditing();
    ZelvarEditor::GUI::QT::SceneUndoStack stack;
    GameEntityInspecterWidget inspector(nullptr, entity, &stack);
    // Chooses the entry at `index` of the picker of type `Field` in the panel `panel`.
    const auto choose = [&inspector]<class Field>(const char* panel, int index, const Field*)
    {
        // Choosing may rebuild the panel, so widgets waiting for deletion are removed before each
        // search.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* box = inspector.findChild<QWidget*>(QString::fromLatin1(panel))
                        ->findChild<Field*>()
                        ->template findChild<QComboBox*>(QStringLiteral("selectBox"));
        // Inside a lambda this leaves only the lambda. The test itself goes on, and its next check
        // on the undo text then fails as well.
        ASSERT_GT(box->count(), index) << panel;
        box->setCurrentIndex(index);
        // Lets queued events run, so that the choice has reached the component before the caller
        // looks at it.
        QCoreApplication::processEvents();
    };

    // The null pointer is never used; its type alone tells the lambda which kind of picker to look
    // for.
    choose("rendererPanel", 1, static_cast<const QMeshField*>(nullptr));
    EXPECT_EQ(stack.undoText(), QStringLiteral("Edit Mesh of Traced"));
    // The first entry is a real change here, because the renderer had no material until now.
    choose("rendererPanel", 0, static_cast<const QMaterialField*>(nullptr));
    EXPECT_EQ(stack.undoText(), QStringLiteral("Edit Material of Traced"));
    // Remembered from the choice itself, so the redo below can be compared with it without knowing
    // which material stands first.
    const auto material = renderer->material;
    ASSERT_NE(material, nullptr);
    choose("rtPanel", 1, static_cast<const QMeshField*>(nullptr));
    ASSERT_EQ(stack.count(), 3) << "one step per choice";

    // Undoes the three choices at once: the renderer gets the first mesh and no material again,
    // the ray-tracing component its first mesh, and the scene counts as unchanged.
    stack.setIndex(0);
    EXPECT_EQ(entity->renderer, renderer);
    EXPECT_EQ(renderer->mesh, meshes[0].object);
    EXPECT_EQ(renderer->material, nullptr);
    EXPECT_EQ(entity->rayTracingComponent->mesh, meshes[0].object);
    EXPECT_FALSE(m_engine->GetSceneManager()->HasUnsavedChanges());
    // Redoes all three. The later checks go through the same `renderer` pointer, so the replay has
    // to work on the object that was there from the start.
    stack.setIndex(3);
    EXPECT_EQ(renderer->mesh, meshes[1].object);
    EXPECT_EQ(renderer->material, material);
    EXPECT_EQ(entity->rayTracingComponent->mesh, meshes[1].object);
}

TEST_F(SampleEntityInspectorTest, RayTracingMeshAndMaterialAreShownAndChosen)
{
    const auto meshes = m_engine->GetAssetManager()->GetAllMeshEntries();
    ASSERT_GE(meshes.size(), 2u);
    auto entity = std::make_shared<ZelvarEngine::GameEntity>("Traced");
    entity->rayTracingComponent = std::make_shared<ZelvarEngine::RayTracingComponent>();
    // Set before the inspector is built, so the picker has to find the entry that fits the
    // component instead of starting empty.
    entity->rayTracingComponent->mesh = meshes[0].object;
    m_engine->GetSceneManager()->AddEntity(entity);
    StartEditing();
    GameEntityInspecterWidget inspector(nullptr, entity);
    EXPECT_FALSE(m_engine->GetSceneManager()->HasUnsavedChanges()) << "showing writes nothing back";

    auto* panel = inspector.findChild<QWidget*>(QStringLiteral("rtPanel"));
    auto* meshBox = panel->findChild<QMeshField*>()->findChild<QComboBox*>(QStringLiteral("selectBox"));
    // The picker lists the meshes in the order of GetAllMeshEntries, so the first mesh stands at
    // index 0. Starting there also makes the choice of index 1 a real change.
    ASSERT_EQ(meshBox->currentIndex(), 0);
    meshBox->setCurrentIndex(1);
    QCoreApplication::processEvents();
    // Compares pointers: the component has to use the mesh object of the chosen entry itself.
    EXPECT_EQ(entity->rayTracingComponent->mesh, meshes[1].object);
    EXPECT_GT(m_renderRequests, 0);
    EXPECT_TRUE(m_engine->GetSceneManager()->HasUnsavedChanges());
}
