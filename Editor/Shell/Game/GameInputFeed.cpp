/*
 * Installs itself as an event filter on a window and turns its key, button and mouse move events
 * into calls on the engine's static Input. Two tables decide which Qt keys and buttons are passed
 * on. Movement is the difference between successive global mouse positions, so the remembered
 * position is dropped together with the held keys whenever ReleaseAll runs: on loss of focus, on
 * hiding and on destruction.
 */
#include "GameInputFeed.h"

#include "DocumentedKeys.h"

#include <ZelvarEngine/Platform/Input.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <utility>

namespace ZelvarEditor::GUI::QT
{
namespace
{
using ZelvarEngine::Platform::Input;
using ZelvarEngine::Platform::Key;
using ZelvarEngine::Platform::MouseButton;

const DocumentKey kGameKeys{"Game", "Game Input", "W, A, S, D, Q, E, arrow keys, +, -",
                            "Read by the running scene's behaviours while the game window has the focus"};

// "=" is the unshifted "+" key of most layouts.
constexpr std::pair<int, Key> kKeys[] = {
    {Qt::Key_W, Key::W},         {Qt::Key_A, Key::A},       {Qt::Key_S, Key::S},
    {Qt::Key_D, Key::D},         {Qt::Key_Q, Key::Q},       {Qt::Key_E, Key::E},
    {Qt::Key_Up, Key::Up},       {Qt::Key_Down, Key::Down}, {Qt::Key_Left, Key::Left},
    {Qt::Key_Right, Key::Right}, {Qt::Key_Plus, Key::Plus}, {Qt::Key_Equal, Key::Plus},
    {Qt::Key_Minus, Key::Minus},
};
constexpr std::pair<Qt::MouseButton, MouseButton> kButtons[] = {
    {Qt::LeftButton, MouseButton::Left},
    {Qt::RightButton, MouseButton::Right},
    {Qt::MiddleButton, MouseButton::Middle},
};

// The engine's name for a Qt key or button, when the behaviours read it.
template <typename From, typename To, std::size_t Count>
std::optional<To> Lookup(const std::pair<From, To> (&table)[Count], From from)
{
    const auto found = std::find_if(std::begin(table), std::end(table),
                                    [from](const auto& entry) { return entry.first == from; });
    // A key or button outside the table gives nullopt, and eventFilter then reports nothing to
    // Input for it.
    return found != std::end(table) ? std::optional<To>(found->second) : std::nullopt;
}
}  // namespace

GameInputFeed::GameInputFeed(QWidget* window) : QObject(window)
{
    window->installEventFilter(this);
}

GameInputFeed::~GameInputFeed()
{
    // The input state outlives this window, so a key held while the window is destroyed would
    // otherwise stay down.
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
            if (const auto key = Lookup(kKeys, keyEvent->key()); key && !keyEvent->isAutoRepeat())
            {
                Input::SetKeyDown(*key, event->type() == QEvent::KeyPress);
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        {
            const auto* mouseEvent = static_cast<QMouseEvent*>(event);
            if (const auto button = Lookup(kButtons, mouseEvent->button()))
            {
                Input::SetMouseButtonDown(*button, event->type() == QEvent::MouseButtonPress);
            }
            // Anchors the next movement here, whichever button it was: a press at (100, 50)
            // followed by a move to (103, 50) adds a delta of (3, 0).
            m_lastMousePosition = mouseEvent->globalPosition();
            break;
        }
        case QEvent::MouseMove:
        {
            const QPointF position = static_cast<QMouseEvent*>(event)->globalPosition();
            // The first move after a release of all input has nothing to be measured from, so it
            // only sets the anchor.
            if (m_lastMousePosition)
            {
                const QPointF delta = position - *m_lastMousePosition;
                Input::AddMouseDelta(static_cast<float>(delta.x()), static_cast<float>(delta.y()));
            }
            m_lastMousePosition = position;
            break;
        }
        // From here on the key and button releases may go to another window, so this filter cannot
        // count on seeing them.
        case QEvent::FocusOut:
        case QEvent::WindowDeactivate:
        case QEvent::Hide:
            ReleaseAll();
            break;
        default:
            break;
    }
    // The base class returns false, so the event still reaches the widget it was meant for.
    return QObject::eventFilter(watched, event);
}

void GameInputFeed::ReleaseAll()
{
    Input::Reset();
    // Otherwise the first move after the focus returns would count the whole distance the mouse
    // travelled in between.
    m_lastMousePosition.reset();
}
}  // namespace ZelvarEditor::GUI::QT
