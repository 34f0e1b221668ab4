// One behaviour of the open scene: its type as the title, a "Remove" button and the editor of
// its type (none for a type the editor does not know).
#pragma once

#include <ZelvarEngine/Scene/Behaviour.h>

#include <QWidget>

#include <memory>

class BehaviourItemWidget : public QWidget
{
    Q_OBJECT

public:
    BehaviourItemWidget(QWidget* parent, std::shared_ptr<ZelvarEngine::Behaviour> behaviour);

    const std::shared_ptr<ZelvarEngine::Behaviour>& GetBehaviour() const { return m_behaviour; }

private:
    // The editor of the behaviour's type and its title, or null for an unknown type.
    QWidget* CreateEditor(QWidget* parent, QString& title) const;
    void OnRemove();

    std::shared_ptr<ZelvarEngine::Behaviour> m_behaviour;
};
