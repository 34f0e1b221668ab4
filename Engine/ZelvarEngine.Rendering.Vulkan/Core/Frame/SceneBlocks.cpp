/*
 * Owns the camera and light uniform buffers and refreshes their contents from the scene. The Set
 * functions create a buffer and fill it, the Update functions rewrite it in place, and GetBindings
 * pairs each buffer with its block name and size. The camera buffer stays mapped between updates,
 * while lights go through the buffer's Write.
 */
#include "Core/Frame/SceneBlocks.h"

#include "Core/Resources/DebugName.h"

#include <cstring>
#include <utility>

namespace ZelvarEngine::Rendering::Vulkan
{
namespace
{
constexpr VkBufferUsageFlags kBlockUsage = VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT;
}  // namespace

bool SceneBlocks::SetCamera(const VulkanBufferFactory& factory, std::shared_ptr<Camera> camera)
{
    // Cleared first, because replacing the buffer below ends the mapping this pointer came from.
    m_cameraMapped = nullptr;
    m_cameraBuffer = factory.CreateAlignedHostBuffer(sizeof(CameraBlock), 1, kBlockUsage);
    SetDebugName(factory.GetFunctions(), m_cameraBuffer, "camera block");
    m_cameraMapped = m_cameraBuffer.Map();
    // A failed mapping drops the buffer too, so UpdateCamera does nothing until a later SetCamera
    // succeeds.
    if (m_cameraMapped == nullptr)
    {
        m_cameraBuffer.Reset();
        return false;
    }
    m_cameraBlockSize = static_cast<uint32_t>(factory.AlignedSize(sizeof(CameraBlock), kBlockUsage));
    m_camera = std::move(camera);
    // Needs both the mapping and the camera in place, otherwise it returns without writing.
    UpdateCamera();
    return true;
}

void SceneBlocks::UpdateCamera()
{
    // Calling this before a camera is set is allowed and has no effect.
    if (!m_camera || m_cameraMapped == nullptr)
    {
        return;
    }
    m_cameraData = MakeCameraBlock(*m_camera);
    std::memcpy(m_cameraMapped, &m_cameraData, sizeof m_cameraData);
}

bool SceneBlocks::SetLights(const VulkanBufferFactory& factory,
                            const std::vector<DirectionalLight>& directionalLights,
                            const std::vector<PointLight>& pointLights)
{
    m_lightBuffer = factory.CreateAlignedHostBuffer(sizeof(LightBlock), 1, kBlockUsage);
    SetDebugName(factory.GetFunctions(), m_lightBuffer, "light block");
    if (!m_lightBuffer)
    {
        return false;
    }
    // The bound range is the factory's aligned size, while UpdateLights writes just the struct's
    // own bytes.
    m_lightBlockSize = static_cast<uint32_t>(factory.AlignedSize(sizeof(LightBlock), kBlockUsage));
    return UpdateLights(directionalLights, pointLights);
}

bool SceneBlocks::UpdateLights(const std::vector<DirectionalLight>& directionalLights,
                               const std::vector<PointLight>& pointLights)
{
    if (!m_lightBuffer)
    {
        return false;
    }
    // The whole block is rebuilt, so lights removed from the scene leave no old data behind.
    const LightBlock block = MakeLightBlock(directionalLights, pointLights);
    return m_lightBuffer.Write(0, &block, sizeof block);
}

// Carries the current buffer handles, so bindings fetched before a Set call must be fetched again
// after it.
std::array<SceneBlocks::Binding, 2> SceneBlocks::GetBindings() const
{
    return {{
        {kCameraBindingName, m_cameraBuffer.Get(), m_cameraBlockSize},
        {kLightBindingName, m_lightBuffer.Get(), m_lightBlockSize},
    }};
}
}  // namespace ZelvarEngine::Rendering::Vulkan
