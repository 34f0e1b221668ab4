// The two uniform blocks every context's shaders read, with the names they are bound by: the
// "_CameraData" block, rewritten from the scene's camera each frame, and the "_LightData" block.
// Each lives in its own host-visible buffer, its size aligned for dynamic uniform offsets.
#pragma once

#include "Core/Frame/CameraBlock.h"
#include "Core/Frame/LightBlock.h"
#include "Core/Resources/VulkanBuffer.h"
#include "Core/Resources/VulkanBufferFactory.h"

#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Scene/Lights.h>

#include <vulkan/vulkan.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
class SceneBlocks
{
public:
    static constexpr const char* kCameraBindingName = "_CameraData";
    static constexpr const char* kLightBindingName = "_LightData";

    // One block as a program binds it: the whole block at dynamic offset 0.
    struct Binding
    {
        const char* name;
        VkBuffer buffer;
        uint32_t size;
    };

    // Creates the camera buffer and writes the camera's block into it.
    bool SetCamera(const VulkanBufferFactory& factory, std::shared_ptr<Camera> camera);
    // Rewrites the camera block from the camera's current state; nothing without a camera.
    void UpdateCamera();
    // Creates the light buffer holding the first ten lights of each kind.
    bool SetLights(const VulkanBufferFactory& factory, const std::vector<DirectionalLight>& directionalLights,
                   const std::vector<PointLight>& pointLights);

    // Rewrites the light block SetLights made (between frames); false without one.
    bool UpdateLights(const std::vector<DirectionalLight>& directionalLights,
                      const std::vector<PointLight>& pointLights);

    // Whether the camera block holds a camera's view (a scene without a camera leaves it empty).
    bool HasCamera() const { return m_camera && m_cameraBuffer; }
    const CameraBlock& GetCameraData() const { return m_cameraData; }
    const VulkanBuffer& GetCameraBuffer() const { return m_cameraBuffer; }
    const VulkanBuffer& GetLightBuffer() const { return m_lightBuffer; }
    uint32_t GetCameraBlockSize() const { return m_cameraBlockSize; }
    uint32_t GetLightBlockSize() const { return m_lightBlockSize; }
    std::array<Binding, 2> GetBindings() const;

private:
    std::shared_ptr<Camera> m_camera;
    CameraBlock m_cameraData;
    VulkanBuffer m_cameraBuffer;
    // Rewritten every frame, so mapped once for the buffer's life (freeing it unmaps it).
    void* m_cameraMapped = nullptr;
    uint32_t m_cameraBlockSize = 0;
    VulkanBuffer m_lightBuffer;
    uint32_t m_lightBlockSize = 0;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
