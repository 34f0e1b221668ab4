// The scene view's "Snap" button: its menu holds the steps a gizmo drag goes in while Ctrl is
// held (units for moving, degrees for turning, scale for scaling).
#pragma once

#include <ZelvarEditor/GizmoDrag.h>

#include <QToolButton>

#include <array>

class QDoubleSpinBox;

namespace ZelvarEditor::GUI::QT
{
class SnapStepsButton : public QToolButton
{
    Q_OBJECT

public:
    explicit SnapStepsButton(QWidget* parent = nullptr);

    Core::SnapSteps GetSteps() const;
    // Shows `steps` without announcing them.
    void SetSteps(const Core::SnapSteps& steps);

signals:
    // The user changed a step.
    void StepsChanged(const Core::SnapSteps& steps);

private:
    std::array<QDoubleSpinBox*, 3> m_fields{};
};
}  // namespace ZelvarEditor::GUI::QT
