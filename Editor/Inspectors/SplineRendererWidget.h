// A spline renderer's curve, width, segment count, tile factor and material, edited in place or
// through undoable steps; every geometry edit sets the renderer's rebuild flag so it rebuilds its
// curve.
#pragma once

#include "SceneFieldBinding.h"

#include <ZelvarEngine/Scene/Renderer.h>

#include <QWidget>

#include <memory>

namespace Ui
{
class SplineRendererWidgetClass;
}

class SplineRendererWidget : public QWidget
{
    Q_OBJECT

public:
    SplineRendererWidget(QWidget* parent, std::shared_ptr<ZelvarEngine::SplineRenderer> renderer,
                         FieldEdits edits);
    ~SplineRendererWidget() override;

private:
    void BindPoints();
    void BindNumber(QFloatField& field, float ZelvarEngine::SplineRenderer::*member);
    void BindSegments();

    std::unique_ptr<Ui::SplineRendererWidgetClass> m_ui;
    std::shared_ptr<ZelvarEngine::SplineRenderer> m_renderer;
    FieldEdits m_edits;
};
