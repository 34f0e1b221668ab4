#include "SplineRendererWidget.h"

#include "MaterialSlotField.h"
#include "SceneEdit.h"
#include "SceneFieldBinding.h"
#include "ui_SplineRendererWidget.h"

#include <QSignalBlocker>

using ZelvarEditor::GUI::QT::ShowSceneEdit;

SplineRendererWidget::SplineRendererWidget(QWidget* parent,
                                           std::shared_ptr<ZelvarEngine::SplineRenderer> renderer)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::SplineRendererWidgetClass>()),
      m_renderer(std::move(renderer))
{
    m_ui->setupUi(this);
    BindPoints();
    BindNumber(*m_ui->widthField, &ZelvarEngine::SplineRenderer::width);
    BindSegments();
    BindNumber(*m_ui->tileFactorField, &ZelvarEngine::SplineRenderer::tileFactor);
    BindMaterialSlotField(*m_ui->materialField, m_renderer->material);
}

SplineRendererWidget::~SplineRendererWidget() = default;

void SplineRendererWidget::BindPoints()
{
    const auto& curve = m_renderer->curve;
    const std::pair<QVector3Field*, ZelvarEngine::Vector3> points[] = {{m_ui->point1Field, curve.point1},
                                                                       {m_ui->point2Field, curve.point2},
                                                                       {m_ui->point3Field, curve.point3}};
    for (const auto& [field, point] : points)
    {
        // Any point rewrites the whole curve from the three fields.
        BindVectorField({}, *field, point,
                        [this](const ZelvarEngine::Vector3&)
                        {
                            m_renderer->curve = ZelvarEngine::Core::BezierCurve(
                                m_ui->point1Field->GetValue(), m_ui->point2Field->GetValue(),
                                m_ui->point3Field->GetValue());
                            m_renderer->isChanged = true;
                        });
    }
}

void SplineRendererWidget::BindNumber(QFloatField& field, float ZelvarEngine::SplineRenderer::*member)
{
    BindFloatField({}, field, (*m_renderer).*member,
                   [this, member](float value)
                   {
                       (*m_renderer).*member = value;
                       m_renderer->isChanged = true;
                   });
}

void SplineRendererWidget::BindSegments()
{
    // A curve needs at least one segment; the box (1 to 10000) clamps what is typed and shows
    // the kept count.
    {
        const QSignalBlocker blocker(m_ui->segmentsBox);
        m_ui->segmentsBox->setValue(m_renderer->segmentCount);
    }
    connect(m_ui->segmentsBox, &QSpinBox::valueChanged, this,
            [this](int value)
            {
                m_renderer->segmentCount = value;
                m_renderer->isChanged = true;
                ShowSceneEdit();
            });
}
