// Assets dragged from the browser onto the scene: models become entities where the pointer
// points (or where "+" puts new entities), materials go to the entity under the pointer, in the
// scene view and the hierarchy alike, each as one undo step.
#include "AssetDrag.h"
#include "EditorCoreFixture.h"
#include "SceneEditorWindow.h"
#include "SceneHierarchyWindow.h"
#include "SceneUndoStack.h"

#include <ZelvarEditor/ScenePicking.h>
#include <ZelvarEditor/SelectionManager.h>

#include <ZelvarEngine/Scene/Renderer.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <memory>

using ZelvarEditor::GUI::QT::SceneEditorWindow;
using ZelvarEditor::GUI::QT::SceneHierarchyWindow;
using ZelvarEditor::GUI::QT::SceneUndoStack;

namespace
{
class AssetDropTest : public EditorCoreFixture
{
protected:
    AssetDropTest() : EditorCoreFixture(false, SampleProjectTemplate()) {}

    void SetUp() override
    {
        EditorCoreFixture::SetUp();
        m_host = std::make_unique<QWidget>();
        m_host->resize(1100, 600);
        auto* layout = new QHBoxLayout(m_host.get());
        m_undoStack = new SceneUndoStack(m_host.get());
        m_hierarchy = new SceneHierarchyWindow(*m_undoStack, m_host.get());
        m_view = new SceneEditorWindow(*m_undoStack, m_host.get());
        m_hierarchy->SetNewEntityPlace([this] { return m_view->NewEntityPlace(); });
        layout->addWidget(m_hierarchy, 1);
        layout->addWidget(m_view, 3);
        m_host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
        ASSERT_NE(m_view->GetEditorCamera(), nullptr);
    }

    void TearDown() override
    {
        m_host.reset();
        EditorCoreFixture::TearDown();
    }

    std::string Asset(const std::string& relative) const
    {
        return (ProjectPath() / "Assets" / relative).string();
    }

    // Drags the asset over `target` to `position` and drops it there; returns whether the target
    // took the drag.
    static bool DropOn(QWidget* target, const std::string& asset, QPoint position)
    {
        std::unique_ptr<QMimeData> data(
            ZelvarEditor::GUI::QT::CreatePathDragData(QString::fromStdString(asset)));
        QDragEnterEvent enter(position, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        QDragMoveEvent move(position, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &move);
        if (!move.isAccepted())
        {
            return false;
        }
        QDropEvent drop(position, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }

    // The point of the view `x` and `y` (0 to 1) across its drawing.
    QPoint ViewPoint(double x, double y) const
    {
        const auto* surface = m_view->findChild<QWidget*>(QStringLiteral("contextWidget"));
        return surface->mapTo(m_view,
                              QPoint(int(x * (surface->width() - 1)), int(y * (surface->height() - 1))));
    }

    // Where a world point appears in the view, in normalised device coordinates.
    ZelvarEngine::Vector3 Shown(const ZelvarEngine::Vector3& world) const
    {
        const auto ndc = ZelvarEditor::Core::ViewPosition(*m_view->GetEditorCamera(), world);
        EXPECT_TRUE(ndc.has_value());
        return ndc.value_or(ZelvarEngine::Vector3{});
    }

    std::vector<std::shared_ptr<ZelvarEngine::GameEntity>>& Entities()
    {
        return m_engine->GetSceneManager()->GetCurrentScene()->entities;
    }

    std::shared_ptr<ZelvarEngine::Rendering::Material> Material(const std::string& relative)
    {
        return m_engine->GetAssetManager()->GetMaterialEntryOfFile(Asset(relative))->object;
    }

    std::unique_ptr<QWidget> m_host;
    SceneUndoStack* m_undoStack = nullptr;
    SceneHierarchyWindow* m_hierarchy = nullptr;
    SceneEditorWindow* m_view = nullptr;
};
}  // namespace

TEST_F(AssetDropTest, AModelDroppedOnTheViewIsAddedWhereThePointerPoints)
{
    const size_t before = Entities().size();
    ASSERT_TRUE(DropOn(m_view, Asset("Models/Sphere.obj"), ViewPoint(0.3, 0.8)));
    ASSERT_EQ(Entities().size(), before + 1);
    const auto sphere = Entities().back();
    EXPECT_EQ(sphere->name, "Sphere");
    const auto renderer = std::dynamic_pointer_cast<ZelvarEngine::MeshRenderer>(sphere->renderer);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh,
              m_engine->GetAssetManager()->GetMeshEntriesOfFile(Asset("Models/Sphere.obj"))[0].object);
    EXPECT_EQ(m_undoStack->undoText(), "Add Sphere");
    EXPECT_EQ(m_engine->GetSelectionManager()->GetSelectedEntities().size(), 1u)
        << "the new entity is chosen";

    // Nothing is under that point but the ground: the entity stands on it, under the pointer.
    const auto position = sphere->transform->GetPosition();
    EXPECT_NEAR(position.y, 0.0f, 1e-3f);
    const auto shown = Shown(position);
    EXPECT_NEAR(shown.x, -0.4f, 0.01f);
    EXPECT_NEAR(shown.y, -0.6f, 0.01f);

    // A model of two meshes: two entities in one step, named apart from what the scene holds.
    ASSERT_TRUE(DropOn(m_view, Asset("Models/Sphere.obj"), ViewPoint(0.6, 0.8)));
    EXPECT_EQ(Entities().back()->name, "Sphere (1)");
    ASSERT_TRUE(DropOn(m_view, Asset("Models/Crystal.gltf"), ViewPoint(0.5, 0.7)));
    EXPECT_EQ(Entities()[Entities().size() - 2]->name, "Crystal");
    EXPECT_EQ(Entities().back()->name, "CrystalPedestal");
    EXPECT_EQ(m_undoStack->undoText(), "Add Crystal");
    EXPECT_EQ(m_engine->GetSelectionManager()->GetSelectedEntities().size(), 2u);
    m_undoStack->undo();
    EXPECT_EQ(Entities().size(), before + 2);

    // What the scene does not take is refused: a texture, a scene, a file outside the project.
    for (const std::string& refused :
         {Asset("Textures/Bricks.png"), Asset("Scenes/Main.zscene"), std::string("/etc/passwd")})
    {
        EXPECT_FALSE(DropOn(m_view, refused, ViewPoint(0.5, 0.8))) << refused;
    }
    EXPECT_EQ(Entities().size(), before + 2);
}

TEST_F(AssetDropTest, AMaterialDroppedOnAnEntityIsAssignedInOneStep)
{
    ASSERT_TRUE(DropOn(m_view, Asset("Models/Sphere.obj"), ViewPoint(0.5, 0.75)));
    const auto sphere = Entities().back();
    const auto gold = Material("Materials/Gold.zmat");
    const auto red = Material("Materials/Red.zmat");

    EXPECT_FALSE(DropOn(m_view, Asset("Materials/Gold.zmat"), ViewPoint(0.02, 0.02)))
        << "nothing under the pointer";
    const QPoint onSphere = ViewPoint(0.5, 0.75);
    ASSERT_TRUE(DropOn(m_view, Asset("Materials/Gold.zmat"), onSphere));
    EXPECT_EQ(sphere->renderer->material, gold);
    EXPECT_EQ(m_undoStack->undoText(), "Assign Gold to Sphere");

    // In the hierarchy, onto the entity's row.
    auto* list = m_hierarchy->findChild<QListView*>(QStringLiteral("gameEntityList"));
    const QModelIndex row = list->model()->index(list->model()->rowCount() - 1, 0);
    ASSERT_TRUE(DropOn(list->viewport(), Asset("Materials/Red.zmat"), list->visualRect(row).center()));
    EXPECT_EQ(sphere->renderer->material, red);
    m_undoStack->undo();
    EXPECT_EQ(sphere->renderer->material, gold);
    m_undoStack->undo();
    EXPECT_EQ(sphere->renderer->material, nullptr);

    // An entity without a renderer takes no material.
    const auto empty = std::make_shared<ZelvarEngine::GameEntity>("Empty");
    m_engine->GetSceneManager()->AddEntity(empty);
    const QModelIndex emptyRow = list->model()->index(list->model()->rowCount() - 1, 0);
    const int steps = m_undoStack->count();
    DropOn(list->viewport(), Asset("Materials/Red.zmat"), list->visualRect(emptyRow).center());
    EXPECT_EQ(m_undoStack->count(), steps);
}

// "+" and models dropped onto the hierarchy put new entities where the middle of the view looks.
TEST_F(AssetDropTest, NewEntitiesGoWhereTheViewLooks)
{
    m_hierarchy->findChild<QPushButton*>(QStringLiteral("addEntityButton"))->click();
    const auto added = Entities().back();
    ASSERT_EQ(added->name, "new entity");
    const auto shown = Shown(added->transform->GetPosition());
    EXPECT_NEAR(shown.x, 0.0f, 0.01f);
    EXPECT_NEAR(shown.y, 0.0f, 0.01f);

    auto* list = m_hierarchy->findChild<QListView*>(QStringLiteral("gameEntityList"));
    ASSERT_TRUE(DropOn(list->viewport(), Asset("Models/Sphere.obj"), QPoint(10, 10)));
    EXPECT_EQ(Entities().back()->name, "Sphere");
    const auto sphereShown = Shown(Entities().back()->transform->GetPosition());
    EXPECT_NEAR(sphereShown.x, 0.0f, 0.01f);
    EXPECT_NEAR(sphereShown.y, 0.0f, 0.01f);
}
