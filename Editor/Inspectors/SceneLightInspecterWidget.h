// The open scene's directional and point lights: list, add, edit, remove.
#pragma once

#include "LightItems.h"
#include "LightList.h"

#include <ZelvarEngine/Scene/Scene.h>

#include <QWidget>

#include <memory>
#include <optional>

class SceneLightInspecterWidget : public QWidget
{
    Q_OBJECT

public:
    // Adding, removing and editing a light become steps on `undoStack` (a stack of its own when
    // none is given).
    SceneLightInspecterWidget(std::shared_ptr<ZelvarEngine::Scene> scene, QWidget* parent,
                              ZelvarEditor::GUI::QT::SceneUndoStack* undoStack = nullptr);

private:
    std::shared_ptr<ZelvarEngine::Scene> m_scene;
    std::optional<LightList<DirectionalLightItem, ZelvarEngine::DirectionalLight>> m_directional;
    std::optional<LightList<PointLightItem, ZelvarEngine::PointLight>> m_point;
};
