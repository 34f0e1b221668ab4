/*
 * Gathers a camera's matrices and position into the uniform block, flipping y in the projection on
 * the way.
 */
#include "Core/Frame/CameraBlock.h"

namespace ZelvarEngine::Rendering::Vulkan
{
Matrix4 VulkanProjection(const Camera& camera)
{
    Matrix4 projection = camera.GetProjectionMatrix();
    projection(1, 1) = -projection(1, 1);
    return projection;
}

CameraBlock MakeCameraBlock(const Camera& camera)
{
    const Transform& transform = *camera.GetTransform();
    return {
        .projection = VulkanProjection(camera),
        .inverseViewProjection = transform.Matrix() * camera.GetInverseProjectionMatrix(),
        .view = camera.ViewMatrix(),
        .position = transform.GetPosition(),
    };
}
}  // namespace ZelvarEngine::Rendering::Vulkan
