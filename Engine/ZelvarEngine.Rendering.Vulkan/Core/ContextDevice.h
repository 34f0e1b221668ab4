// What a context takes from the device manager that creates it: the instance and device, the
// queue families it submits and presents on, and the device's shared services.
#pragma once

#include "Core/GPUAssets/VulkanAssetManager.h"
#include "Core/Resources/DeviceFunctions.h"
#include "Core/Resources/VulkanBufferFactory.h"

#include <vulkan/vulkan.h>

#include <cstdint>
#include <memory>

namespace ZelvarEngine::Rendering::Vulkan
{
class VulkanShaderRegistery;

struct ContextDevice
{
    VkInstance instance = VK_NULL_HANDLE;
    VkPhysicalDevice physicalDevice = VK_NULL_HANDLE;
    VkDevice device = VK_NULL_HANDLE;
    // The device's extension entry points, loaded when it was created.
    std::shared_ptr<const DeviceFunctions> functions;
    uint32_t graphicsQueueFamily = 0;
    uint32_t presentQueueFamily = 0;
    // Scratch ranges of acceleration-structure builds are aligned to its scratch offset alignment.
    VkPhysicalDeviceAccelerationStructurePropertiesKHR accelerationStructureProperties{};
    // Shader-binding-table layout and the deepest recursion ray-tracing pipelines may ask for.
    VkPhysicalDeviceRayTracingPipelinePropertiesKHR rayTracingPipelineProperties{};
    std::shared_ptr<VulkanBufferFactory> bufferFactory;
    std::shared_ptr<VulkanAssetManager> assetManager;
    std::shared_ptr<VulkanShaderRegistery> shaderRegistry;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
