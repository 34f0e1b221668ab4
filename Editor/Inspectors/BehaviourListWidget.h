// The open scene's behaviours: one item per behaviour, in the scene's order, and the
// "Add Custom Behaviour" menu that appends a new one of the editor core's types.
#pragma once

#include <ZelvarEngine/Scene/Scene.h>

#include <QWidget>

#include <memory>

class QScrollArea;
class QVBoxLayout;

class BehaviourListWidget : public QWidget
{
    Q_OBJECT

public:
    // Lists the scene's behaviours; additions go to the open scene.
    BehaviourListWidget(QWidget* parent, const std::shared_ptr<ZelvarEngine::Scene>& scene);

private:
    QWidget* AddItem(std::shared_ptr<ZelvarEngine::Behaviour> behaviour);
    void AddBehaviour(std::shared_ptr<ZelvarEngine::Behaviour> behaviour);
    QWidget* CreateAddButton();

    QWidget* m_container;
    QVBoxLayout* m_itemLayout;
    QScrollArea* m_scrollArea = nullptr;
};
