// The mesh and material of a mesh renderer, a G-buffer reflection renderer or a ray-tracing
// component, edited in place or through undoable steps.
#pragma once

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
    MeshMaterialWidget(QWidget* parent, const std::shared_ptr<Component>& component, int32_t programType,
                       const FieldEdits& edits)
        : QWidget(parent)
    {
        m_ui.setupUi(this);
        m_ui.materialField->setProgramType(programType);
        BindMaterialField(edits, *m_ui.materialField, component->material,
                          WriteMember(component, &Component::material));
        BindMeshField(edits, *m_ui.meshField, component->mesh, WriteMember(component, &Component::mesh));
    }

private:
    Ui::MeshMaterialWidgetClass m_ui;
};

using RTComponentWidget = MeshMaterialWidget<ZelvarEngine::RayTracingComponent>;
using MeshRendererWidget = MeshMaterialWidget<ZelvarEngine::MeshRenderer>;
using GBufferRendererWidget = MeshMaterialWidget<ZelvarEngine::GBufferRTReflectionRenderer>;
