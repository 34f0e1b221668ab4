// One behaviour of the open scene: its type as the title, a "Remove" button asking the list to
// remove it, and the editor of its type (none for a type the editor does not know).
#pragma once

#include <ZelvarEngine/Scene/Behaviour.h>

#include <QWidget>

#include <memory>

namespace ZelvarEditor::GUI::QT
{
class SceneUndoStack;
}

class BehaviourItemWidget : public QWidget
{
    Q_OBJECT

public:
    // Each field edit of the editor is a step on `undoStack` (a stack of its own when none is given).
    BehaviourItemWidget(QWidget* parent, std::shared_ptr<ZelvarEngine::Behaviour> behaviour,
                        ZelvarEditor::GUI::QT::SceneUndoStack* undoStack = nullptr);

    const std::shared_ptr<ZelvarEngine::Behaviour>& GetBehaviour() const { return m_behaviour; }
    // The title: the behaviour's type name, "Behaviour" for an unknown type.
    const QString& GetTypeName() const { return m_typeName; }

signals:
    void RemoveRequested();

private:
    std::shared_ptr<ZelvarEngine::Behaviour> m_behaviour;
    QString m_typeName = QStringLiteral("Behaviour");
};
