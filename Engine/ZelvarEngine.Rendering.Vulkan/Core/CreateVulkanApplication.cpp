#include "Core/CreateVulkanApplication.h"

#include "Core/VulkanDeviceManager.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <exception>
#include <iostream>
#include <memory>
#include <string>

namespace
{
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
    auto manager = std::make_unique<ZelvarEngine::Rendering::Vulkan::VulkanDeviceManager>();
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
    return manager.release();
}
