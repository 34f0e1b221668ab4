/*
 * Brings up Vulkan in stages, each needing the one before: instance, physical device, logical
 * device, extension functions, then the shared buffer, shader and asset services. Initialize stops
 * at the first stage that reports failure and records the reason; what was already made stays in
 * the members for the destructor to release. The context methods return null without a window or a
 * logical device, and otherwise pass on the handles and shared services bundled by
 * GetContextDevice.
 */
#include "Core/VulkanDeviceManager.h"

#include "Core/ContextKinds.h"
#include "Core/Device/LogicalDevice.h"
#include "Core/Device/PhysicalDeviceSelection.h"
#include "Core/Platform/ProbeSurface.h"
#include "Core/Shaders/VulkanShaderRegistery.h"
#include "Core/VulkanMaterialFactory.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <string>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
namespace
{
// An empty result can also mean that the probe surface could not be made; `skipped` is then left
// as it was. The surface is gone once this returns, while the instance it came from is still
// alive.
std::optional<PhysicalDeviceSelection> SelectWithProbeSurface(const VulkanInstance& instance,
                                                              std::vector<std::string>& skipped)
{
    // The probe surface exists only for the selection.
    const ProbeSurface probe(instance.instance, instance.headlessSurfaceEnabled);
    if (probe.Get() == VK_NULL_HANDLE)
    {
        return std::nullopt;
    }
    return SelectPhysicalDevice(instance.instance, probe.Get(), skipped);
}
}  // namespace

// Waits first because Vulkan forbids destroying objects the GPU still uses. The services go before
// the device, the asset manager ahead of the buffer factory it was given, and the instance goes
// last. The resets drop only this object's references, so anyone else sharing these services must
// have let go of them by now.
VulkanDeviceManager::~VulkanDeviceManager()
{
    if (m_device != VK_NULL_HANDLE)
    {
        vkDeviceWaitIdle(m_device);
    }
    m_assetManager.reset();
    m_shaderRegistry.reset();
    m_bufferFactory.reset();
    if (m_device != VK_NULL_HANDLE)
    {
        vkDestroyDevice(m_device, nullptr);
    }
    DestroyVulkanInstance(m_instance);
}

bool VulkanDeviceManager::Initialize()
{
    if (const VkResult result = CreateVulkanInstance(m_instance); result != VK_SUCCESS)
    {
        return Fail("the Vulkan instance could not be created (VkResult " + std::to_string(result) + ")");
    }
    std::vector<std::string> skipped;
    const std::optional<PhysicalDeviceSelection> selection = SelectWithProbeSurface(m_instance, skipped);
    // Logged even when a device was found, so that a passed-over GPU can be explained.
    for (const std::string& reason : skipped)
    {
        Logger::LogWarning("Vulkan device skipped: " + reason);
    }
    if (!selection)
    {
        std::string reasons;
        // Two reasons A and B extend the message with "; A; B"; with none, it stands alone.
        for (const std::string& reason : skipped)
        {
            reasons += "; " + reason;
        }
        return Fail(
            "no Vulkan device offers graphics, compute and transfer queues, presentation and the "
            "ray-tracing extensions and features" +
            reasons);
    }
    m_physicalDevice = selection->physicalDevice;
    if (const VkResult result = CreateLogicalDevice(*selection, m_device); result != VK_SUCCESS)
    {
        // The destructor takes a non-null handle for a live device, so a failed creation must
        // leave null here.
        m_device = VK_NULL_HANDLE;
        return Fail("the logical device could not be created (VkResult " + std::to_string(result) + ")");
    }
    // Filled through a local pointer and stored only after a complete load, so a failure leaves
    // m_functions untouched.
    auto functions = std::make_shared<DeviceFunctions>();
    if (std::string missing; !LoadDeviceFunctions(m_instance.instance, m_device, m_instance.debugUtilsEnabled,
                                                  *functions, missing))
    {
        return Fail("the logical device does not give its extension entry point " + missing);
    }
    m_functions = std::move(functions);
    m_graphicsQueueFamily = selection->graphicsQueueFamily;
    m_presentQueueFamily = selection->presentQueueFamily;
    QueryDeviceProperties();

    m_bufferFactory = std::make_shared<VulkanBufferFactory>(m_functions, m_physicalDevice);
    m_shaderRegistry = std::make_shared<VulkanShaderRegistery>(m_device);
    // Missing or malformed metadata of a built-in program throws out of Initialize instead of
    // going through Fail.
    m_shaderRegistry->LoadInternalPrograms();
    m_assetManager = std::make_shared<VulkanAssetManager>(m_device, m_bufferFactory);
    if (!m_assetManager->CreateCommandResources(m_graphicsQueueFamily))
    {
        return Fail("the asset manager's command buffer could not be created");
    }
    return true;
}

// Returns false in every case, so a stage can record its reason and leave Initialize in one
// statement.
bool VulkanDeviceManager::Fail(std::string reason)
{
    m_failureReason = std::move(reason);
    return false;
}

void VulkanDeviceManager::QueryDeviceProperties()
{
    m_rayTracingPipelineProperties = {
        .sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_RAY_TRACING_PIPELINE_PROPERTIES_KHR};
    m_accelerationStructureProperties = {
        .sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ACCELERATION_STRUCTURE_PROPERTIES_KHR,
        .pNext = &m_rayTracingPipelineProperties,
    };
    VkPhysicalDeviceDriverProperties driver{.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_DRIVER_PROPERTIES};
    m_rayTracingPipelineProperties.pNext = &driver;
    // One query fills four structures along the pNext chain: general properties, acceleration
    // structure, ray-tracing pipeline and driver.
    VkPhysicalDeviceProperties2 properties{
        .sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2,
        .pNext = &m_accelerationStructureProperties,
    };
    vkGetPhysicalDeviceProperties2(m_physicalDevice, &properties);
    // The kept structures must not point at this function's.
    m_rayTracingPipelineProperties.pNext = nullptr;
    // This one points at a member, but GetContextDevice passes the structure on, and the receiver
    // should not get a link back into this object.
    m_accelerationStructureProperties.pNext = nullptr;
    m_maxImageSize = properties.properties.limits.maxImageDimension2D;
    const uint32_t api = properties.properties.apiVersion;
    // apiVersion packs its parts into one integer, so the macros split it before it is joined with
    // dots.
    m_deviceDescription = std::string(properties.properties.deviceName) + ", driver " + driver.driverName +
                          " " + driver.driverInfo + ", Vulkan " + std::to_string(VK_API_VERSION_MAJOR(api)) +
                          "." + std::to_string(VK_API_VERSION_MINOR(api)) + "." +
                          std::to_string(VK_API_VERSION_PATCH(api));
}

std::shared_ptr<GraphicContext> VulkanDeviceManager::CreateHybridContext(
    const std::shared_ptr<Platform::GraphicWindow>& window)
{
    if (!window || m_device == VK_NULL_HANDLE)
    {
        return nullptr;
    }
    // The qualifier is needed: inside the class the bare name finds this method, which hides the
    // free function.
    return Vulkan::CreateHybridContext(GetContextDevice(), window);
}

std::shared_ptr<GraphicContext> VulkanDeviceManager::CreateRayTracingContext(
    const std::shared_ptr<Platform::GraphicWindow>& window)
{
    if (!window || m_device == VK_NULL_HANDLE)
    {
        return nullptr;
    }
    return Vulkan::CreateRayTracingContext(GetContextDevice(), window);
}

std::shared_ptr<GraphicContext> VulkanDeviceManager::CreateEditorGraphicContext(
    const std::shared_ptr<Platform::GraphicWindow>& window)
{
    if (!window || m_device == VK_NULL_HANDLE)
    {
        return nullptr;
    }
    return CreateEditorContext(GetContextDevice(), window);
}

// Reads the members at the time of the call, so contexts created after Initialize all share the
// same services.
ContextDevice VulkanDeviceManager::GetContextDevice() const
{
    return {
        .instance = m_instance.instance,
        .physicalDevice = m_physicalDevice,
        .device = m_device,
        .functions = m_functions,
        .graphicsQueueFamily = m_graphicsQueueFamily,
        .presentQueueFamily = m_presentQueueFamily,
        .accelerationStructureProperties = m_accelerationStructureProperties,
        .rayTracingPipelineProperties = m_rayTracingPipelineProperties,
        .bufferFactory = m_bufferFactory,
        .assetManager = m_assetManager,
        .shaderRegistry = m_shaderRegistry,
    };
}

// Null until Initialize reaches the stage that creates the asset manager.
std::shared_ptr<GPUAssetManager> VulkanDeviceManager::GetAssetManager()
{
    return m_assetManager;
}

std::shared_ptr<ShaderRegistery> VulkanDeviceManager::GetShaderRegistery()
{
    return m_shaderRegistry;
}

// Takes nothing from this object, so it does not depend on Initialize; each call gives a separate
// factory.
std::shared_ptr<MaterialFactory> VulkanDeviceManager::CreateMaterialFactory()
{
    return std::make_shared<VulkanMaterialFactory>();
}
}  // namespace ZelvarEngine::Rendering::Vulkan
