// Owns one Vulkan object made on a device or instance and destroys it with `Destroy` when the
// owner goes or is reset. One alias per object kind the renderer creates; the instance and the
// device keep their own single owners.
#pragma once

#include <vulkan/vulkan.h>

#include <utility>

namespace ZelvarEngine::Rendering::Vulkan
{
template <typename Parent, typename Handle, void (*Destroy)(Parent, Handle, const VkAllocationCallbacks*)>
class VulkanHandle
{
public:
    VulkanHandle() = default;
    VulkanHandle(Parent parent, Handle handle) : m_parent(parent), m_handle(handle) {}
    ~VulkanHandle() { Reset(); }
    VulkanHandle(VulkanHandle&& other) noexcept
        : m_parent(other.m_parent), m_handle(std::exchange(other.m_handle, VK_NULL_HANDLE))
    {
    }
    VulkanHandle& operator=(VulkanHandle&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            m_parent = other.m_parent;
            m_handle = std::exchange(other.m_handle, VK_NULL_HANDLE);
        }
        return *this;
    }
    VulkanHandle(const VulkanHandle&) = delete;
    VulkanHandle& operator=(const VulkanHandle&) = delete;

    // Destroys the object now.
    void Reset()
    {
        if (m_handle != VK_NULL_HANDLE)
        {
            Destroy(m_parent, std::exchange(m_handle, VK_NULL_HANDLE), nullptr);
        }
    }

    explicit operator bool() const { return m_handle != VK_NULL_HANDLE; }
    Handle Get() const { return m_handle; }
    // For create-infos and submits that take an array of one.
    const Handle* GetAddress() const { return &m_handle; }
    Parent GetParent() const { return m_parent; }

private:
    Parent m_parent = VK_NULL_HANDLE;
    Handle m_handle = VK_NULL_HANDLE;
};

// Creates an object with `create` (a vkCreate* function taking parent, info, allocator, out
// handle) and returns its owner; the owner is empty when creation fails.
template <typename Owner, typename Parent, typename Info, typename Handle>
Owner MakeOwned(VkResult (*create)(Parent, const Info*, const VkAllocationCallbacks*, Handle*), Parent parent,
                const Info& info)
{
    Handle handle = VK_NULL_HANDLE;
    if (create(parent, &info, nullptr, &handle) != VK_SUCCESS)
    {
        return Owner();
    }
    return Owner(parent, handle);
}

using OwnedBuffer = VulkanHandle<VkDevice, VkBuffer, vkDestroyBuffer>;
using OwnedImage = VulkanHandle<VkDevice, VkImage, vkDestroyImage>;
using OwnedMemory = VulkanHandle<VkDevice, VkDeviceMemory, vkFreeMemory>;
using OwnedImageView = VulkanHandle<VkDevice, VkImageView, vkDestroyImageView>;
using OwnedSampler = VulkanHandle<VkDevice, VkSampler, vkDestroySampler>;
using OwnedShaderModule = VulkanHandle<VkDevice, VkShaderModule, vkDestroyShaderModule>;
using OwnedCommandPool = VulkanHandle<VkDevice, VkCommandPool, vkDestroyCommandPool>;
using OwnedSemaphore = VulkanHandle<VkDevice, VkSemaphore, vkDestroySemaphore>;
using OwnedFence = VulkanHandle<VkDevice, VkFence, vkDestroyFence>;
using OwnedRenderPass = VulkanHandle<VkDevice, VkRenderPass, vkDestroyRenderPass>;
using OwnedFramebuffer = VulkanHandle<VkDevice, VkFramebuffer, vkDestroyFramebuffer>;
using OwnedDescriptorPool = VulkanHandle<VkDevice, VkDescriptorPool, vkDestroyDescriptorPool>;
using OwnedDescriptorSetLayout = VulkanHandle<VkDevice, VkDescriptorSetLayout, vkDestroyDescriptorSetLayout>;
using OwnedPipelineLayout = VulkanHandle<VkDevice, VkPipelineLayout, vkDestroyPipelineLayout>;
using OwnedPipeline = VulkanHandle<VkDevice, VkPipeline, vkDestroyPipeline>;
using OwnedSwapchain = VulkanHandle<VkDevice, VkSwapchainKHR, vkDestroySwapchainKHR>;
using OwnedSurface = VulkanHandle<VkInstance, VkSurfaceKHR, vkDestroySurfaceKHR>;
}  // namespace ZelvarEngine::Rendering::Vulkan
