// The live preview of a material: a lit sphere drawn by a hybrid context of its own in a native
// child window (the render viewport runs the context's lifecycle: created on the first resize,
// created again for a floated or re-docked panel, released before its window goes). Materials
// the hybrid context cannot draw (ray tracing, compute) get a message instead.
#pragma once

#include "MaterialPreviewScene.h"

#include <QWidget>

class QLabel;

namespace ZelvarEditor::GUI::QT
{
class RenderViewport;

class MaterialPreview : public QWidget
{
    Q_OBJECT

public:
    explicit MaterialPreview(QWidget* parent = nullptr);
    ~MaterialPreview() override;

    // Previews `material`; one without program is drawn with the registry's fallback material.
    void SetMaterial(std::shared_ptr<ZelvarEngine::Rendering::Material> material);
    // Draws one frame with the material's current values.
    void RenderFrame();

    RenderViewport* Viewport() const { return m_viewport; }

private:
    void PrepareScene();

    MaterialPreviewScene m_preview;
    RenderViewport* m_viewport = nullptr;
    QLabel* m_message = nullptr;
    bool m_drawable = true;
};
}  // namespace ZelvarEditor::GUI::QT
