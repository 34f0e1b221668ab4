// The inspector of one game entity: its transform, edited in place in the scene's objects.
#pragma once

#include <ZelvarEngine/Scene/GameEntity.h>

#include <QWidget>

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

    std::shared_ptr<ZelvarEngine::GameEntity> m_entity;
};
}  // namespace ZelvarEditor::GUI::QT
