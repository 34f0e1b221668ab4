// Cuts an overlay line to the part a camera can show before its vertices reach the device. A
// line that runs behind the camera would otherwise reach the rasterizer with ends far outside the
// view (some rasterizers then fill large blocks instead of a line); the part kept lies in front of
// the near plane, behind the far plane and within a margin around the view's sides.
#pragma once

#include <ZelvarEngine/Math/Matrix4.h>
#include <ZelvarEngine/Rendering/OverlayLines.h>

#include <optional>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
// The visible part of `line` through `viewProjection`, with the same colour; empty when none is.
std::optional<OverlayLine> ClipToView(const OverlayLine& line, const Matrix4& viewProjection);
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
