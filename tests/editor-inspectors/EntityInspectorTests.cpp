// The game entity inspector on a real editor core: showing an entity leaves it untouched, and
// a transform edit reaches the entity, marks the scene changed and asks for a render.
#include "GameEntityInspecterWidget.h"
#include "QFloatField.h"
#include "QVector3Field.h"
#include "SceneEditFixture.h"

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
