/*
 * Builds a tool button whose menu is a small form of three number fields, one for each snapping
 * step. A single table drives the construction, the reading and the writing of the fields, so a
 * step's name, label, member and upper limit stay together. The fields themselves hold the values;
 * no separate copy is kept.
 */
#include "SnapStepsButton.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QMenu>
#include <QSignalBlocker>
#include <QWidgetAction>

namespace ZelvarEditor::GUI::QT
{
namespace
{
// The member pointer lets one loop read and write different members of SnapSteps.
struct StepField
{
    const char* objectName;
    const char* label;
    float Core::SnapSteps::*step;
    double largest;
};
// The position in this table is also the index into m_fields, so both need the same length.
constexpr std::array<StepField, 3> kStepFields{{
    {"snapMoveField", "Move step", &Core::SnapSteps::move, 1000.0},
    {"snapRotateField", "Rotate step (degrees)", &Core::SnapSteps::rotate, 180.0},
    {"snapScaleField", "Scale step", &Core::SnapSteps::scale, 100.0},
}};
// Steps are positive: a zero step would not snap.
constexpr double kSmallestStep = 0.001;
}  // namespace

SnapStepsButton::SnapStepsButton(QWidget* parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("snapToolButton"));
    setText(QStringLiteral("Snap"));
    setToolTip(QStringLiteral("The steps a gizmo drag snaps to while Ctrl is held"));
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(this);
    auto* form = new QWidget(menu);
    auto* layout = new QFormLayout(form);
    for (size_t i = 0; i < kStepFields.size(); ++i)
    {
        auto* field = new QDoubleSpinBox(form);
        field->setObjectName(QLatin1String(kStepFields[i].objectName));
        field->setDecimals(3);
        field->setRange(kSmallestStep, kStepFields[i].largest);
        // The start value is that of a default SnapSteps. It is set before the signal is
        // connected, so construction announces nothing.
        field->setValue(static_cast<double>(Core::SnapSteps().*kStepFields[i].step));
        layout->addRow(QLatin1String(kStepFields[i].label), field);
        connect(field, &QDoubleSpinBox::valueChanged, this, [this] { emit StepsChanged(GetSteps()); });
        m_fields[i] = field;
    }
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(form);
    menu->addAction(action);
    setMenu(menu);
}

Core::SnapSteps SnapStepsButton::GetSteps() const
{
    Core::SnapSteps steps;
    for (size_t i = 0; i < kStepFields.size(); ++i)
    {
        steps.*kStepFields[i].step = static_cast<float>(m_fields[i]->value());
    }
    return steps;
}

void SnapStepsButton::SetSteps(const Core::SnapSteps& steps)
{
    for (size_t i = 0; i < kStepFields.size(); ++i)
    {
        // Without the blocker the first field would announce a mix of new and old steps. The field
        // also limits what it is given: a move step of 2000 becomes 1000, and 0 becomes 0.001.
        const QSignalBlocker quiet(m_fields[i]);
        m_fields[i]->setValue(static_cast<double>(steps.*kStepFields[i].step));
    }
}
}  // namespace ZelvarEditor::GUI::QT
