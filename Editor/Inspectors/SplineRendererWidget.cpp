#include "SplineRendererWidget.h"

#include "MaterialSlotField.h"
#include "QFloatField.h"
#include "QVector3Field.h"
#include "SceneEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

using ZelvarEditor::GUI::QT::ShowSceneEdit;

namespace
{
constexpr int MaxSegments = 10000;
constexpr int32_t RasterizationProgramType = 0;
}  // namespace

SplineRendererWidget::SplineRendererWidget(QWidget* parent,
                                           std::shared_ptr<ZelvarEngine::SplineRenderer> renderer)
    : QWidget(parent), m_renderer(std::move(renderer))
{
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const auto& curve = m_renderer->curve;
    m_points[0] = AddPoint(QStringLiteral("Point 1"), curve.point1);
    m_points[1] = AddPoint(QStringLiteral("Point 2"), curve.point2);
    m_points[2] = AddPoint(QStringLiteral("Point 3"), curve.point3);
    AddFloat(QStringLiteral("Width"), &ZelvarEngine::SplineRenderer::width);
    AddSegments();
    AddFloat(QStringLiteral("Tile Factor"), &ZelvarEngine::SplineRenderer::tileFactor);
    layout->addWidget(CreateMaterialSlotField(this, QStringLiteral("Material"), RasterizationProgramType,
                                              m_renderer->material));
}

void SplineRendererWidget::Rebuild()
{
    m_renderer->isChanged = true;
    ShowSceneEdit();
}

QVector3Field* SplineRendererWidget::AddPoint(const QString& label, const ZelvarEngine::Vector3& value)
{
    auto* field = new QVector3Field(this);
    field->setLabelText(label);
    {
        const QSignalBlocker blocker(field);
        field->SetValue(value);
    }
    connect(field, &QVector3Field::ValueChanged, this,
            [this]
            {
                m_renderer->curve = ZelvarEngine::Core::BezierCurve(
                    m_points[0]->GetValue(), m_points[1]->GetValue(), m_points[2]->GetValue());
                Rebuild();
            });
    layout()->addWidget(field);
    return field;
}

void SplineRendererWidget::AddFloat(const QString& label, float ZelvarEngine::SplineRenderer::*member)
{
    auto* field = new QFloatField(this);
    field->setLabelText(label);
    {
        const QSignalBlocker blocker(field);
        field->setValue((*m_renderer).*member);
    }
    connect(field, &QFloatField::ValueChanged, this,
            [this, member](float value)
            {
                (*m_renderer).*member = value;
                Rebuild();
            });
    layout()->addWidget(field);
}

void SplineRendererWidget::AddSegments()
{
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Segments"), this));
    auto* segments = new QSpinBox(this);
    segments->setObjectName(QStringLiteral("segmentsBox"));
    // A curve needs at least one segment; the box clamps what is typed and shows the kept count.
    segments->setRange(1, MaxSegments);
    {
        const QSignalBlocker blocker(segments);
        segments->setValue(m_renderer->segmentCount);
    }
    connect(segments, &QSpinBox::valueChanged, this,
            [this](int value)
            {
                m_renderer->segmentCount = value;
                Rebuild();
            });
    row->addWidget(segments);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}
