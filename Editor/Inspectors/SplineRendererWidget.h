// A spline renderer's curve, width, segment count, tile factor and material, edited in place;
// every geometry edit has the renderer rebuild its curve.
#pragma once

#include <ZelvarEngine/Scene/Renderer.h>

#include <QWidget>

#include <memory>

class QVector3Field;

class SplineRendererWidget : public QWidget
{
    Q_OBJECT

public:
    SplineRendererWidget(QWidget* parent, std::shared_ptr<ZelvarEngine::SplineRenderer> renderer);

private:
    QVector3Field* AddPoint(const QString& label, const ZelvarEngine::Vector3& value);
    void AddFloat(const QString& label, float ZelvarEngine::SplineRenderer::*member);
    void AddSegments();
    // The geometry changed: the renderer rebuilds its curve and the views draw it.
    void Rebuild();

    std::shared_ptr<ZelvarEngine::SplineRenderer> m_renderer;
    QVector3Field* m_points[3] = {};
};
