/*
 * Passes object names to the debug utils function when the device table has it.
 */
#include "Core/Resources/DebugName.h"

namespace ZelvarEngine::Rendering::Vulkan
{
void SetDebugName(const DeviceFunctions& device, VkObjectType type, uint64_t handle, const std::string& name)
{
    // Skipping null handles lets callers name objects that may not exist, such as an image's
    // missing view.
    if (device.setDebugUtilsObjectName == nullptr || handle == 0)
    {
        return;
    }
    const VkDebugUtilsObjectNameInfoEXT info{
        .sType = VK_STRUCTURE_TYPE_DEBUG_UTILS_OBJECT_NAME_INFO_EXT,
        .objectType = type,
        .objectHandle = handle,
        .pObjectName = name.c_str(),
    };
    device.setDebugUtilsObjectName(device.device, &info);
}

void SetDebugName(const DeviceFunctions& device, const VulkanImage& image, const std::string& name)
{
    // Each call goes through the handle template, which picks the object type.
    SetDebugName(device, image.Get(), name);
    SetDebugName(device, image.GetView(), name + " view");
}
}  // namespace ZelvarEngine::Rendering::Vulkan
