// The editor of one behaviour, built from its type's description (ZelvarEditor/Behaviours/
// BehaviourTypes.h): a framed help text above one property field per field of the type, in the
// type's order. Each field shows the behaviour's current value and writes every edit into it
// through the type's accessor as an undoable step (see SceneFieldBinding.h).
#pragma once

#include "SceneFieldBinding.h"

#include <ZelvarEditor/Behaviours/BehaviourTypes.h>

#include <QWidget>

#include <memory>

class QVBoxLayout;

class BehaviourEditor : public QWidget
{
    Q_OBJECT

public:
    // `behaviour` is of `type`; `edits` says where the field edits go and names the behaviour.
    BehaviourEditor(QWidget* parent, const ZelvarEditor::Core::BehaviourType& type,
                    std::shared_ptr<ZelvarEngine::Behaviour> behaviour, FieldEdits edits);

signals:
    // A material field took another material: the texts checked against it are checked again.
    void MaterialChanged();

private:
    using Transform = std::shared_ptr<ZelvarEngine::Transform>;
    using Material = std::shared_ptr<ZelvarEngine::Rendering::Material>;

    void Add(const QString& label, const ZelvarEditor::Core::BehaviourAccessor<float>& access);
    void Add(const QString& label,
             const ZelvarEditor::Core::BehaviourAccessor<ZelvarEngine::Vector3>& access);
    void Add(const QString& label, const ZelvarEditor::Core::BehaviourAccessor<Transform>& access);
    void Add(const QString& label, const ZelvarEditor::Core::BehaviourAccessor<Material>& access);
    void Add(const QString& label, const ZelvarEditor::Core::BehaviourTextAccessor& access);

    // Writes a value into the behaviour through `set`; the write holds the behaviour, not the editor.
    template <class Value>
    std::function<void(const Value&)> Write(
        std::function<void(ZelvarEngine::Behaviour&, const Value&)> set) const
    {
        return [behaviour = m_behaviour, set = std::move(set)](const Value& value)
        { set(*behaviour, value); };
    }

    std::shared_ptr<ZelvarEngine::Behaviour> m_behaviour;
    QVBoxLayout* m_layout;
    FieldEdits m_edits;
};
