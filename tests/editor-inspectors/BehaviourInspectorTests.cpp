// The behaviour list on a real editor core: behaviours are listed by type, added from the menu
// to the open scene, edited in place and removed; every change marks the scene changed, asks
// for a render and survives saving and opening the scene again. With an undo stack, each field
// edit is one step that undo and redo replay on the same behaviour objects.
#include "BehaviourEditor.h"
#include "BehaviourItemWidget.h"
#include "BehaviourListWidget.h"
#include "QFloatField.h"
#include "QTextField.h"
#include "QTransformField.h"
#include "QVector3Field.h"
#include "SceneEditFixture.h"
#include "SceneUndoStack.h"

#include <ZelvarEditor/Behaviours/BasicCameraNavigator.h>
#include <ZelvarEditor/Behaviours/EntityMover.h>
#include <ZelvarEditor/Behaviours/EntityPositionController.h>
#include <ZelvarEditor/Behaviours/EntityRotator.h>
#include <ZelvarEditor/Behaviours/MaterialValueModifier.h>

#include <ZelvarEngine/Scene/GameEntity.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using namespace ZelvarEditor::Core;

namespace
{
// Stands for a behaviour type the list does not know. The first test expects it under the plain
// title "Behaviour" and without an editor, so it has to stay a type that no editor is made for.
struct IdleBehaviour : ZelvarEngine::Behaviour
{
    void Update(float /*seconds*/) override {}
};

// Gives the tests an open scene with two entities, Crate and then Lamp. The order matters: the
// tests choose entities by their index in the transform box, where 0 is Crate and 1 is Lamp.
class BehaviourInspectorTest : public SceneEditFixture
{
protected:
    void SetUp() override
    {
        SceneEditFixture::SetUp();
        for (const char* name : {"Crate", "Lamp"})
        {
            m_entities.push_back(std::make_shared<ZelvarEngine::GameEntity>(name));
            m_engine->GetSceneManager()->AddEntity(m_entities.back());
        }
        // Comes after the entities are added, so that a test begins with no unsaved changes and no
        // render requests counted. ShowingABehaviourDoesNotChangeIt relies on both.
        StartEditing();
    }

    // Asks the scene manager on each call instead of keeping the pointer, so that after LoadScene
    // the saving test reads the scene that is open then.
    std::shared_ptr<ZelvarEngine::Scene> Scene() const
    {
        return m_engine->GetSceneManager()->GetCurrentScene();
    }

    // The live items of `list`, in order.
    static QList<BehaviourItemWidget*> Items(QWidget& list)
    {
        // A widget given to deleteLater stays a child of its parent until its DeferredDelete event
        // is delivered. Without this line the search below could still return items that were
        // already removed, and the counts would be wrong.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return list.findChildren<BehaviourItemWidget*>();
    }

    static QString Title(QWidget* item)
    {
        return item->findChild<QLabel*>(QStringLiteral("titleLabel"))->text();
    }

    // Triggers the first menu action whose visible text is `name`, as a click on it would. Without
    // a match the list stays as it is and the failure is recorded, but the calling test goes on.
    static void AddFromMenu(QWidget& list, const QString& name)
    {
        for (QAction* action : list.findChild<QToolButton*>()->menu()->actions())
        {
            if (action->text() == name)
            {
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no menu entry " << name.toStdString();
    }

    // Finds the entity box of the first transform field below `editor`. Given a whole list, that
    // is clear only while the list holds a single behaviour with such a field.
    static QComboBox* Combo(QWidget* editor)
    {
        return editor->findChild<QTransformField*>()->findChild<QComboBox*>(QStringLiteral("selectBox"));
    }

    // In the order they were added: [0] is Crate and [1] is Lamp. Holding them here lets a test
    // compare a behaviour's transform with the entity's own.
    std::vector<std::shared_ptr<ZelvarEngine::GameEntity>> m_entities;
};
}  // namespace

TEST_F(BehaviourInspectorTest, ListsTheScenesBehavioursByTypeAndUnknownOnesAsBehaviour)
{
    // Filled before the list is built, which then has to show what it finds. The unknown type
    // stands in the middle, so that its removal below can be told from dropping the first or the
    // last.
    Scene()->behaviours = {std::make_shared<EntityRotator>(), std::make_shared<IdleBehaviour>(),
                           std::make_shared<MaterialValueModifier>()};
    BehaviourListWidget list(nullptr, Scene());
    const auto items = Items(list);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(Title(items[0]), QStringLiteral("Entity Rotator"));
    EXPECT_EQ(Title(items[1]), QStringLiteral("Behaviour"));
    EXPECT_EQ(items[1]->findChild<BehaviourEditor*>(), nullptr) << "an unknown type has no editor";
    EXPECT_EQ(Title(items[2]), QStringLiteral("Material Value Modifier"));

    // The item's push button removes its behaviour from the scene, which has to work for a type
    // without an editor too.
    items[1]->findChild<QPushButton*>()->click();
    EXPECT_EQ(Items(list).size(), 2);
    ASSERT_EQ(Scene()->behaviours.size(), 2u);
    // After the removal the rotator and the modifier remain, so index 1 now holds the modifier and
    // the cast gives null. Had another behaviour been dropped, the size would still be 2 but the
    // idle one could be found here.
    EXPECT_EQ(dynamic_cast<IdleBehaviour*>(Scene()->behaviours[1].get()), nullptr);
    EXPECT_TRUE(m_engine->GetSceneManager()->HasUnsavedChanges());
}

TEST_F(BehaviourInspectorTest, EachMenuEntryAppendsANewBehaviourOfItsTypeToTheOpenScene)
{
    struct Case
    {
        QString name;
        std::function<bool(ZelvarEngine::Behaviour*)> isOfType;
    };
    // The order is used after the loop: the navigator comes first, where front() finds it, and the
    // mover comes last, so that adding another one puts two movers side by side.
    const std::vector<Case> cases{
        {"Basic Camera Navigator", [](auto* b) { return dynamic_cast<BasicCameraNavigator*>(b) != nullptr; }},
        {"Material Value Modifier",
         [](auto* b) { return dynamic_cast<MaterialValueModifier*>(b) != nullptr; }},
        {"Entity Rotator", [](auto* b) { return dynamic_cast<EntityRotator*>(b) != nullptr; }},
        {"Entity Position Controller",
         [](auto* b) { return dynamic_cast<EntityPositionController*>(b) != nullptr; }},
        {"Entity Mover", [](auto* b) { return dynamic_cast<EntityMover*>(b) != nullptr; }},
    };
    BehaviourListWidget list(nullptr, Scene());
    for (const auto& [name, isOfType] : cases)
    {
        // Starts each round afresh, so that the unsaved changes and the render requests checked
        // below come from this entry and not from the one before. The list and the behaviours
        // added so far stay.
        StartEditing();
        AddFromMenu(list, name);
        // Has to stop the test, since back() on an empty vector is undefined.
        ASSERT_FALSE(Scene()->behaviours.empty()) << name.toStdString();
        EXPECT_TRUE(isOfType(Scene()->behaviours.back().get())) << name.toStdString();
        EXPECT_EQ(Title(Items(list).back()), name);
        // Compares shared pointers, so the item must hold the very object that is in the scene. An
        // equal copy would fail, and edits made to a copy would never reach the scene.
        EXPECT_EQ(Items(list).back()->GetBehaviour(), Scene()->behaviours.back());
        EXPECT_TRUE(m_engine->GetSceneManager()->HasUnsavedChanges()) << name.toStdString();
        EXPECT_GT(m_renderRequests, 0) << name.toStdString();
    }
    const auto navigator = std::dynamic_pointer_cast<BasicCameraNavigator>(Scene()->behaviours.front());
    EXPECT_EQ(navigator->GetCamera(), Scene()->camera) << "a new navigator flies the scene's camera";

    AddFromMenu(list, QStringLiteral("Entity Mover"));
    const auto& behaviours = Scene()->behaviours;
    // Five entries from the table and the second mover make six. Nothing was replaced on the way.
    ASSERT_EQ(behaviours.size(), cases.size() + 1);
    EXPECT_NE(behaviours[behaviours.size() - 1], behaviours[behaviours.size() - 2])
        << "two independent movers";
}

TEST_F(BehaviourInspectorTest, ALongListScrollsInsteadOfGrowingThePanel)
{
    // Twelve items are far more than the two item heights allowed below, so a list that asked for
    // the room of all its items would clearly fail.
    for (int i = 0; i < 12; ++i)
    {
        Scene()->behaviours.push_back(std::make_shared<EntityMover>());
    }
    BehaviourListWidget list(nullptr, Scene());
    list.show();
    QCoreApplication::processEvents();
    // A list that needed all its items' height would push "Add Custom Behaviour" out of the panel.
    EXPECT_LT(list.minimumSizeHint().height(), 2 * Items(list).front()->sizeHint().height());
}

TEST_F(BehaviourInspectorTest, ShowingABehaviourDoesNotChangeIt)
{
    const auto mover = std::make_shared<EntityMover>();
    // More digits than a field shows: a write-back would round them.
    mover->SetStart(0.12345678f);
    // Only x has more digits than its field shows, and only x is compared below. For 1.2345678 a
    // number field shows 1.2346, so a value written back from the text would no longer be equal.
    mover->SetPoint1({1.2345678f, 2.0f, 3.0f});
    // Lamp is the second entry, so a box that merely stood at its first entry would show Crate and
    // be noticed.
    mover->SetTransform(m_entities[1]->transform);
    Scene()->behaviours.push_back(mover);
    BehaviourListWidget list(nullptr, Scene());
    // Lets queued events run first, so that a write-back that arrives late is caught as well as
    // one made while the list is built.
    QCoreApplication::processEvents();
    EXPECT_EQ(mover->GetStart(), 0.12345678f);
    EXPECT_EQ(mover->GetPoint1().x, 1.2345678f);
    EXPECT_EQ(mover->GetTransform(), m_entities[1]->transform);
    EXPECT_EQ(Combo(&list)->currentText(), QStringLiteral("Lamp"));
    EXPECT_FALSE(m_engine->GetSceneManager()->HasUnsavedChanges());
    EXPECT_EQ(m_renderRequests, 0);
}

// Types 1.5 into one number field after another and reads it back through the behaviour's own
// getter. A row names the field by its label, so a renamed label fails here too.
TEST_F(BehaviourInspectorTest, EditsReachTheBehaviourObject)
{
    struct Case
    {
        std::shared_ptr<ZelvarEngine::Behaviour> behaviour;
        QString label;
        bool vector;  // a vector field: its x component is typed
        std::function<float()> stored;
    };
    // Made outside the table, because its functions capture these pointers by reference and read
    // the values after the edit. The behaviours are not put into the scene, and an edit still has
    // to mark it as changed.
    const auto navigator = std::make_shared<BasicCameraNavigator>();
    const auto mover = std::make_shared<EntityMover>();
    const auto controller = std::make_shared<EntityPositionController>();
    const auto rotator = std::make_shared<EntityRotator>();
    const auto modifier = std::make_shared<MaterialValueModifier>();
    const std::vector<Case> cases{
        {navigator, "Forward Speed", false, [&] { return navigator->GetForwardMoveSpeed(); }},
        {navigator, "Side Speed", false, [&] { return navigator->GetSideMoveSpeed(); }},
        {navigator, "Rotate Speed", false, [&] { return navigator->GetRotateSpeed(); }},
        {mover, "Point 1", true, [&] { return mover->GetPoint1().x; }},
        {mover, "Point 2", true, [&] { return mover->GetPoint2().x; }},
        {mover, "Start Position (0-1)", false, [&] { return mover->GetStart(); }},
        {mover, "Movement Speed", false, [&] { return mover->GetSpeed(); }},
        {controller, "Movement Speed", false, [&] { return controller->GetSpeed(); }},
        {rotator, "Rotation Speed", false, [&] { return rotator->GetSpeed(); }},
        {rotator, "Rotation Axis", true, [&] { return rotator->GetAxis().x; }},
        {modifier, "Speed", false, [&] { return modifier->GetSpeed(); }},
        {modifier, "Min Value", false, [&] { return modifier->GetMinValue(); }},
        {modifier, "Max Value", false, [&] { return modifier->GetMaxValue(); }},
    };
    for (const auto& [behaviour, label, vector, stored] : cases)
    {
        StartEditing();
        // A new item for each row, so the label is looked up in one behaviour's editor only.
        // "Movement Speed" exists for both the mover and the controller and would be ambiguous in
        // a shared list.
        BehaviourItemWidget item(nullptr, behaviour);
        QWidget* number =
            vector ? FieldOf<QVector3Field>(&item, label)->findChild<QFloatField*>(QStringLiteral("xField"))
                   : FieldOf<QFloatField>(&item, label);
        ASSERT_NE(number, nullptr) << label.toStdString();
        // Out of the start position's 0-1 on purpose: the editor stores what is typed.
        Type(number, QStringLiteral("1.5"));
        // Exact comparison is fine here, because 1.5 has an exact float value.
        EXPECT_EQ(stored(), 1.5f) << label.toStdString();
        EXPECT_TRUE(m_engine->GetSceneManager()->HasUnsavedChanges()) << label.toStdString();
        EXPECT_GT(m_renderRequests, 0) << label.toStdString();
    }
}

TEST_F(BehaviourInspectorTest, TheTransformFieldPointsTheBehaviourAtAnEntity)
{
    const auto rotator = std::make_shared<EntityRotator>();
    rotator->SetTransform(m_entities[0]->transform);
    BehaviourItemWidget item(nullptr, rotator);
    EXPECT_EQ(Combo(&item)->currentText(), QStringLiteral("Crate"));
    // Index 1 is Lamp, the second entity added. The box stood at Crate, so this is a real change
    // and Qt reports it.
    Combo(&item)->setCurrentIndex(1);
    QCoreApplication::processEvents();
    // Pointer equality: the behaviour has to share the entity's own transform. With a copy it
    // would move something that the scene does not show.
    EXPECT_EQ(rotator->GetTransform(), m_entities[1]->transform);
    EXPECT_TRUE(m_engine->GetSceneManager()->HasUnsavedChanges());
}

TEST_F(BehaviourInspectorTest, ABehaviourOfADeletedEntityNamesNoEntityUntilOneIsChosen)
{
    // This pointer keeps the entity alive after it leaves the scene. The mover's transform is
    // therefore still a valid object that merely belongs to no listed entity.
    const auto gone = std::make_shared<ZelvarEngine::GameEntity>("Gone");
    const auto scenes = m_engine->GetSceneManager();
    const auto goneId = scenes->AddEntity(gone);
    const auto mover = std::make_shared<EntityMover>();
    mover->SetTransform(gone->transform);
    ASSERT_TRUE(scenes->RemoveEntity(goneId));

    BehaviourItemWidget item(nullptr, mover);
    // Index -1 is how a combo box says that nothing is selected. The count of 2 shows that only
    // Crate and Lamp are offered, with no entry added for the missing entity.
    EXPECT_EQ(Combo(&item)->currentIndex(), -1);
    EXPECT_EQ(Combo(&item)->count(), 2);
    // Going from -1 to 0 is a change, so the choice is reported. Had the box already stood at
    // Crate without the mover using it, choosing Crate would have changed nothing.
    Combo(&item)->setCurrentIndex(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(mover->GetTransform(), m_entities[0]->transform);
}

TEST_F(BehaviourInspectorTest, FieldNamesTheMaterialHasNoValueForAreRefused)
{
    ZelvarEngine::Rendering::ProgramPropertyList properties;
    // The material's only uniform, so "roughness" is the one name the field can accept while this
    // material is set.
    properties.uniforms = {{"roughness", 0, sizeof(float)}};
    const auto modifier = std::make_shared<MaterialValueModifier>();
    modifier->SetFieldName("roughness");
    modifier->SetMaterial(std::make_shared<ZelvarEngine::Rendering::Material>(nullptr, properties));
    BehaviourItemWidget item(nullptr, modifier);
    auto* name = FieldOf<QTextField>(&item, QStringLiteral("Field Name"));
    auto* input = name->findChild<QLineEdit*>();
    EXPECT_EQ(input->text(), QStringLiteral("roughness"));

    struct Case
    {
        QString typed;
        std::string kept;
    };
    // The accepted name comes last on purpose: after two refused texts it also has to take the red
    // marking away again.
    for (const auto& [typed, kept] :
         {Case{"metalness", "roughness"}, Case{"", "roughness"}, Case{"roughness", "roughness"}})
    {
        // Sets the whole text in one change, so no half-typed names are checked on the way.
        input->setText(typed);
        EXPECT_EQ(modifier->GetFieldName(), kept) << typed.toStdString();
        EXPECT_EQ(input->styleSheet().contains(QStringLiteral("red")), typed != QStringLiteral("roughness"))
            << typed.toStdString();
    }
    // Covers the third round too: entering the name that is already stored does not count as a
    // change.
    EXPECT_FALSE(m_engine->GetSceneManager()->HasUnsavedChanges()) << "no refused name was stored";

    // Without a material there is nothing to check a name against.
    modifier->SetMaterial(nullptr);
    // A second item, built after the material was taken away, because the modifier was changed
    // directly and not through the first item.
    BehaviourItemWidget unbound(nullptr, modifier);
    FieldOf<QTextField>(&unbound, QStringLiteral("Field Name"))
        ->findChild<QLineEdit*>()
        ->setText("metalness");
    EXPECT_EQ(modifier->GetFieldName(), "metalness");
    EXPECT_TRUE(m_engine->GetSceneManager()->HasUnsavedChanges());
}

TEST_F(BehaviourInspectorTest, EachFieldEditIsOneStepThatUndoAndRedoReplayByteForByte)
{
    const auto rotator = std::make_shared<EntityRotator>();
    rotator->SetTransform(m_entities[0]->transform);
    const auto modifier = std::make_shared<MaterialValueModifier>();
    // The modifier has no material, so the new name typed further down is accepted without a
    // check.
    modifier->SetFieldName("roughness");
    Scene()->behaviours = {rotator, std::make_shared<EntityMover>(), modifier,
                           std::make_shared<BasicCameraNavigator>()};
    // A copy of the vector that shares the objects. It is compared after each undo to show that
    // the behaviours were changed in place and not replaced by new ones.
    const auto behaviours = Scene()->behaviours;
    // Declared before the list, so that it is destroyed after the widget that uses it.
    ZelvarEditor::GUI::QT::SceneUndoStack stack;
    BehaviourListWidget list(nullptr, Scene(), &stack);
    list.show();
    const auto typeAndLeave = [](QLineEdit* input, const QString& text)
    {
        // Clearing, typing and Return together have to end up as one step, although the text
        // changes with each key on the way.
        input->clear();
        QTest::keyClicks(input, text);
        QTest::keyClick(input, Qt::Key_Return);
    };
    using Shown = QList<BehaviourItemWidget*>;
    struct Case
    {
        const char* undoText;
        std::function<void(const Shown&)> edit;
    };
    // The items follow the order in the scene: 0 is the rotator, 1 the mover, 2 the modifier and 3
    // the navigator. The edits cover a label drag, an entity choice, a typed number and a typed
    // name.
    const Case cases[] = {
        {"Edit Rotation Speed of Entity Rotator", [](const Shown& items)
         { DragLabel(FieldOf<QFloatField>(items[0], QStringLiteral("Rotation Speed")), 30); }},
        {"Edit Transform of Entity Rotator",
         [](const Shown& items)
         {
             Combo(items[0])->setCurrentIndex(1);
             QCoreApplication::processEvents();
         }},
        {"Edit Point 2 of Entity Mover",
         [&](const Shown& items)
         {
             typeAndLeave(Input(FieldOf<QVector3Field>(items[1], QStringLiteral("Point 2"))
                                    ->findChild<QFloatField*>(QStringLiteral("xField"))),
                          QStringLiteral("-7.25"));
         }},
        {"Edit Field Name of Material Value Modifier",
         [&](const Shown& items)
         {
             typeAndLeave(
                 FieldOf<QTextField>(items[2], QStringLiteral("Field Name"))->findChild<QLineEdit*>(),
                 QStringLiteral("metalness"));
         }},
        {"Edit Forward Speed of Basic Camera Navigator", [](const Shown& items)
         { DragLabel(FieldOf<QFloatField>(items[3], QStringLiteral("Forward Speed")), -20); }},
    };
    for (const Case& edit : cases)
    {
        // Compares whole saved scenes, so an undo that restores the edited field but disturbs
        // another one fails as well.
        const std::string before = SavedScene();
        const int steps = stack.count();
        // Fetches the items anew for each edit, since the undo and redo of the round before may
        // have replaced the widgets.
        edit.edit(Items(list));
        EXPECT_EQ(stack.count(), steps + 1) << edit.undoText;
        EXPECT_EQ(stack.undoText(), QString::fromLatin1(edit.undoText));
        const std::string after = SavedScene();
        // Without this check an edit that did nothing would pass the undo and redo comparisons
        // below.
        EXPECT_NE(after, before) << edit.undoText;

        stack.undo();
        EXPECT_EQ(SavedScene(), before) << edit.undoText;
        EXPECT_EQ(Scene()->behaviours, behaviours) << edit.undoText << ": the same objects";
        // Leaves the edit in place, so the next round starts from a scene that holds all edits so
        // far.
        stack.redo();
        EXPECT_EQ(SavedScene(), after) << edit.undoText;
    }
    // Takes back all the steps in one go, which brings the rotator to Crate again and the modifier
    // to its first name.
    stack.setIndex(0);
    EXPECT_EQ(rotator->GetTransform(), m_entities[0]->transform);
    EXPECT_EQ(modifier->GetFieldName(), "roughness");
    EXPECT_EQ(
        FieldOf<QTextField>(Items(list)[2], QStringLiteral("Field Name"))->findChild<QLineEdit*>()->text(),
        QStringLiteral("roughness"))
        << "the list shows the undone values";
}

TEST_F(BehaviourInspectorTest, AddedAndEditedBehavioursAreSavedWithTheScene)
{
    const auto scenes = m_engine->GetSceneManager();
    {
        // The list lives only in this block, so it is gone before the scene is saved and another
        // one is loaded in its place.
        BehaviourListWidget list(nullptr, Scene());
        AddFromMenu(list, QStringLiteral("Entity Rotator"));
        AddFromMenu(list, QStringLiteral("Entity Mover"));
        const auto items = Items(list);
        ASSERT_EQ(items.size(), 2);
        // Points the rotator at Lamp. After loading, this link has to lead to the Lamp of the
        // loaded scene.
        Combo(items[0])->setCurrentIndex(1);
        QCoreApplication::processEvents();
        Type(FieldOf<QFloatField>(items[0], QStringLiteral("Rotation Speed")), QStringLiteral("12.5"));
        // Removes the mover again. Its item must not be used after this click.
        items[1]->findChild<QPushButton*>()->click();
    }
    ASSERT_TRUE(scenes->SaveCurrentScene());
    ASSERT_TRUE(scenes->LoadScene(scenes->GetCurrentScenePath()));

    const auto& behaviours = Scene()->behaviours;
    ASSERT_EQ(behaviours.size(), 1u) << "the removed mover is not saved";
    const auto rotator = std::dynamic_pointer_cast<EntityRotator>(behaviours[0]);
    ASSERT_NE(rotator, nullptr);
    EXPECT_EQ(rotator->GetSpeed(), 12.5f);
    // Taken from the loaded scene, because m_entities still holds the objects from before. The
    // second place is where SetUp added Lamp.
    const auto lamp = scenes->GetEntityList().at(1).entity;
    EXPECT_EQ(lamp->name, "Lamp");
    EXPECT_EQ(rotator->GetTransform(), lamp->transform);
}
