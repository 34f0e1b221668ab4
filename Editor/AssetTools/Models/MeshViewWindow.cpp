/*
 * Shows one mesh over a floor and lets the user steer a camera around it. The constructor finds
 * the mesh and creates the viewport, whose signals do the rest: Resized makes or adjusts the
 * camera, and ContextCreated builds the scene and prepares it for the renderer. Camera, mesh and
 * transforms are shared pointers, so input handlers and the transform form change them in place
 * and then only ask for a new frame. Input can arrive before the camera or the scene exists, so
 * the handlers check for that.
 */
#include "MeshViewWindow.h"

#include "DocumentedKeys.h"
#include "RenderViewport.h"
#include "TransformWidget.h"
#include "ui_MeshViewWindow.h"

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/EditorPreview.h>
#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/GuidGenerator.h>
#include <ZelvarEngine/Assets/ShapeBuilder.h>
#include <ZelvarEngine/Scene/GameEntity.h>
#include <ZelvarEngine/Scene/Renderer.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

namespace ZelvarEditor::GUI::QT
{
namespace
{
const DocumentKey kFlyKeys{"Mesh Viewer", "Fly", "W, A, S, D",
                           "Move the camera forward, left, back and right"};
// The textured program and the checker texture the floor wears when the project has them.
const char* const kFloorProgramUUID = "e0086dc4-3a59-4d7b-ae27-69f04a52b154";
const char* const kFloorTextureUUID = "c51c0339-7e57-42e6-901d-bc634b212166";
// A wheel notch turns the wheel by 15 degrees, reported in eighths of a degree.
constexpr float kEighthsPerNotch = 120.0f;

// Wraps a mesh and its material in an entity that a scene can draw. The entity's transform is left
// as the constructor made it; callers adjust it afterwards, as the floor does with its scale.
std::shared_ptr<ZelvarEngine::GameEntity> Entity(std::shared_ptr<ZelvarEngine::Mesh> mesh,
                                                 std::shared_ptr<ZelvarEngine::Rendering::Material> material)
{
    auto renderer = std::make_shared<ZelvarEngine::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->material = std::move(material);
    auto entity = std::make_shared<ZelvarEngine::GameEntity>("new_entity");
    entity->renderer = std::move(renderer);
    return entity;
}

// The checker-textured floor material; without the textured program the plain preview material.
std::shared_ptr<ZelvarEngine::Rendering::Material> FloorMaterial(
    ZelvarEngine::Rendering::GPUDeviceManager& device, const Core::EngineShaderRegistry& shaders,
    const Core::AssetRegistry& assets)
{
    // The program is looked up by a fixed id and may be absent from a project. In that case the
    // floor takes the same preview material as the mesh, and the texture and lighting values below
    // are not set.
    const auto program =
        shaders.GetSharedProgram(Core::GuidGenerator::GenerateGUIDFromString(kFloorProgramUUID));
    if (!program)
    {
        return Core::CreatePreviewMaterial(device, shaders);
    }
    auto material = device.CreateMaterialFactory()->CreateMaterial(program);
    material->SetTexture("mainTexture",
                         assets.GetTexture(Core::GuidGenerator::GenerateGUIDFromString(kFloorTextureUUID)));
    material->SetFloat("ambient", 0.1f);
    material->SetFloat("diffuse", 0.8f);
    material->SetFloat("specular", 0.4f);
    return material;
}
}  // namespace

MeshViewWindow::MeshViewWindow(QWidget* parent, const ZelvarEngine::SerializationStream& entry)
    : QDialog(parent), m_ui(std::make_unique<Ui::MeshViewWindowClass>())
{
    m_ui->setupUi(this);
    m_ui->splitter->setStretchFactor(0, 1);
    const auto assets = Core::GetAssetManager();
    // From here on m_mesh is not null: a missing registry and an unknown mesh both end in the
    // sphere. The labels below and PrepareScene rely on that.
    m_mesh = assets ? assets->GetMesh(entry.GetGuid("uuid")) : nullptr;
    if (!m_mesh)
    {
        m_mesh = ZelvarEngine::ShapeBuilder::CreateSphere(1.0f, 30, 30);
    }
    m_ui->vectexLabel->setText(QStringLiteral("Vertex Count: %1").arg(m_mesh->GetVertices().size()));
    // Each triangle uses three indices, so 36 indices are shown as 12 triangles.
    m_ui->triangleLabel->setText(QStringLiteral("Triangle Count: %1").arg(m_mesh->GetIndices().size() / 3));

    m_viewport = new RenderViewport(
        RenderViewport::FactoryFor(RenderViewport::ContextKind::Hybrid), {tr("mesh viewer"), tr("the mesh")},
        [] { return Core::GetGPUApplication(); }, m_ui->context);
    m_viewport->setObjectName(QStringLiteral("viewerViewport"));
    m_ui->contextLayout->addWidget(m_viewport);
    connect(m_viewport, &RenderViewport::Resized, this, &MeshViewWindow::FitCamera);
    connect(m_viewport, &RenderViewport::ContextCreated, this, &MeshViewWindow::PrepareScene);
    // The form edits the entity's own transform, so a redraw is enough and the scene need not be
    // prepared again.
    connect(m_ui->transformWidget, &TransformWidget::ValueChanged, m_viewport, &RenderViewport::RenderFrame);
    m_viewport->RedrawOnAssetReloads();
}

// The viewport is destroyed after this body and after the members. A signal it sent that late
// would run FitCamera or PrepareScene on a window whose members are already gone, hence the
// disconnect.
MeshViewWindow::~MeshViewWindow()
{
    // The viewport releases its context while the base class deletes it.
    m_viewport->disconnect(this);
}

void MeshViewWindow::FitCamera(QSize size)
{
    // A later resize changes the existing camera rather than making a new one: the scene holds the
    // same pointer, and the position the user has steered to is kept.
    if (m_camera)
    {
        m_camera->ChangeAspect(RenderViewport::AspectOf(size));
        return;
    }
    const auto transform = std::make_shared<ZelvarEngine::Transform>(
        ZelvarEngine::Vector3{-5.2f, 2.8f, 3.6f}, ZelvarEngine::Vector3{1.0f, 1.0f, 1.0f},
        ZelvarEngine::Vector3{-0.06f, -0.72f, 0.11f}, 121.0f);
    m_camera = std::make_shared<ZelvarEngine::PerspectiveCamera>(transform, 0.1f, 1000.0f,
                                                                 RenderViewport::AspectOf(size), 45.0f);
}

void MeshViewWindow::PrepareScene()
{
    ZelvarEngine::Rendering::GPUDeviceManager* device = Core::GetGPUApplication();
    const auto shaders = Core::GetShaderRegistry();
    const auto assets = Core::GetAssetManager();
    // The scene is built once, and only when everything it needs is available; otherwise m_scene
    // stays null and the next ContextCreated tries again. A context created later gets the
    // existing scene, so moved objects stay where they are.
    if (!m_scene && device != nullptr && shaders && assets)
    {
        m_scene = std::make_shared<ZelvarEngine::Scene>();
        // The pointer is copied here, so FitCamera must have run before this point for the scene
        // to have a camera.
        m_scene->camera = m_camera;
        // The mesh must be the first entity: MeshPosition and the transform form both reach it
        // through entities.front().
        m_scene->entities.push_back(Entity(m_mesh, Core::CreatePreviewMaterial(*device, *shaders)));
        auto floor = Entity(ZelvarEngine::ShapeBuilder::CreatePlane(5.0f, 5.0f, 25),
                            FloorMaterial(*device, *shaders, *assets));
        floor->transform->SetScale({20.0f, 20.0f, 20.0f});
        m_scene->entities.push_back(std::move(floor));
        m_scene->directionalLights.push_back({{1.0f, 1.0f, 1.0f, 1.0f}, {2.0f, -6.0f, 2.0f}, 0.5f});
        m_scene->color = {0.33f, 0.33f, 0.5f, 1.0f};
        // Editing the shown transform moves the displayed mesh.
        m_ui->transformWidget->SetTransform(m_scene->entities.front()->transform);
    }
    if (m_scene)
    {
        m_viewport->CallRenderer(tr("prepare the mesh"),
                                 [this](ZelvarEngine::Rendering::GraphicContext& context)
                                 { context.PrepareScene(m_scene); });
    }
}

ZelvarEngine::Vector3 MeshViewWindow::MeshPosition() const
{
    return m_scene ? m_scene->entities.front()->transform->GetPosition() : ZelvarEngine::Vector3();
}

void MeshViewWindow::mousePressEvent(QMouseEvent* event)
{
    // The position is read at each press, so after the mesh has been moved in the form, the next
    // drag starts from where it stands now.
    m_steering.Press(*event, *m_viewport, MeshPosition());
}

void MeshViewWindow::wheelEvent(QWheelEvent* event)
{
    if (!m_camera)
    {
        return;
    }
    // Toward the mesh, at its depth in the view.
    ZelvarEngine::Transform& camera = *m_camera->GetTransform();
    // The dot product measures the distance along the view direction only. With the camera at (0,
    // 0, -10), a forward of (0, 0, 1) and the mesh at (3, 0, 0), the depth is 10, and the sideways
    // 3 does not count. A mesh behind the camera gives a negative value, which is raised to 0
    // below.
    const float depth = (MeshPosition() - camera.GetPosition()).Dot(camera.Forward());
    // One notch reports 120 and gives 1 step; -240 gives -2, and a fine touchpad delta of 30 gives
    // 0.25.
    CameraSteering::Dolly(camera, static_cast<float>(event->angleDelta().y()) / kEighthsPerNotch,
                          std::max(depth, 0.0f));
    m_viewport->RenderFrame();
}

void MeshViewWindow::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    m_steering.Release();
}

void MeshViewWindow::mouseMoveEvent(QMouseEvent* event)
{
    // A frame is drawn only when the steering reports that it used the move; other mouse movement
    // costs no rendering.
    if (m_camera && m_steering.Move(*event, *m_camera->GetTransform()))
    {
        m_viewport->RenderFrame();
    }
}

void MeshViewWindow::keyPressEvent(QKeyEvent* event)
{
    // Keys that do not move the camera go on to QDialog, which keeps its own handling such as
    // closing on Escape.
    if (m_camera && CameraSteering::MoveForKey(*m_camera->GetTransform(), event->key()))
    {
        m_viewport->RenderFrame();
        return;
    }
    QDialog::keyPressEvent(event);
}
}  // namespace ZelvarEditor::GUI::QT
