// One directional or point light of the open scene, edited in place in the scene's light array.
#pragma once

#include "SceneFieldBinding.h"

#include <ZelvarEngine/Scene/Lights.h>
#include <ZelvarEngine/Scene/Scene.h>

#include <QWidget>

#include <memory>
#include <vector>

namespace Ui
{
class DirectionalLightItemClass;
class PointLightItemClass;
}  // namespace Ui

// A light record of a scene by its place in one of the scene's arrays: it stays right when the
// array grows and moves, and an undo step holding it still finds the record at its place, since
// the steps before it restored the array as it was.
template <class Record>
struct LightRecord
{
    std::shared_ptr<ZelvarEngine::Scene> scene;
    std::vector<Record> ZelvarEngine::Scene::*records;
    size_t index;

    Record& Get() const { return ((*scene).*records)[index]; }

    // A write into `member` of the record.
    template <class Value>
    std::function<void(const Value&)> Write(Value Record::*member) const
    {
        return [light = *this, member](const Value& value) { light.Get().*member = value; };
    }
};

class DirectionalLightItem : public QWidget
{
    Q_OBJECT

public:
    // Each field edit becomes a step on `undoStack`.
    DirectionalLightItem(const LightRecord<ZelvarEngine::DirectionalLight>& light,
                         ZelvarEditor::GUI::QT::SceneUndoStack* undoStack, QWidget* parent);
    ~DirectionalLightItem() override;

signals:
    void RemoveRequested();

private:
    std::unique_ptr<Ui::DirectionalLightItemClass> m_ui;
};

class PointLightItem : public QWidget
{
    Q_OBJECT

public:
    PointLightItem(const LightRecord<ZelvarEngine::PointLight>& light,
                   ZelvarEditor::GUI::QT::SceneUndoStack* undoStack, QWidget* parent);
    ~PointLightItem() override;

signals:
    void RemoveRequested();

private:
    std::unique_ptr<Ui::PointLightItemClass> m_ui;
};
