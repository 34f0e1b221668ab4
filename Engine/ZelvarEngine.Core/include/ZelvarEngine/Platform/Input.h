// Process-wide keyboard and mouse state that behaviours poll. Windows that have
// focus feed it; it can be read and written from any thread.
#pragma once

#include <cstdint>

namespace ZelvarEngine::Platform
{
enum class Key : uint8_t
{
    W,
    A,
    S,
    D,
    Q,
    E,
    Up,
    Down,
    Left,
    Right,
    Plus,
    Minus,
    Count
};

enum class MouseButton : uint8_t
{
    Left,
    Right,
    Middle,
    Count
};

class Input
{
public:
    static void SetKeyDown(Key key, bool down);
    static bool IsKeyDown(Key key);
    static void SetMouseButtonDown(MouseButton button, bool down);
    static bool IsMouseButtonDown(MouseButton button);
    // Adds a mouse movement in pixels; TakeMouseDelta returns the sum since the last call and resets it.
    static void AddMouseDelta(float dx, float dy);
    static void TakeMouseDelta(float& dx, float& dy);
    // Releases every key and button and forgets pending movement (e.g. when focus is lost).
    static void Reset();
};
}  // namespace ZelvarEngine::Platform
