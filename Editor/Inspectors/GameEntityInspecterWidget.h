// The inspector of one game entity: its transform and ray-tracing component, edited in place in
// the scene's objects.
#pragma once

#include <ZelvarEngine/Scene/GameEntity.h>

#include <QWidget>

class QPushButton;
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
    QWidget* CreateRayTracingPanel();
    // Shows the entity's ray-tracing component, or that it has none.
    void RefreshRayTracing();
    void OnRayTracingToggled();

    std::shared_ptr<ZelvarEngine::GameEntity> m_entity;
    QVBoxLayout* m_rayTracingLayout = nullptr;
    QPushButton* m_rayTracingToggle = nullptr;
    QWidget* m_rayTracingContent = nullptr;
};
}  // namespace ZelvarEditor::GUI::QT
