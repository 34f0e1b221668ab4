#include "BehaviourListWidget.h"

#include "BehaviourCommands.h"
#include "BehaviourItemWidget.h"
#include "SceneUndoStack.h"

#include <ZelvarEditor/Behaviours/BehaviourTypes.h>

#include <algorithm>

#include <QEvent>
#include <QLayoutItem>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
const char* const ToolButtonStyle =
    "QToolButton { background-color: #555555; color: white; border: 1px solid #666666; border-radius: 4px; "
    "padding: 4px 4px; }QToolButton:hover { background-color: #606060; border-color: #2a82da; }"
    "QToolButton:pressed { background-color: #2a82da; border-color: #2a82da; }QToolButton:disabled { "
    "background-color: #404040; color: #808080; border-color: #505050; }"
    // The menu part sits inside the button's padding, clear of the text.
    "QToolButton[popupMode=\"1\"] { padding-right: 20px; }QToolButton::menu-button { width: 16px; }";
const char* const MenuStyle =
    "QMenu { background-color: #2b2b2b; color: #ffffff; }QMenu::item:selected { background-color: #3c3c3c; }";

// Holds the items: as tall as they are until the panel is full, then scrolling; and never
// asking for more width than it needs at the least, since the items wrap to the panel's width.
class ItemScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        const int contentHeight = widget() ? widget()->sizeHint().height() : 0;
        return {minimumSizeHint().width(), contentHeight + 2 * frameWidth()};
    }

protected:
    // Items added or removed change the height the area asks for.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
        {
            updateGeometry();
        }
        return QScrollArea::eventFilter(watched, event);
    }
};
}  // namespace

BehaviourListWidget::BehaviourListWidget(QWidget* parent, const std::shared_ptr<ZelvarEngine::Scene>& scene,
                                         ZelvarEditor::GUI::QT::SceneUndoStack* undoStack)
    : QWidget(parent),
      m_scene(scene),
      m_undoStack(ZelvarEditor::GUI::QT::StackForPanel(undoStack, this)),
      m_container(new QWidget(this)),
      m_itemLayout(new QVBoxLayout(m_container))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    setStyleSheet(styleSheet() + QString::fromLatin1(ToolButtonStyle));

    m_container->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_itemLayout->setContentsMargins(0, 0, 0, 0);
    m_itemLayout->setAlignment(Qt::AlignTop);
    for (const auto& behaviour : scene->behaviours)
    {
        AddItem(behaviour);
    }
    // The items scroll, so "Add Custom Behaviour" stays in reach however many there are.
    m_scrollArea = new ItemScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_scrollArea->setWidget(m_container);
    layout->addWidget(m_scrollArea);
    layout->addWidget(CreateAddButton());
    connect(m_undoStack, &QUndoStack::indexChanged, this,
            [this]
            {
                if (!m_undoStack->IsPushingShownEdit())
                {
                    ShowBehaviours();
                }
            });
}

QWidget* BehaviourListWidget::CreateAddButton()
{
    auto* button = new QToolButton(this);
    button->setText(QStringLiteral("Add Custom Behaviour"));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(button);
    menu->setStyleSheet(QString::fromLatin1(MenuStyle));
    for (const auto& type : ZelvarEditor::Core::BehaviourTypes())
    {
        const QString name = QString::fromStdString(type.displayName);
        connect(menu->addAction(name), &QAction::triggered, this,
                [this, &type, name] { AddBehaviour(type.create(*m_scene), name); });
    }
    button->setMenu(menu);
    return button;
}

void BehaviourListWidget::AddBehaviour(std::shared_ptr<ZelvarEngine::Behaviour> behaviour,
                                       const QString& typeName)
{
    using ZelvarEditor::GUI::QT::BehaviourListCommand;
    const size_t end = m_scene->behaviours.size();
    m_undoStack->push(new BehaviourListCommand(*m_undoStack, BehaviourListCommand::Kind::Add, typeName,
                                               m_scene, std::move(behaviour), end));
    m_scrollArea->ensureWidgetVisible(m_itemLayout->itemAt(m_itemLayout->count() - 1)->widget());
}

void BehaviourListWidget::RemoveBehaviour(BehaviourItemWidget* item)
{
    const auto& behaviours = m_scene->behaviours;
    const auto place = std::find(behaviours.begin(), behaviours.end(), item->GetBehaviour());
    if (place == behaviours.end())
    {
        return;
    }
    using ZelvarEditor::GUI::QT::BehaviourListCommand;
    m_undoStack->push(new BehaviourListCommand(*m_undoStack, BehaviourListCommand::Kind::Remove,
                                               item->GetTypeName(), m_scene, item->GetBehaviour(),
                                               static_cast<size_t>(place - behaviours.begin())));
}

void BehaviourListWidget::ShowBehaviours()
{
    // The change may come from an item's own "Remove" button, so the old items go later.
    while (QLayoutItem* old = m_itemLayout->takeAt(0))
    {
        old->widget()->hide();
        old->widget()->deleteLater();
        delete old;
    }
    for (const auto& behaviour : m_scene->behaviours)
    {
        AddItem(behaviour);
    }
}

QWidget* BehaviourListWidget::AddItem(std::shared_ptr<ZelvarEngine::Behaviour> behaviour)
{
    auto* item = new BehaviourItemWidget(m_container, std::move(behaviour), m_undoStack);
    // As tall as its wrapped description needs at the panel's width, which may be more than the
    // height it asks for on one line.
    item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    connect(item, &BehaviourItemWidget::RemoveRequested, this, [this, item] { RemoveBehaviour(item); });
    m_itemLayout->addWidget(item);
    return item;
}
