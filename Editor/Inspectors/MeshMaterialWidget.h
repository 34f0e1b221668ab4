// The mesh and material of a mesh renderer, a G-buffer reflection renderer or a ray-tracing
// component, edited in place.
#pragma once

#include "QMaterialField.h"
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
        auto* material = new QMaterialField(this, QStringLiteral("Material"), programType);
        layout->addWidget(mesh);
        layout->addWidget(material);
        {
            // Showing the component never writes it back.
            const QSignalBlocker meshBlocker(mesh);
            const QSignalBlocker materialBlocker(material);
            mesh->SetValue(m_component->mesh);
            material->SetValue(m_component->material);
        }
        connect(mesh, &QMeshField::ValueChanged, this,
                [this](const std::shared_ptr<ZelvarEngine::Mesh>& value)
                {
                    m_component->mesh = value;
                    ZelvarEditor::GUI::QT::ShowSceneEdit();
                });
        connect(material, &QMaterialField::ValueChanged, this,
                [this](const std::shared_ptr<ZelvarEngine::Rendering::Material>& value)
                {
                    m_component->material = value;
                    ZelvarEditor::GUI::QT::ShowSceneEdit();
                });
    }

private:
    std::shared_ptr<Component> m_component;
};

using RTComponentWidget = MeshMaterialWidget<ZelvarEngine::RayTracingComponent>;
using MeshRendererWidget = MeshMaterialWidget<ZelvarEngine::MeshRenderer>;
using GBufferRendererWidget = MeshMaterialWidget<ZelvarEngine::GBufferRTReflectionRenderer>;
