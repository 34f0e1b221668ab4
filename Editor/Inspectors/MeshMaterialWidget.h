// The mesh and material of a mesh renderer, a G-buffer reflection renderer or a ray-tracing
// component, edited in place.
#pragma once

#include "MaterialSlotField.h"
#include "SceneFieldBinding.h"
#include "ui_MeshMaterialWidget.h"

#include <ZelvarEngine/Scene/Renderer.h>

#include <QWidget>

#include <memory>

template <class Component>
class MeshMaterialWidget : public QWidget
{
public:
    // `programType` limits the materials offered (0 rasterization, 1 ray tracing).
    MeshMaterialWidget(QWidget* parent, std::shared_ptr<Component> component, int32_t programType)
        : QWidget(parent), m_component(std::move(component))
    {
        m_ui.setupUi(this);
        m_ui.materialField->setProgramType(programType);
        BindMaterialSlotField(*m_ui.materialField, m_component->material);
        BindMeshField({}, *m_ui.meshField, m_component->mesh,
                      [this](const std::shared_ptr<ZelvarEngine::Mesh>& mesh) { m_component->mesh = mesh; });
    }

private:
    Ui::MeshMaterialWidgetClass m_ui;
    std::shared_ptr<Component> m_component;
};

using RTComponentWidget = MeshMaterialWidget<ZelvarEngine::RayTracingComponent>;
using MeshRendererWidget = MeshMaterialWidget<ZelvarEngine::MeshRenderer>;
using GBufferRendererWidget = MeshMaterialWidget<ZelvarEngine::GBufferRTReflectionRenderer>;
