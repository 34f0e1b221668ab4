// The program an editor view draws its overlay lines with: each vertex is moved through one
// view-projection matrix pushed as a constant, a little toward the eye so that lines lying on a
// surface show on it, and keeps the colour it was given; with a fade distance pushed, the
// colour's alpha falls from 1 at half that distance from the eye to 0 at the whole. Its GLSL source
// is part of the renderer, so every view has it whatever the project's shaders are.
#pragma once

#include "Rasterization/SPIRVRasterizationProgram.h"

#include <ZelvarEngine/Math/Color.h>
#include <ZelvarEngine/Math/Matrix4.h>
#include <ZelvarEngine/Math/Vector3.h>

#include <vulkan/vulkan.h>

#include <cstddef>
#include <memory>
#include <string>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
// One end of a line as the vertex stage reads it: position at location 0, colour at location 1.
struct OverlayVertex
{
    Vector3 position;
    Color color;
};
static_assert(sizeof(OverlayVertex) == 28 && offsetof(OverlayVertex, color) == 12);

// The push-constant block of the vertex stage.
struct OverlayPushBlock
{
    Matrix4 viewProjection;
    Vector3 eye;
    // 0: the lines do not fade.
    float fadeDistance = 0.0f;
};
static_assert(sizeof(OverlayPushBlock) == 80 && offsetof(OverlayPushBlock, eye) == 64 &&
              offsetof(OverlayPushBlock, fadeDistance) == 76);

// The stages the push-constant range is visible to (the pipeline layout's range).
inline constexpr VkShaderStageFlags kOverlayPushStages = VK_SHADER_STAGE_ALL_GRAPHICS;

// Compiles the program; null with `error` set to the compiler's message when it fails.
std::shared_ptr<SPIRVRasterizationProgram> CompileOverlayLineProgram(VkDevice device, std::string& error);
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
