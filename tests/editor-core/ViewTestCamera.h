// The camera the scene view's geometry tests look through, and the size of their view.
#pragma once

#include <ZelvarEngine/Math/Camera.h>

#include <memory>

namespace ZelvarEditor::Core
{
inline constexpr float kViewPixels = 600.0f;

// A camera at the origin looking along +Z with a 90-degree view over a square view.
inline ZelvarEngine::PerspectiveCamera StraightCamera()
{
    return {std::make_shared<ZelvarEngine::Transform>(), 0.1f, 100.0f, 1.0f, 90.0f};
}
}  // namespace ZelvarEditor::Core
