#include "ValidatedDeviceManager.h"

#include "Core/CreateVulkanApplication.h"
#include "Core/Device/VulkanValidation.h"

#include <cstdlib>
#include <stdexcept>

namespace VulkanTestSupport
{
ZelvarEngine::Rendering::Vulkan::VulkanDeviceManager& ValidatedDeviceManager()
{
    namespace Vulkan = ZelvarEngine::Rendering::Vulkan;
    static Vulkan::VulkanDeviceManager* manager = []
    {
        setenv(Vulkan::kValidationEnvironmentVariable, "1", 1);
        return static_cast<Vulkan::VulkanDeviceManager*>(CreateVulkanApplication());
    }();
    if (manager == nullptr)
    {
        throw std::runtime_error("CreateVulkanApplication failed on this machine");
    }
    return *manager;
}
}  // namespace VulkanTestSupport
