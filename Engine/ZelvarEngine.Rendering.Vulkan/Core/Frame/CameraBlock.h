// The "_CameraData" uniform block every context's shaders read, byte for byte.
#pragma once

#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Math/Matrix4.h>
#include <ZelvarEngine/Math/Vector3.h>

#include <cstddef>

namespace ZelvarEngine::Rendering::Vulkan
{
struct CameraBlock
{
    Matrix4 projection;             // y flipped for Vulkan's downward y
    Matrix4 inverseViewProjection;  // camera transform x inverse projection
    Matrix4 view;
    Vector3 position;
};
static_assert(sizeof(CameraBlock) == 204);
static_assert(offsetof(CameraBlock, inverseViewProjection) == 64 && offsetof(CameraBlock, view) == 128 &&
              offsetof(CameraBlock, position) == 192);

// The camera's projection with element (1, 1) negated.
Matrix4 VulkanProjection(const Camera& camera);
CameraBlock MakeCameraBlock(const Camera& camera);
}  // namespace ZelvarEngine::Rendering::Vulkan
