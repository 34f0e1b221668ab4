// The inspector of one game entity: its transform, renderer and ray-tracing
// component, edited in place in
// the scene's objects.
#pragma once

#include <ZelvarEngine/Scene/GameEntity.h>

#include <QWidget>

class QPushButton;
class QToolButton;
class QVBoxLayout;

#include <memory>

namespace ZelvarEditor::GUI::QT
{
class GameEntityInspecterWidget : public QWidget
{
    Q_OBJECT

public:
    GameEntityInspecterWidget(QWidget* parent, std::shared_ptr<ZelvarEngine::GameEntity> entity);

private:
    QWidget* CreateTransformPanel();
    QWidget* CreateRendererPanel();
    QWidget* CreateRayTracingPanel();
    // Gives the entity `renderer` (or none) and shows it.
    void ReplaceRenderer(std::shared_ptr<ZelvarEngine::Renderer> renderer);
    void RefreshRenderer();
    QWidget* CreateRendererContent(QWidget* parent);
    // Shows the entity's ray-tracing component, or that it has none.
    void RefreshRayTracing();
    void OnRayTracingToggled();

    std::shared_ptr<ZelvarEngine::GameEntity> m_entity;
    QVBoxLayout* m_rendererLayout = nullptr;
    QToolButton* m_addRenderer = nullptr;
    QPushButton* m_removeRenderer = nullptr;
    QWidget* m_rendererContent = nullptr;
    QVBoxLayout* m_rayTracingLayout = nullptr;
    QPushButton* m_rayTracingToggle = nullptr;
    QWidget* m_rayTracingContent = nullptr;
};
}  // namespace ZelvarEditor::GUI::QT
