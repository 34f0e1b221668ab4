/*
 * Builds the frame around one behaviour: a header with title and button, a line, and a content
 * area. The behaviour's type is looked up once, and the result decides both the title and whether
 * an editor is placed in the content area. Removal is only signalled onward; the scene's list is
 * not touched here.
 */
#include "BehaviourItemWidget.h"

#include "BehaviourEditor.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

BehaviourItemWidget::BehaviourItemWidget(QWidget* parent, std::shared_ptr<ZelvarEngine::Behaviour> behaviour,
                                         ZelvarEditor::GUI::QT::SceneUndoStack* undoStack)
    : QWidget(parent), m_behaviour(std::move(behaviour))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setAlignment(Qt::AlignTop);
    // The style below selects by this name, so the border stays off the child widgets.
    setObjectName(QStringLiteral("behaviourItemWidget"));
    // A QWidget subclass does not paint its style sheet's border and background without this.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        styleSheet() +
        QStringLiteral(
            "#behaviourItemWidget { border: 1px solid #ffffff; border-radius: 5px; padding: 2px; }"));

    auto* header = new QWidget(this);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(2, 2, 2, 2);
    headerLayout->setAlignment(Qt::AlignLeft);
    auto* title = new QLabel(header);
    title->setObjectName(QStringLiteral("titleLabel"));
    auto* remove = new QPushButton(QStringLiteral("Remove"), header);
    headerLayout->addWidget(title);
    headerLayout->addWidget(remove, 0, Qt::AlignRight);
    layout->addWidget(header);
    connect(remove, &QPushButton::clicked, this, &BehaviourItemWidget::RemoveRequested);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    auto* content = new QWidget(this);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(content);
    // When the lookup gives null, the title stays "Behaviour" and the content area stays empty.
    if (const auto* type = ZelvarEditor::Core::FindBehaviourType(*m_behaviour))
    {
        m_typeName = QString::fromStdString(type->displayName);
        auto* editor = new BehaviourEditor(
            content, *type, m_behaviour, {ZelvarEditor::GUI::QT::StackForPanel(undoStack, this), m_typeName});
        // Lets the editor widen with the panel while keeping its own vertical policy.
        editor->setSizePolicy(QSizePolicy::Expanding, editor->sizePolicy().verticalPolicy());
        contentLayout->addWidget(editor);
    }
    title->setText(m_typeName);
}
