// The mesh and material of a mesh renderer, a G-buffer reflection renderer or a ray-tracing
// component, edited in place.
#pragma once

#include "MaterialSlotField.h"
#include "QMeshField.h"
#include "SceneEdit.h"

#include <ZelvarEngine/Scene/Renderer.h>

#include <QSignalBlocker>
#include <QVBoxLayout>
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
        auto* layout = new QVBoxLayout(this);
        layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* mesh = new QMeshField(this, QStringLiteral("Mesh"));
        layout->addWidget(mesh);
        layout->addWidget(
            CreateMaterialSlotField(this, QStringLiteral("Material"), programType, m_component->material));
        {
            // Showing the component never writes it back.
            const QSignalBlocker blocker(mesh);
            mesh->SetValue(m_component->mesh);
        }
        connect(mesh, &QMeshField::ValueChanged, this,
                [this](const std::shared_ptr<ZelvarEngine::Mesh>& value)
                {
                    m_component->mesh = value;
                    ZelvarEditor::GUI::QT::ShowSceneEdit();
                });
    }

private:
    std::shared_ptr<Component> m_component;
};

using RTComponentWidget = MeshMaterialWidget<ZelvarEngine::RayTracingComponent>;
using MeshRendererWidget = MeshMaterialWidget<ZelvarEngine::MeshRenderer>;
using GBufferRendererWidget = MeshMaterialWidget<ZelvarEngine::GBufferRTReflectionRenderer>;
