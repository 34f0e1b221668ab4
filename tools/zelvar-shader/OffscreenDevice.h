// A Vulkan 1.3 device without any window, for tools and tests that compile shaders: the first
// device offering ray-tracing pipelines, with every ray-tracing and descriptor-indexing feature
// it supports turned on, optionally under the Khronos validation layer.
#pragma once

#include <vulkan/vulkan.h>

#include <functional>
#include <memory>
#include <string>

namespace ZelvarTools
{
class OffscreenDevice
{
public:
    // Receives each validation message of warning or error severity.
    using MessageHandler = std::function<void(const std::string& message)>;

    // Null with `error` set when no suitable device exists. With a handler, the validation layer
    // is enabled and its messages reach the handler.
    static std::unique_ptr<OffscreenDevice> Create(MessageHandler validationHandler, std::string& error);
    ~OffscreenDevice();

    OffscreenDevice(const OffscreenDevice&) = delete;
    OffscreenDevice& operator=(const OffscreenDevice&) = delete;

    VkInstance GetInstance() const { return m_instance; }
    VkPhysicalDevice GetPhysicalDevice() const { return m_physicalDevice; }
    VkDevice GetDevice() const { return m_device; }

private:
    OffscreenDevice() = default;
    bool CreateInstance(std::string& error);
    bool CreateDevice(std::string& error);

    MessageHandler m_handler;
    VkInstance m_instance = VK_NULL_HANDLE;
    VkDebugUtilsMessengerEXT m_messenger = VK_NULL_HANDLE;
    VkPhysicalDevice m_physicalDevice = VK_NULL_HANDLE;
    VkDevice m_device = VK_NULL_HANDLE;
};
}  // namespace ZelvarTools
