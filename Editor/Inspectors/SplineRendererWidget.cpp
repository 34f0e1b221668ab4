/*
 * Binds the fields to the spline renderer with writes that hold the renderer and not the widget.
 * Writing a point, the width, the segment count or the tile factor also sets isChanged, on undo
 * and redo too, because they run the same function; the material write leaves the flag alone. The
 * segment count uses a plain spin box, so its edit number and value before are handled here and
 * not by the shared binding.
 */
#include "SplineRendererWidget.h"

#include "ui_SplineRendererWidget.h"

#include <QSignalBlocker>

using ZelvarEngine::SplineRenderer;
using ZelvarEngine::Vector3;

SplineRendererWidget::SplineRendererWidget(QWidget* parent, std::shared_ptr<SplineRenderer> renderer,
                                           FieldEdits edits)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::SplineRendererWidgetClass>()),
      m_renderer(std::move(renderer)),
      m_edits(std::move(edits))
{
    m_ui->setupUi(this);
    BindPoints();
    BindNumber(*m_ui->widthField, &SplineRenderer::width);
    BindSegments();
    BindNumber(*m_ui->tileFactorField, &SplineRenderer::tileFactor);
    BindMaterialField(m_edits, *m_ui->materialField, m_renderer->material,
                      WriteMember(m_renderer, &SplineRenderer::material));
}

SplineRendererWidget::~SplineRendererWidget() = default;

void SplineRendererWidget::BindPoints()
{
    using Point = Vector3 ZelvarEngine::Core::BezierCurve::*;
    const std::pair<QVector3Field*, Point> points[] = {
        {m_ui->point1Field, &ZelvarEngine::Core::BezierCurve::point1},
        {m_ui->point2Field, &ZelvarEngine::Core::BezierCurve::point2},
        {m_ui->point3Field, &ZelvarEngine::Core::BezierCurve::point3}};
    for (const auto& [field, point] : points)
    {
        // The points lie inside the renderer's curve, out of reach of WriteMember, which writes
        // members of the owner itself. The lambda copies the member pointer, since the array it
        // comes from ends with this method.
        BindVectorField(m_edits, *field, m_renderer->curve.*point,
                        [renderer = m_renderer, point = point](const Vector3& value)
                        {
                            renderer->curve.*point = value;
                            renderer->isChanged = true;
                        });
    }
}

void SplineRendererWidget::BindNumber(QFloatField& field, float SplineRenderer::*member)
{
    BindFloatField(m_edits, field, (*m_renderer).*member,
                   [renderer = m_renderer, member](float value)
                   {
                       (*renderer).*member = value;
                       renderer->isChanged = true;
                   });
}

void SplineRendererWidget::BindSegments()
{
    // A curve needs at least one segment; the box (1 to 10000) clamps what is typed and shows
    // the kept count.
    {
        // A stored count outside the range is clamped in the display alone: 0 shows as 1, and the
        // renderer keeps 0 until the user edits the box.
        const QSignalBlocker blocker(m_ui->segmentsBox);
        m_ui->segmentsBox->setValue(m_renderer->segmentCount);
    }
    // The counts typed or stepped to until the box is left are one edit.
    auto edit = std::make_shared<int>(ZelvarEditor::GUI::QT::ValueEditCommand::NewEdit());
    connect(m_ui->segmentsBox, &QSpinBox::editingFinished, this,
            [edit] { *edit = ZelvarEditor::GUI::QT::ValueEditCommand::NewEdit(); });
    connect(m_ui->segmentsBox, &QSpinBox::valueChanged, this,
            [this, edit](int value)
            {
                // The renderer still holds the old count here, because the write happens when the
                // step is pushed. With 8 stored, changes to 2 and then to 25 give 8 to 2 and 2 to
                // 25, which merge into one step that undoes to 8.
                WriteFieldEdit<int32_t>(
                    m_edits, FieldEditText(m_edits, m_ui->segmentsLabel->text()), m_renderer->segmentCount,
                    value,
                    [renderer = m_renderer](const int32_t& count)
                    {
                        renderer->segmentCount = count;
                        renderer->isChanged = true;
                    },
                    *edit);
            });
}
