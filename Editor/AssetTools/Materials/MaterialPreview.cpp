/*
 * Connects a fixed preview scene to a render viewport. SetMaterial decides whether the material
 * can be drawn, shows either the viewport or the message, and puts the material on the scene's
 * renderer. The context must be prepared again whenever the material or the context itself
 * changes, so both paths meet in PrepareScene, which then draws a frame. Later value edits need no
 * more than RenderFrame.
 */
#include "MaterialPreview.h"

#include "RenderViewport.h"

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/EngineApplication.h>

#include <QLabel>
#include <QVBoxLayout>

namespace ZelvarEditor::GUI::QT
{
namespace
{
using ZelvarEngine::Rendering::ProgramType;

// Why the hybrid context cannot preview `material`, or an empty text when it can.
QString UnsupportedReason(const ZelvarEngine::Rendering::Material& material)
{
    // A missing program is no reason to refuse: SetMaterial puts the fallback material in its
    // place.
    if (!material.program)
    {
        return {};
    }
    switch (material.program->GetProgramType())
    {
        case ProgramType::RayTracing:
            return QStringLiteral("Preview for Ray Tracing Materials is not supported at the moment");
        case ProgramType::Compute:
            return QStringLiteral("Preview for Compute Materials is not supported at the moment");
        default:
            return {};
    }
}
}  // namespace

// The scene starts with an aspect of 1 and no material; the first Resized signal corrects the
// aspect, and SetMaterial supplies the material.
MaterialPreview::MaterialPreview(QWidget* parent)
    : QWidget(parent), m_preview(BuildPreviewScene(1.0f, nullptr))
{
    setMinimumHeight(200);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_viewport = new RenderViewport(
        RenderViewport::FactoryFor(RenderViewport::ContextKind::Hybrid),
        {tr("material preview"), tr("the material")}, [] { return Core::GetGPUApplication(); }, this);
    m_viewport->setObjectName(QStringLiteral("previewViewport"));
    layout->addWidget(m_viewport);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("errorLabel"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->hide();
    layout->addWidget(m_message);
    connect(m_viewport, &RenderViewport::Resized, this,
            [this](QSize size) { m_preview.camera->ChangeAspect(RenderViewport::AspectOf(size)); });
    // A newly created context has not been prepared with the scene, so this runs for each one, not
    // just the first.
    connect(m_viewport, &RenderViewport::ContextCreated, this, &MaterialPreview::PrepareScene);
    m_viewport->RedrawOnAssetReloads();
}

// Cutting the connections first keeps signals sent during that release from reaching a preview
// whose own members are already destroyed.
MaterialPreview::~MaterialPreview()
{
    // The viewport releases its context while the base class deletes it.
    m_viewport->disconnect(this);
}

void MaterialPreview::SetMaterial(std::shared_ptr<ZelvarEngine::Rendering::Material> material)
{
    const QString reason = material ? UnsupportedReason(*material) : QString();
    // A null material gives an empty reason and so counts as drawable; PrepareScene stops on the
    // null renderer material instead.
    m_drawable = reason.isEmpty();
    m_message->setText(reason);
    m_message->setVisible(!m_drawable);
    m_viewport->setVisible(m_drawable);
    if (material && !material->program)
    {
        const auto registry = Core::GetAssetManager();
        // This replaces the local pointer alone, so the inspected material keeps its missing
        // program.
        material = registry ? registry->GetFallbackMaterial() : nullptr;
    }
    m_preview.renderer->material = m_drawable ? std::move(material) : nullptr;
    // The context builds its pipelines for the materials it was prepared with.
    PrepareScene();
}

void MaterialPreview::PrepareScene()
{
    if (!m_drawable || !m_preview.renderer->material)
    {
        return;
    }
    m_viewport->CallRenderer(tr("prepare the preview"),
                             [this](ZelvarEngine::Rendering::GraphicContext& context)
                             { context.PrepareScene(m_preview.scene); });
    RenderFrame();
}

void MaterialPreview::RenderFrame()
{
    if (m_drawable)
    {
        m_viewport->RenderFrame();
    }
}
}  // namespace ZelvarEditor::GUI::QT
