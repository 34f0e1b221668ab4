// What every behaviour editor shares: a framed help text above the behaviour's fields. Each
// field shows the behaviour's current value and writes every edit into it through its setter,
// directly or as an undoable step (see SceneFieldBinding.h).
#pragma once

#include "SceneFieldBinding.h"

#include <ZelvarEditor/Behaviours/EntityBehaviour.h>

#include <ZelvarEngine/Math/Vector3.h>

#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

class BehaviourEditor : public QWidget
{
    Q_OBJECT

protected:
    // `edits` says where the field edits go and names the behaviour.
    BehaviourEditor(QWidget* parent, const QString& help, FieldEdits edits);

    // The entity whose transform the behaviour drives.
    void AddTransform(const std::shared_ptr<ZelvarEditor::Core::EntityBehaviour>& behaviour);
    QVBoxLayout* Layout() const { return m_layout; }
    const FieldEdits& Edits() const { return m_edits; }

    // A float property read and written through the behaviour's accessors (`Owner` is the
    // behaviour's class or a base of it).
    template <class Behaviour, class Owner>
    void AddFloat(const QString& label, const std::shared_ptr<Behaviour>& behaviour,
                  float (Owner::*get)() const, void (Owner::*set)(float))
    {
        AddFloat(label, ((*behaviour).*get)(), [behaviour, set](float value) { ((*behaviour).*set)(value); });
    }

    // A vector property read and written through the behaviour's accessors.
    template <class Behaviour, class Owner>
    void AddVector(const QString& label, const std::shared_ptr<Behaviour>& behaviour,
                   const ZelvarEngine::Vector3& (Owner::*get)() const,
                   void (Owner::*set)(const ZelvarEngine::Vector3&))
    {
        AddVector(label, ((*behaviour).*get)(),
                  [behaviour, set](const ZelvarEngine::Vector3& value) { ((*behaviour).*set)(value); });
    }

private:
    void AddFloat(const QString& label, float value, std::function<void(float)> write);
    void AddVector(const QString& label, const ZelvarEngine::Vector3& value,
                   std::function<void(const ZelvarEngine::Vector3&)> write);

    QVBoxLayout* m_layout;
    FieldEdits m_edits;
};
