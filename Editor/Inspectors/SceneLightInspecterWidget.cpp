/*
 * Builds two light lists into one vertical layout, each given a pointer to the scene member that
 * holds its lights. Both lists work on the same scene and push onto the same undo stack.
 */
#include "SceneLightInspecterWidget.h"

SceneLightInspecterWidget::SceneLightInspecterWidget(std::shared_ptr<ZelvarEngine::Scene> scene,
                                                     QWidget* parent,
                                                     ZelvarEditor::GUI::QT::SceneUndoStack* undoStack)
    : QWidget(parent), m_scene(std::move(scene))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(8);
    // Resolved before the lists are built, so both get one common stack even when the caller gives
    // none.
    undoStack = ZelvarEditor::GUI::QT::StackForPanel(undoStack, this);
    m_directional.emplace(m_scene, &ZelvarEngine::Scene::directionalLights,
                          QStringLiteral("Directional Lights"), QStringLiteral("Directional Light"),
                          undoStack, this, layout);
    m_point.emplace(m_scene, &ZelvarEngine::Scene::pointLights, QStringLiteral("Point Lights"),
                    QStringLiteral("Point Light"), undoStack, this, layout);
}
