#include "BehaviourItemWidget.h"

#include "BehaviourEditors.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// Creates the editor when `behaviour` is a `Behaviour`.
template <class Behaviour, class Editor>
QWidget* EditorIf(const std::shared_ptr<ZelvarEngine::Behaviour>& behaviour, QWidget* parent,
                  const FieldEdits& edits)
{
    const auto typed = std::dynamic_pointer_cast<Behaviour>(behaviour);
    return typed ? new Editor(parent, typed, edits) : nullptr;
}

struct EditorKind
{
    const char* title;
    QWidget* (*create)(const std::shared_ptr<ZelvarEngine::Behaviour>& behaviour, QWidget* parent,
                       const FieldEdits& edits);
};

using namespace ZelvarEditor::Core;
// Tried in this order; the first type the behaviour has decides.
const EditorKind EditorKinds[] = {
    {"Material Value Modifier", &EditorIf<MaterialValueModifier, MaterialValueModifierWidget>},
    {"Basic Camera Navigator", &EditorIf<BasicCameraNavigator, BasicCameraNavigatorWidget>},
    {"Entity Rotator", &EditorIf<EntityRotator, EntityRotatorWidget>},
    {"Entity Position Controller", &EditorIf<EntityPositionController, EntityPositionControllerWidget>},
    {"Entity Mover", &EditorIf<EntityMover, EntityMoverWidget>},
};
}  // namespace

BehaviourItemWidget::BehaviourItemWidget(QWidget* parent, std::shared_ptr<ZelvarEngine::Behaviour> behaviour,
                                         ZelvarEditor::GUI::QT::SceneUndoStack* undoStack)
    : QWidget(parent), m_behaviour(std::move(behaviour))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setAlignment(Qt::AlignTop);
    setObjectName(QStringLiteral("behaviourItemWidget"));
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
    if (QWidget* editor =
            CreateEditor(content, ZelvarEditor::GUI::QT::StackForPanel(undoStack, this), m_typeName))
    {
        editor->setSizePolicy(QSizePolicy::Expanding, editor->sizePolicy().verticalPolicy());
        contentLayout->addWidget(editor);
    }
    title->setText(m_typeName);
}

QWidget* BehaviourItemWidget::CreateEditor(QWidget* parent, ZelvarEditor::GUI::QT::SceneUndoStack* undoStack,
                                           QString& title) const
{
    for (const auto& kind : EditorKinds)
    {
        if (QWidget* editor = kind.create(m_behaviour, parent, {undoStack, QString::fromLatin1(kind.title)}))
        {
            title = QString::fromLatin1(kind.title);
            return editor;
        }
    }
    return nullptr;
}
