#include "BehaviourListWidget.h"

#include "BehaviourItemWidget.h"
#include "SceneEdit.h"

#include <ZelvarEditor/Behaviours/BasicCameraNavigator.h>
#include <ZelvarEditor/Behaviours/EntityMover.h>
#include <ZelvarEditor/Behaviours/EntityPositionController.h>
#include <ZelvarEditor/Behaviours/EntityRotator.h>
#include <ZelvarEditor/Behaviours/MaterialValueModifier.h>
#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/EngineSceneManager.h>

#include <QEvent>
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
    "background-color: #404040; color: #808080; border-color: #505050; }";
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

template <class Behaviour>
std::shared_ptr<ZelvarEngine::Behaviour> Create()
{
    return std::make_shared<Behaviour>();
}

struct BehaviourKind
{
    const char* name;
    std::shared_ptr<ZelvarEngine::Behaviour> (*create)();
};

using namespace ZelvarEditor::Core;
const BehaviourKind AddableBehaviours[] = {
    {"Basic Camera Navigator", &Create<BasicCameraNavigator>},
    {"Material Value Modifier", &Create<MaterialValueModifier>},
    {"Entity Rotator", &Create<EntityRotator>},
    {"Entity Position Controller", &Create<EntityPositionController>},
    {"Entity Mover", &Create<EntityMover>},
};
}  // namespace

BehaviourListWidget::BehaviourListWidget(QWidget* parent, const std::shared_ptr<ZelvarEngine::Scene>& scene)
    : QWidget(parent), m_container(new QWidget(this)), m_itemLayout(new QVBoxLayout(m_container))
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
}

QWidget* BehaviourListWidget::CreateAddButton()
{
    auto* button = new QToolButton(this);
    button->setText(QStringLiteral("Add Custom Behaviour"));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(button);
    menu->setStyleSheet(QString::fromLatin1(MenuStyle));
    for (const auto& kind : AddableBehaviours)
    {
        connect(menu->addAction(QString::fromLatin1(kind.name)), &QAction::triggered, this,
                [this, create = kind.create] { AddBehaviour(create()); });
    }
    button->setMenu(menu);
    return button;
}

void BehaviourListWidget::AddBehaviour(std::shared_ptr<ZelvarEngine::Behaviour> behaviour)
{
    const auto scenes = ZelvarEditor::Core::GetSceneManager();
    if (!scenes)
    {
        return;
    }
    const auto scene = scenes->GetCurrentScene();
    // A navigator flies the camera of the scene it belongs to, as one read from a scene file does.
    if (auto* navigator = dynamic_cast<BasicCameraNavigator*>(behaviour.get()))
    {
        navigator->SetCamera(scene->camera);
    }
    scene->behaviours.push_back(behaviour);
    m_scrollArea->ensureWidgetVisible(AddItem(std::move(behaviour)));
    ZelvarEditor::GUI::QT::ShowSceneEdit();
}

QWidget* BehaviourListWidget::AddItem(std::shared_ptr<ZelvarEngine::Behaviour> behaviour)
{
    auto* item = new BehaviourItemWidget(m_container, std::move(behaviour));
    item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_itemLayout->addWidget(item);
    return item;
}
