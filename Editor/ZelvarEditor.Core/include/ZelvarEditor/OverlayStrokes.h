// Wide strokes and filled shapes for the overlay, whose lines are one pixel wide: a wide stroke is
// a few parallel lines side by side on the screen, a filled shape lines less than a pixel apart.
// The gizmo is small on the screen, so one pixel size (taken at its centre) serves all its parts.
#pragma once

#include <ZelvarEngine/Math/Color.h>
#include <ZelvarEngine/Math/Vector3.h>
#include <ZelvarEngine/Rendering/OverlayLines.h>

#include <array>
#include <vector>

namespace ZelvarEditor::Core
{
// Where strokes are seen from: the camera's position and the world length of one pixel where
// they lie.
struct StrokeView
{
    ZelvarEngine::Vector3 eye;
    float pixel = 1.0f;
};

class OverlayStrokes
{
public:
    OverlayStrokes(const StrokeView& view, std::vector<ZelvarEngine::Rendering::OverlayLine>& lines)
        : m_view(view), m_lines(lines)
    {
    }

    // A line about `widthPixels` wide on the screen.
    void WideLine(const ZelvarEngine::Vector3& from, const ZelvarEngine::Vector3& to,
                  const ZelvarEngine::Color& color, float widthPixels) const;
    // A solid cone from a disc of `radius` around `base` to `tip`.
    void Cone(const ZelvarEngine::Vector3& base, const ZelvarEngine::Vector3& tip, float radius,
              const ZelvarEngine::Color& color) const;
    // A solid parallelogram with corners `corner`, `corner + side`, `corner + side + across` and
    // `corner + across`.
    void Parallelogram(const ZelvarEngine::Vector3& corner, const ZelvarEngine::Vector3& side,
                       const ZelvarEngine::Vector3& across, const ZelvarEngine::Color& color) const;
    // A solid cube around `centre` with its edges along `axes` (unit directions), `half` from the
    // centre to each face.
    void Cube(const ZelvarEngine::Vector3& centre, const std::array<ZelvarEngine::Vector3, 3>& axes,
              float half, const ZelvarEngine::Color& color) const;

private:
    // How many lines a fill needs across `length` so that they lie less than a pixel apart.
    int FillCount(float length) const;

    StrokeView m_view;
    std::vector<ZelvarEngine::Rendering::OverlayLine>& m_lines;
};
}  // namespace ZelvarEditor::Core
