// The game entity inspector on a real editor core: showing an entity leaves it untouched, and
// a transform edit reaches the entity, marks the scene changed and asks for a render; the
// ray-tracing component is attached, edited and removed.
#include "GameEntityInspecterWidget.h"
#include "QFloatField.h"
#include "QMeshField.h"
#include "QVector3Field.h"
#include "SceneEditFixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using ZelvarEditor::GUI::QT::GameEntityInspecterWidget;
using ZelvarEngine::Vector3;

namespace
{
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
        m_entity->transform->SetScale({1.0000001f, 2.0f, 3.0f});
        m_engine->GetSceneManager()->AddEntity(m_entity);
        StartEditing();
    }

    std::shared_ptr<ZelvarEngine::GameEntity> m_entity;
};
}  // namespace

TEST_F(EntityInspectorTest, ShowingAnEntityDoesNotChangeIt)
{
    const ZelvarEngine::Transform before = *m_entity->transform;
    GameEntityInspecterWidget inspector(nullptr, m_entity);
    EXPECT_EQ(m_entity->transform->GetPosition(), before.GetPosition());
    EXPECT_EQ(m_entity->transform->GetRotationAxis(), before.GetRotationAxis());
    EXPECT_EQ(m_entity->transform->GetRotationAngle(), before.GetRotationAngle());
    EXPECT_EQ(m_entity->transform->GetScale(), before.GetScale());
    EXPECT_FALSE(m_engine->GetSceneManager()->HasUnsavedChanges());
    EXPECT_EQ(m_renderRequests, 0);
    auto* position = inspector.findChild<QVector3Field*>(QStringLiteral("positionField"));
    EXPECT_EQ(Input(position->findChild<QFloatField*>(QStringLiteral("xField")))->text(),
              QStringLiteral("1.23457"));
}

TEST_F(EntityInspectorTest, TransformEditsReachTheEntityAndTheView)
{
    GameEntityInspecterWidget inspector(nullptr, m_entity);
    inspector.show();
    struct Edit
    {
        const char* field;
        const char* component;
        std::function<bool()> reached;
    };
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
        const int requestsBefore = m_renderRequests;
        Type(number, QStringLiteral("5"));
        EXPECT_TRUE(edit.reached()) << edit.field;
        EXPECT_GT(m_renderRequests, requestsBefore) << edit.field;
    }
    EXPECT_TRUE(m_engine->GetSceneManager()->HasUnsavedChanges());
}

namespace
{
// The labels of `inspector` reading `text`, once replaced contents are gone.
int CountLabels(QWidget& inspector, const QString& text)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto labels = inspector.findChildren<QLabel*>();
    return static_cast<int>(std::count_if(labels.begin(), labels.end(),
                                          [&text](QLabel* label) { return label->text() == text; }));
}

QPushButton* RayTracingToggle(QWidget& inspector)
{
    return inspector.findChild<QWidget*>(QStringLiteral("rtPanel"))->findChild<QPushButton*>();
}
}  // namespace

TEST_F(EntityInspectorTest, RayTracingComponentIsAttachedAndRemovedWithOneButton)
{
    GameEntityInspecterWidget inspector(nullptr, m_entity);
    EXPECT_EQ(RayTracingToggle(inspector)->text(), QStringLiteral("Add Ray Tracing Component"));
    EXPECT_EQ(CountLabels(inspector, QStringLiteral("No Ray Tracing Component is attached")), 1);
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
    EXPECT_EQ(m_entity->rayTracingComponent->mesh, nullptr);
    EXPECT_EQ(m_entity->rayTracingComponent->material, nullptr);
    EXPECT_TRUE(m_engine->GetSceneManager()->HasUnsavedChanges());
}

namespace
{
class SampleEntityInspectorTest : public SceneEditFixture
{
protected:
    SampleEntityInspectorTest()
        : SceneEditFixture(true, (QCoreApplication::applicationDirPath() + "/SampleProject").toStdString())
    {
    }
};
}  // namespace

TEST_F(SampleEntityInspectorTest, RayTracingMeshAndMaterialAreShownAndChosen)
{
    const auto meshes = m_engine->GetAssetManager()->GetAllMeshEntries();
    ASSERT_GE(meshes.size(), 2u);
    auto entity = std::make_shared<ZelvarEngine::GameEntity>("Traced");
    entity->rayTracingComponent = std::make_shared<ZelvarEngine::RayTracingComponent>();
    entity->rayTracingComponent->mesh = meshes[0].object;
    m_engine->GetSceneManager()->AddEntity(entity);
    StartEditing();
    GameEntityInspecterWidget inspector(nullptr, entity);
    EXPECT_FALSE(m_engine->GetSceneManager()->HasUnsavedChanges()) << "showing writes nothing back";

    auto* panel = inspector.findChild<QWidget*>(QStringLiteral("rtPanel"));
    auto* meshBox = panel->findChild<QMeshField*>()->findChild<QComboBox*>(QStringLiteral("selectBox"));
    ASSERT_EQ(meshBox->currentIndex(), 0);
    meshBox->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(entity->rayTracingComponent->mesh, meshes[1].object);
    EXPECT_GT(m_renderRequests, 0);
    EXPECT_TRUE(m_engine->GetSceneManager()->HasUnsavedChanges());
}
