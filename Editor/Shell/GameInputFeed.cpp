/*
 * Watches a window's Qt events and turns them into the engine's Input state: keys and buttons as
 * down or up, mouse movement as deltas. The filter does the work, with KeyOf and ButtonOf
 * translating Qt's codes. Input is static and shared, so ReleaseAll clears it as a whole, both
 * when the window loses the focus, is deactivated or is hidden and when the feed is destroyed.
 */
#include "GameInputFeed.h"

#include <ZelvarEngine/Platform/Input.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace ZelvarEditor::GUI::QT
{
namespace
{
using ZelvarEngine::Platform::Input;
using ZelvarEngine::Platform::Key;
using ZelvarEngine::Platform::MouseButton;

// Keys without a counterpart here give nullopt, and the filter then leaves Input as it is.
std::optional<Key> KeyOf(int qtKey)
{
    switch (qtKey)
    {
        case Qt::Key_W:
            return Key::W;
        case Qt::Key_A:
            return Key::A;
        case Qt::Key_S:
            return Key::S;
        case Qt::Key_D:
            return Key::D;
        case Qt::Key_Q:
            return Key::Q;
        case Qt::Key_E:
            return Key::E;
        case Qt::Key_Up:
            return Key::Up;
        case Qt::Key_Down:
            return Key::Down;
        case Qt::Key_Left:
            return Key::Left;
        case Qt::Key_Right:
            return Key::Right;
        // "=" is the unshifted "+" key of most layouts.
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            return Key::Plus;
        case Qt::Key_Minus:
            return Key::Minus;
        default:
            return std::nullopt;
    }
}

std::optional<MouseButton> ButtonOf(Qt::MouseButton button)
{
    switch (button)
    {
        case Qt::LeftButton:
            return MouseButton::Left;
        case Qt::RightButton:
            return MouseButton::Right;
        case Qt::MiddleButton:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}
}  // namespace

// The window is both the watched object and the parent, so it deletes the feed along with itself.
GameInputFeed::GameInputFeed(QWidget* window) : QObject(window)
{
    window->installEventFilter(this);
}

GameInputFeed::~GameInputFeed()
{
    // A key held at this moment would get no release through this feed and would stay down.
    ReleaseAll();
}

bool GameInputFeed::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type())
    {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        {
            const auto* keyEvent = static_cast<QKeyEvent*>(event);
            // A held key repeats as release-press pairs; it stays held throughout.
            if (const auto key = KeyOf(keyEvent->key()); key && !keyEvent->isAutoRepeat())
            {
                Input::SetKeyDown(*key, event->type() == QEvent::KeyPress);
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        {
            const auto* mouseEvent = static_cast<QMouseEvent*>(event);
            if (const auto button = ButtonOf(mouseEvent->button()))
            {
                Input::SetMouseButtonDown(*button, event->type() == QEvent::MouseButtonPress);
            }
            // Kept at presses and releases too, so the next move is measured from the click.
            m_lastMousePosition = mouseEvent->globalPosition();
            break;
        }
        case QEvent::MouseMove:
        {
            const QPointF position = static_cast<QMouseEvent*>(event)->globalPosition();
            // The first move has nothing to be measured from and only records its place. After
            // that, going from (100, 50) to (103, 48) adds (3, -2).
            if (m_lastMousePosition)
            {
                const QPointF delta = position - *m_lastMousePosition;
                Input::AddMouseDelta(static_cast<float>(delta.x()), static_cast<float>(delta.y()));
            }
            m_lastMousePosition = position;
            break;
        }
        case QEvent::FocusOut:
        case QEvent::WindowDeactivate:
        case QEvent::Hide:
            // Releases that happen while the window is inactive may never arrive here, so
            // everything held is let go now.
            ReleaseAll();
            break;
        default:
            break;
    }
    // The base filter returns false, so the window still handles the event itself.
    return QObject::eventFilter(watched, event);
}

void GameInputFeed::ReleaseAll()
{
    Input::Reset();
    // Forgetting the position keeps the pointer's travel while away from arriving as one large
    // jump.
    m_lastMousePosition.reset();
}
}  // namespace ZelvarEditor::GUI::QT
