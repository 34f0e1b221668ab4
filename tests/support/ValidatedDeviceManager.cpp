/*
 * Creates the renderer's device manager once for the process, on the first call, and hands out the
 * same one afterwards.
 */
#include "ValidatedDeviceManager.h"

#include "Core/CreateVulkanApplication.h"
#include "ValidationSettings.h"

#include <stdexcept>

namespace VulkanTestSupport
{
ZelvarEngine::Rendering::Vulkan::VulkanDeviceManager& ValidatedDeviceManager()
{
    namespace Vulkan = ZelvarEngine::Rendering::Vulkan;
    // Validation is requested before creation. A null result is kept, so later calls throw too
    // without another try.
    static Vulkan::VulkanDeviceManager* manager = []
    {
        ZelvarTestSupport::RequestValidation();
        return static_cast<Vulkan::VulkanDeviceManager*>(CreateVulkanApplication());
    }();
    if (manager == nullptr)
    {
        throw std::runtime_error("CreateVulkanApplication failed on this machine");
    }
    return *manager;
}
}  // namespace VulkanTestSupport
