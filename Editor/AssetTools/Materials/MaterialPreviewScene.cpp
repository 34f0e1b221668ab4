/*
 * Assembles a complete small scene in memory and returns it with direct handles to its camera and
 * sphere renderer. The scene shares both objects with the returned struct, so a caller changes the
 * aspect or the material through the handles without searching the scene.
 */
#include "MaterialPreviewScene.h"

#include <ZelvarEngine/Assets/ShapeBuilder.h>
#include <ZelvarEngine/Scene/GameEntity.h>
#include <ZelvarEngine/Scene/Lights.h>

namespace ZelvarEditor::GUI::QT
{
MaterialPreviewScene BuildPreviewScene(float aspect,
                                       std::shared_ptr<ZelvarEngine::Rendering::Material> material)
{
    MaterialPreviewScene preview;
    preview.scene = std::make_shared<ZelvarEngine::Scene>();
    // The half turn about the y axis makes the camera at z = 7 look back along negative z, towards
    // the origin.
    const auto cameraTransform = std::make_shared<ZelvarEngine::Transform>(
        ZelvarEngine::Vector3{0.0f, 0.0f, 7.0f}, ZelvarEngine::Vector3{1.0f, 1.0f, 1.0f},
        ZelvarEngine::Vector3{0.0f, 1.0f, 0.0f}, 180.0f);
    preview.camera =
        std::make_shared<ZelvarEngine::PerspectiveCamera>(cameraTransform, 0.1f, 1000.0f, aspect, 45.0f);
    preview.scene->camera = preview.camera;

    preview.renderer = std::make_shared<ZelvarEngine::MeshRenderer>();
    preview.renderer->mesh = ZelvarEngine::ShapeBuilder::CreateSphere(1.0f, 30, 30);
    preview.renderer->material = std::move(material);
    auto entity = std::make_shared<ZelvarEngine::GameEntity>("new_entity");
    // The sphere is built with radius 1, so the scale gives 1 * 2.5 = 2.5.
    entity->transform->SetScale({2.5f, 2.5f, 2.5f});
    entity->transform->SetRotation({1.0f, 0.0f, 0.0f}, 90.0f);
    // Shared, not copied: a material set later on preview.renderer is the one this entity draws
    // with.
    entity->renderer = preview.renderer;
    preview.scene->entities.push_back(std::move(entity));

    preview.scene->directionalLights.push_back({{1.0f, 1.0f, 1.0f, 1.0f}, {-2.0f, 0.0f, -2.0f}, 0.5f});
    preview.scene->color = {0.3f, 0.3f, 0.3f, 1.0f};
    return preview;
}
}  // namespace ZelvarEditor::GUI::QT
