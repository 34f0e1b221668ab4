// The inspector of one game entity: its transform, renderer and ray-tracing component, edited
// in place in the scene's objects.
#pragma once

#include <ZelvarEngine/Scene/GameEntity.h>

#include <QWidget>

#include <memory>

namespace Ui
{
class GameEntityInspecterWidgetClass;
}

namespace ZelvarEditor::GUI::QT
{
class GameEntityInspecterWidget : public QWidget
{
    Q_OBJECT

public:
    GameEntityInspecterWidget(QWidget* parent, std::shared_ptr<ZelvarEngine::GameEntity> entity);
    ~GameEntityInspecterWidget() override;

private:
    void CreateRendererMenu();
    // Gives the entity `renderer` (or none) and shows it.
    void ReplaceRenderer(std::shared_ptr<ZelvarEngine::Renderer> renderer);
    void RefreshRenderer();
    QWidget* CreateRendererContent(QWidget* parent);
    // Shows the entity's ray-tracing component, or that it has none.
    void RefreshRayTracing();
    void OnRayTracingToggled();

    std::unique_ptr<Ui::GameEntityInspecterWidgetClass> m_ui;
    std::shared_ptr<ZelvarEngine::GameEntity> m_entity;
    QWidget* m_rendererContent = nullptr;
    QWidget* m_rayTracingContent = nullptr;
};
}  // namespace ZelvarEditor::GUI::QT
