// Position, rotation (axis and angle) and scale of one transform, edited in place.
#pragma once

#include <ZelvarEngine/Math/Transform.h>

#include <QWidget>

#include <memory>

namespace Ui
{
class TransformWidgetClass;
}

class TransformWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TransformWidget(QWidget* parent = nullptr);
    ~TransformWidget() override;

    // Shows the transform's values without writing anything back into it.
    void SetTransform(std::shared_ptr<ZelvarEngine::Transform> transform);

signals:
    // The user changed the transform.
    void ValueChanged();
    // One edit of a field ended: a typed value was left or a label drag released.
    void EditFinished();

private:
    void OnPositionChanged(const ZelvarEngine::Vector3& position);
    void OnRotationChanged();
    void OnScaleChanged(const ZelvarEngine::Vector3& scale);

    std::unique_ptr<Ui::TransformWidgetClass> m_ui;
    std::shared_ptr<ZelvarEngine::Transform> m_transform;
};
