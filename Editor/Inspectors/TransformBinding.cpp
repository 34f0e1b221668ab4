/*
 * Turns changes that the widget has already written into the transform into undoable steps. Show
 * stores a copy of the transform, and each change uses that copy as its value before and then
 * refreshes it, so the copy must keep matching the fields.
 */
#include "TransformBinding.h"

using ZelvarEditor::GUI::QT::ValueEditCommand;
using ZelvarEngine::Transform;

TransformBinding::TransformBinding(TransformWidget& widget) : QObject(&widget), m_widget(widget)
{
    connect(&m_widget, &TransformWidget::ValueChanged, this, &TransformBinding::OnChanged);
    connect(&m_widget, &TransformWidget::EditFinished, this,
            [this] { m_edit = ValueEditCommand::NewEdit(); });
}

void TransformBinding::Show(const FieldEdits& edits, std::shared_ptr<Transform> transform)
{
    m_edits = edits;
    m_transform = std::move(transform);
    if (m_transform)
    {
        m_shown = *m_transform;
    }
    m_edit = ValueEditCommand::NewEdit();
    m_widget.SetTransform(m_transform);
}

void TransformBinding::OnChanged()
{
    // The widget already wrote the change; the step carries it from the shown transform on.
    const Transform before = std::exchange(m_shown, *m_transform);
    // The write assigns into the held transform and never replaces it, so others sharing the
    // object see undo and redo.
    WriteFieldEdit<Transform>(
        m_edits, QStringLiteral("Move %1").arg(m_edits.owner), before, m_shown,
        [transform = m_transform](const Transform& value) { *transform = value; }, m_edit);
}
