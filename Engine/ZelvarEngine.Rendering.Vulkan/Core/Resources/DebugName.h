// Names Vulkan objects after what they are for ("G-buffer depth", "swapchain image 2"), so that
// validation messages say which object they are about. Names are set only when the instance has
// debug utils (validation on); otherwise naming does nothing.
#pragma once

#include "Core/Resources/DeviceFunctions.h"
#include "Core/Resources/VulkanBuffer.h"
#include "Core/Resources/VulkanImage.h"

#include <vulkan/vulkan.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
// The object type debug utils takes for each kind of handle the renderer names.
template <typename Handle>
inline constexpr VkObjectType kObjectTypeOf = VK_OBJECT_TYPE_UNKNOWN;
template <>
inline constexpr VkObjectType kObjectTypeOf<VkBuffer> = VK_OBJECT_TYPE_BUFFER;
template <>
inline constexpr VkObjectType kObjectTypeOf<VkImage> = VK_OBJECT_TYPE_IMAGE;
template <>
inline constexpr VkObjectType kObjectTypeOf<VkImageView> = VK_OBJECT_TYPE_IMAGE_VIEW;
template <>
inline constexpr VkObjectType kObjectTypeOf<VkPipeline> = VK_OBJECT_TYPE_PIPELINE;
template <>
inline constexpr VkObjectType kObjectTypeOf<VkRenderPass> = VK_OBJECT_TYPE_RENDER_PASS;
template <>
inline constexpr VkObjectType kObjectTypeOf<VkFramebuffer> = VK_OBJECT_TYPE_FRAMEBUFFER;
template <>
inline constexpr VkObjectType kObjectTypeOf<VkAccelerationStructureKHR> =
    VK_OBJECT_TYPE_ACCELERATION_STRUCTURE_KHR;

void SetDebugName(const DeviceFunctions& device, VkObjectType type, uint64_t handle, const std::string& name);

template <typename Handle>
void SetDebugName(const DeviceFunctions& device, Handle handle, const std::string& name)
{
    static_assert(kObjectTypeOf<Handle> != VK_OBJECT_TYPE_UNKNOWN, "a handle kind without its object type");
    SetDebugName(device, kObjectTypeOf<Handle>, reinterpret_cast<uint64_t>(handle), name);
}

inline void SetDebugName(const DeviceFunctions& device, const VulkanBuffer& buffer, const std::string& name)
{
    SetDebugName(device, buffer.Get(), name);
}

// The image as `name` and its view, if any, as "`name` view".
void SetDebugName(const DeviceFunctions& device, const VulkanImage& image, const std::string& name);

// Element i of `objects` (handles or their owners) as "`name` i".
template <typename Object>
void SetDebugNames(const DeviceFunctions& device, const std::vector<Object>& objects, const std::string& name)
{
    for (size_t i = 0; i < objects.size(); ++i)
    {
        if constexpr (requires { objects[i].Get(); })
        {
            SetDebugName(device, objects[i].Get(), name + " " + std::to_string(i));
        }
        else
        {
            SetDebugName(device, objects[i], name + " " + std::to_string(i));
        }
    }
}
}  // namespace ZelvarEngine::Rendering::Vulkan
