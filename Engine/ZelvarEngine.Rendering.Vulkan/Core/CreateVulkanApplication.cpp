#include "Core/CreateVulkanApplication.h"

#include "Core/VulkanDeviceManager.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <exception>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace
{
using ZelvarEngine::Rendering::Vulkan::VulkanDeviceManager;

// Every manager handed out lives until the process ends, and the library keeps it: it stays
// reachable (never reported as leaked) after the host drops its pointer, and is never destroyed
// during the process's static destruction. The list itself is never freed for the same reason.
VulkanDeviceManager* Keep(std::unique_ptr<VulkanDeviceManager> manager)
{
    static std::mutex mutex;
    static auto* const kept = new std::vector<std::unique_ptr<VulkanDeviceManager>>();
    const std::lock_guard lock(mutex);
    return kept->emplace_back(std::move(manager)).get();
}

void ReportInitializationFailure(const std::string& reason)
{
    const std::string message = "Vulkan renderer initialisation failed: " + reason;
    ZelvarEngine::Logger::LogError(message);
    // The host keeps its own engine log; stderr reaches it either way.
    std::cerr << message << '\n';
}
}  // namespace

extern "C" ZelvarEngine::Rendering::GPUDeviceManager* CreateVulkanApplication()
{
    auto manager = std::make_unique<VulkanDeviceManager>();
    try
    {
        if (!manager->Initialize())
        {
            ReportInitializationFailure(manager->GetFailureReason());
            return nullptr;
        }
    }
    catch (const std::exception& error)
    {
        ReportInitializationFailure(error.what());
        return nullptr;
    }
    catch (...)
    {
        ReportInitializationFailure("unknown exception");
        return nullptr;
    }
    return Keep(std::move(manager));
}
