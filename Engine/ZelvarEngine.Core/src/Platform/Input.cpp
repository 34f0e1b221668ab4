/*
 * Process-wide input state: whoever receives events writes it, and others poll it. Keys and
 * buttons are separate atomic flags that hold the latest state, while mouse movement adds up under
 * a mutex until someone takes it.
 */
#include <ZelvarEngine/Platform/Input.h>

#include <array>
#include <atomic>
#include <mutex>

namespace ZelvarEngine::Platform
{
namespace
{
// Indexed by the enum value without a range check, so Key::Count itself must not be passed.
std::array<std::atomic<bool>, static_cast<size_t>(Key::Count)> g_keys{};
std::array<std::atomic<bool>, static_cast<size_t>(MouseButton::Count)> g_buttons{};
std::mutex g_mouseMutex;
float g_mouseDeltaX = 0.0f;
float g_mouseDeltaY = 0.0f;
}  // namespace

void Input::SetKeyDown(Key key, bool down)
{
    g_keys[static_cast<size_t>(key)] = down;
}

bool Input::IsKeyDown(Key key)
{
    return g_keys[static_cast<size_t>(key)];
}

void Input::SetMouseButtonDown(MouseButton button, bool down)
{
    g_buttons[static_cast<size_t>(button)] = down;
}

bool Input::IsMouseButtonDown(MouseButton button)
{
    return g_buttons[static_cast<size_t>(button)];
}

void Input::AddMouseDelta(float dx, float dy)
{
    std::lock_guard lock(g_mouseMutex);
    g_mouseDeltaX += dx;
    g_mouseDeltaY += dy;
}

void Input::TakeMouseDelta(float& dx, float& dy)
{
    // Reading and clearing share one lock, so movement added by another thread is counted either
    // now or in the next take.
    std::lock_guard lock(g_mouseMutex);
    dx = g_mouseDeltaX;
    dy = g_mouseDeltaY;
    g_mouseDeltaX = 0.0f;
    g_mouseDeltaY = 0.0f;
}

void Input::Reset()
{
    for (auto& key : g_keys)
    {
        key = false;
    }
    for (auto& button : g_buttons)
    {
        button = false;
    }
    float ignoredX = 0.0f;
    float ignoredY = 0.0f;
    TakeMouseDelta(ignoredX, ignoredY);
}
}  // namespace ZelvarEngine::Platform
