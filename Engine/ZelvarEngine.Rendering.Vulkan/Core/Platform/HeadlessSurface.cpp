/*
 * Makes a headless surface through an extension function looked up at run time and returns it in
 * an owning handle.
 */
#include "Core/Platform/HeadlessSurface.h"

namespace ZelvarEngine::Rendering::Vulkan::HeadlessSurface
{
OwnedSurface Create(VkInstance instance)
{
    const auto create = reinterpret_cast<PFN_vkCreateHeadlessSurfaceEXT>(
        vkGetInstanceProcAddr(instance, "vkCreateHeadlessSurfaceEXT"));
    // Null here means the instance does not offer the function.
    if (create == nullptr)
    {
        return {};
    }
    const VkHeadlessSurfaceCreateInfoEXT info{.sType = VK_STRUCTURE_TYPE_HEADLESS_SURFACE_CREATE_INFO_EXT};
    return MakeOwned<OwnedSurface>(create, instance, info);
}
}  // namespace ZelvarEngine::Rendering::Vulkan::HeadlessSurface
