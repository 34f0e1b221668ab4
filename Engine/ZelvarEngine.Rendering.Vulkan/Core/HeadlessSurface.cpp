/*
 * Makes a headless surface through an extension function looked up at run time; the caller owns
 * the resulting handle.
 */
#include "Core/HeadlessSurface.h"

namespace ZelvarEngine::Rendering::Vulkan::HeadlessSurface
{
VkResult Create(VkInstance instance, VkSurfaceKHR& surface)
{
    const auto create = reinterpret_cast<PFN_vkCreateHeadlessSurfaceEXT>(
        vkGetInstanceProcAddr(instance, "vkCreateHeadlessSurfaceEXT"));
    // Without the extension the lookup gives null, and `surface` is left as it was.
    if (create == nullptr)
    {
        return VK_ERROR_EXTENSION_NOT_PRESENT;
    }
    const VkHeadlessSurfaceCreateInfoEXT info{.sType = VK_STRUCTURE_TYPE_HEADLESS_SURFACE_CREATE_INFO_EXT};
    return create(instance, &info, nullptr, &surface);
}
}  // namespace ZelvarEngine::Rendering::Vulkan::HeadlessSurface
