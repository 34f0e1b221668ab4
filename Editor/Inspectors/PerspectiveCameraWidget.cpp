/*
 * Shows a perspective camera's transform, near and far planes and opening angle, and turns edits
 * into steps on the undo stack. The constructor connects the fields once, before there is a
 * camera; the handlers and range rules look at the current camera whenever they run, so SetCamera
 * can swap it without reconnecting anything. Both transform and number edits end in the widget's
 * own ValueChanged signal.
 */
#include "PerspectiveCameraWidget.h"

#include "TransformBinding.h"
#include "ui_PerspectiveCameraWidget.h"

#include <QSignalBlocker>

using ZelvarEditor::GUI::QT::ValueEditCommand;
using ZelvarEngine::PerspectiveCamera;

namespace
{
const char* const CameraName = "Camera";
}  // namespace

PerspectiveCameraWidget::PerspectiveCameraWidget(QWidget* parent,
                                                 ZelvarEditor::GUI::QT::SceneUndoStack* undoStack)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::PerspectiveCameraWidgetClass>()),
      m_undoStack(ZelvarEditor::GUI::QT::StackForPanel(undoStack, this)),
      m_transformBinding(nullptr)
{
    m_ui->setupUi(this);
    m_ui->verticalLayout->setAlignment(Qt::AlignTop);
    m_transformBinding = new TransformBinding(*m_ui->transformWidget);
    connect(m_ui->transformWidget, &TransformWidget::ValueChanged, this,
            &PerspectiveCameraWidget::ValueChanged);
    ConnectField(m_ui->nearZField, &PerspectiveCamera::GetNearZ, &PerspectiveCamera::SetNearZ);
    ConnectField(m_ui->farZField, &PerspectiveCamera::GetFarZ, &PerspectiveCamera::SetFarZ);
    ConnectField(m_ui->fovAngleField, &PerspectiveCamera::GetFovAngle, &PerspectiveCamera::SetFovAngle);
    AddRangeRules();
}

void PerspectiveCameraWidget::AddRangeRules()
{
    // A projection needs a positive near plane before the far one and an opening below a half
    // turn; other values are refused at the field, which keeps the camera's value.
    m_ui->nearZField->SetValueRule(
        [this](double value)
        { return value > 0.0 && (!m_camera || static_cast<float>(value) < m_camera->GetFarZ()); });
    // Comparing as float matches how the camera stores the plane. With near at 0.7, a typed far of
    // 0.7 rounds to the same float and is refused, while the unrounded double would count as
    // greater.
    m_ui->farZField->SetValueRule([this](double value)
                                  { return !m_camera || static_cast<float>(value) > m_camera->GetNearZ(); });
    // Needs no camera, as both limits are fixed and exclusive: 179.9 passes, 0 and 180 do not.
    m_ui->fovAngleField->SetValueRule([](double value) { return value > 0.0 && value < 180.0; });
}

PerspectiveCameraWidget::~PerspectiveCameraWidget() = default;

void PerspectiveCameraWidget::ConnectField(QFloatField* field, float (PerspectiveCamera::*getter)() const,
                                           void (PerspectiveCamera::*setter)(float))
{
    // The values typed or dragged until the field's edit ends are one step.
    auto edit = std::make_shared<int>(ValueEditCommand::NewEdit());
    // Both handlers share this number through the pointer, which also keeps it alive after
    // ConnectField returns. Replacing it when an edit ends makes the next value start a new step
    // instead of joining the last one.
    connect(field, &QFloatField::EditFinished, this, [edit] { *edit = ValueEditCommand::NewEdit(); });
    connect(field, &QFloatField::ValueChanged, this,
            [this, field, getter, setter, edit](float value)
            {
                if (!m_camera)
                {
                    return;
                }
                const FieldEdits edits{m_undoStack, QString::fromLatin1(CameraName)};
                // The old value is read from the camera before the new one goes in. The setter
                // holds its own pointer to the camera, so it still writes to the camera that was
                // edited after SetCamera has switched to another.
                WriteFieldEdit<float>(
                    edits, FieldEditText(edits, field->labelText()), ((*m_camera).*getter)(), value,
                    [camera = m_camera, setter](const float& kept) { ((*camera).*setter)(kept); }, *edit);
                emit ValueChanged();
            });
}

void PerspectiveCameraWidget::SetCamera(std::shared_ptr<PerspectiveCamera> camera)
{
    m_camera = std::move(camera);
    // With no camera the number fields keep showing their last values, and their handlers ignore
    // edits.
    if (!m_camera)
    {
        return;
    }
    m_transformBinding->Show({m_undoStack, QString::fromLatin1(CameraName)}, m_camera->GetTransform());
    // Showing the camera is no edit of it.
    const QSignalBlocker nearZ(m_ui->nearZField);
    // The blockers last until the end of the function, so they cover all the setValue calls below;
    // otherwise ValueChanged could run the edit handlers.
    const QSignalBlocker farZ(m_ui->farZField);
    const QSignalBlocker fovAngle(m_ui->fovAngleField);
    m_ui->nearZField->setValue(m_camera->GetNearZ());
    m_ui->farZField->setValue(m_camera->GetFarZ());
    m_ui->fovAngleField->setValue(m_camera->GetFovAngle());
}
