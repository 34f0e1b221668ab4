// The renderer's entry object: creates the instance and logical device once, owns the three
// renderer services (buffer factory, shader registry, asset manager) and hands out graphic
// contexts and material factories. Every context it creates receives the device from it.
#pragma once

#include "Core/ContextDevice.h"
#include "Core/Device/VulkanInstance.h"
#include "Core/GPUAssets/VulkanAssetManager.h"
#include "Core/Resources/VulkanBufferFactory.h"

#include <ZelvarEngine/Rendering/GPUDeviceManager.h>

#include <vulkan/vulkan.h>

#include <memory>
#include <string>

namespace ZelvarEngine::Rendering::Vulkan
{
class VulkanShaderRegistery;
class VulkanGraphicContext;

class VulkanDeviceManager final : public GPUDeviceManager
{
public:
    VulkanDeviceManager() = default;
    // Only a manager whose initialisation failed is ever destroyed; it releases what it made.
    ~VulkanDeviceManager();
    VulkanDeviceManager(const VulkanDeviceManager&) = delete;
    VulkanDeviceManager& operator=(const VulkanDeviceManager&) = delete;

    // Throws when a built-in program's metadata is missing or malformed.
    bool Initialize() override;
    std::shared_ptr<GraphicContext> CreateHybridContext(
        const std::shared_ptr<Platform::GraphicWindow>& window) override;
    std::shared_ptr<GraphicContext> CreateRayTracingContext(
        const std::shared_ptr<Platform::GraphicWindow>& window) override;
    std::shared_ptr<GraphicContext> CreateEditorGraphicContext(
        const std::shared_ptr<Platform::GraphicWindow>& window) override;
    std::shared_ptr<GPUAssetManager> GetAssetManager() override;
    std::shared_ptr<ShaderRegistery> GetShaderRegistery() override;
    std::shared_ptr<MaterialFactory> CreateMaterialFactory() override;
    uint32_t GetMaxImageSize() const override { return m_maxImageSize; }
    std::string GetDeviceDescription() const override { return m_deviceDescription; }

    // The device as the contexts it creates receive it.
    ContextDevice GetContextDevice() const;

    VkInstance GetInstance() const { return m_instance.instance; }
    VkPhysicalDevice GetPhysicalDevice() const { return m_physicalDevice; }
    VkDevice GetDevice() const { return m_device; }
    uint32_t GetGraphicsQueueFamily() const { return m_graphicsQueueFamily; }
    const VkPhysicalDeviceAccelerationStructurePropertiesKHR& GetAccelerationStructureProperties() const
    {
        return m_accelerationStructureProperties;
    }
    const VkPhysicalDeviceRayTracingPipelinePropertiesKHR& GetRayTracingPipelineProperties() const
    {
        return m_rayTracingPipelineProperties;
    }
    const std::shared_ptr<VulkanBufferFactory>& GetBufferFactory() const { return m_bufferFactory; }
    const std::shared_ptr<VulkanAssetManager>& GetVulkanAssetManager() const { return m_assetManager; }
    const std::shared_ptr<VulkanShaderRegistery>& GetVulkanShaderRegistery() const
    {
        return m_shaderRegistry;
    }
    // Why Initialize returned false.
    const std::string& GetFailureReason() const { return m_failureReason; }

private:
    bool Fail(std::string reason);
    void QueryDeviceProperties();

    VulkanInstance m_instance;
    VkPhysicalDevice m_physicalDevice = VK_NULL_HANDLE;
    VkDevice m_device = VK_NULL_HANDLE;
    std::shared_ptr<const DeviceFunctions> m_functions;
    uint32_t m_graphicsQueueFamily = 0;
    uint32_t m_presentQueueFamily = 0;
    VkPhysicalDeviceAccelerationStructurePropertiesKHR m_accelerationStructureProperties{};
    VkPhysicalDeviceRayTracingPipelinePropertiesKHR m_rayTracingPipelineProperties{};
    uint32_t m_maxImageSize = 0;
    std::string m_deviceDescription;
    std::shared_ptr<VulkanBufferFactory> m_bufferFactory;
    std::shared_ptr<VulkanShaderRegistery> m_shaderRegistry;
    std::shared_ptr<VulkanAssetManager> m_assetManager;
    std::string m_failureReason;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
