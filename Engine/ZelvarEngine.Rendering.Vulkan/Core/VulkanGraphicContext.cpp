#include "Core/VulkanGraphicContext.h"

#include "Core/CommandResources.h"
#include "Core/VulkanDeviceManager.h"
#include "Core/VulkanShaderRegistery.h"
#include "Core/WindowSurface.h"

#include <limits>

namespace ZelvarEngine::Rendering::Vulkan
{
namespace
{
const VulkanDeviceManager& CurrentManager()
{
    return *VulkanDeviceManager::GetCurrent();
}

constexpr uint64_t kNoTimeout = std::numeric_limits<uint64_t>::max();
}  // namespace

VulkanGraphicContext::VulkanGraphicContext(VkInstance instance, uint32_t presentQueueFamily,
                                           std::shared_ptr<Platform::GraphicWindow> window)
    : m_device(CurrentManager().GetDevice()),
      m_physicalDevice(CurrentManager().GetPhysicalDevice()),
      m_bufferFactory(CurrentManager().GetBufferFactory()),
      m_swapchain(m_device),
      m_window(std::move(window)),
      m_instance(instance),
      m_graphicsQueueFamily(CurrentManager().GetGraphicsQueueFamily()),
      m_presentQueueFamily(presentQueueFamily),
      m_readback(m_bufferFactory),
      m_captureFrames(m_window && m_window->IsOffscreen())
{
    vkGetDeviceQueue(m_device, m_graphicsQueueFamily, 0, &m_graphicsQueue);
    vkGetDeviceQueue(m_device, m_presentQueueFamily, 0, &m_presentQueue);
}

VulkanGraphicContext::~VulkanGraphicContext()
{
    WaitIdle();
    m_lightBuffer.Reset();
    m_cameraBuffer.Reset();
    vkDestroySemaphore(m_device, m_imageAvailable, nullptr);
    vkDestroySemaphore(m_device, m_renderFinished, nullptr);
    vkDestroyFence(m_device, m_frameFence, nullptr);
    vkDestroyCommandPool(m_device, m_commandPool, nullptr);
    m_swapchain.Destroy();
    // A surface the owner did not release goes with the context.
    if (m_surface != VK_NULL_HANDLE)
    {
        vkDestroySurfaceKHR(m_instance, m_surface, nullptr);
    }
}

void VulkanGraphicContext::WaitIdle()
{
    vkQueueWaitIdle(m_graphicsQueue);
    vkQueueWaitIdle(m_presentQueue);
}

void VulkanGraphicContext::SetAssetManager(const std::shared_ptr<GPUAssetManager>& assetManager)
{
    m_assetManager = std::dynamic_pointer_cast<VulkanAssetManager>(assetManager);
}

void VulkanGraphicContext::SetShaderRegistery(const std::shared_ptr<ShaderRegistery>& registry)
{
    m_shaderRegistry = std::dynamic_pointer_cast<VulkanShaderRegistery>(registry);
}

void VulkanGraphicContext::Resize(uint32_t /*width*/, uint32_t /*height*/) {}

void VulkanGraphicContext::ReleaseSurface()
{
    WaitIdle();
    m_swapchain.Destroy();
    if (m_surface != VK_NULL_HANDLE)
    {
        vkDestroySurfaceKHR(m_instance, m_surface, nullptr);
        m_surface = VK_NULL_HANDLE;
    }
}

bool VulkanGraphicContext::ReadLastFrame(FramePixels& pixels)
{
    return m_readback.Read(pixels);
}

bool VulkanGraphicContext::CreateSurface()
{
    if (!m_window || CreateWindowSurface(m_instance, *m_window, m_surface) != VK_SUCCESS)
    {
        m_surface = VK_NULL_HANDLE;
        return false;
    }
    VkBool32 presentable = VK_FALSE;
    vkGetPhysicalDeviceSurfaceSupportKHR(m_physicalDevice, m_presentQueueFamily, m_surface, &presentable);
    uint32_t count = 0;
    vkGetPhysicalDeviceSurfaceFormatsKHR(m_physicalDevice, m_surface, &count, nullptr);
    std::vector<VkSurfaceFormatKHR> formats(count);
    vkGetPhysicalDeviceSurfaceFormatsKHR(m_physicalDevice, m_surface, &count, formats.data());
    if (!presentable || formats.empty())
    {
        return false;
    }
    m_surfaceFormat = ChooseSurfaceFormat(formats);
    return RefreshCapabilities();
}

bool VulkanGraphicContext::RefreshCapabilities()
{
    return m_surface != VK_NULL_HANDLE && vkGetPhysicalDeviceSurfaceCapabilitiesKHR(
                                              m_physicalDevice, m_surface, &m_capabilities) == VK_SUCCESS;
}

bool VulkanGraphicContext::CreateSwapchain(VkImageUsageFlags usage)
{
    if (!RefreshCapabilities())
    {
        return false;
    }
    const VkExtent2D extent = ChooseFrameExtent(m_capabilities, m_window->GetWidth(), m_window->GetHeight());
    return m_swapchain.Recreate(m_surface, m_capabilities, m_surfaceFormat, extent, usage);
}

bool VulkanGraphicContext::RecreateSwapchain(VkImageUsageFlags usage)
{
    WaitIdle();
    return CreateSwapchain(usage);
}

bool VulkanGraphicContext::CreateCommandResources()
{
    return CreateCommandPoolAndBuffer(m_device, m_graphicsQueueFamily, m_commandPool, m_commandBuffer);
}

bool VulkanGraphicContext::CreateSyncObjects()
{
    const VkSemaphoreCreateInfo semaphoreInfo{.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO};
    const VkFenceCreateInfo fenceInfo{.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
    return vkCreateSemaphore(m_device, &semaphoreInfo, nullptr, &m_imageAvailable) == VK_SUCCESS &&
           vkCreateSemaphore(m_device, &semaphoreInfo, nullptr, &m_renderFinished) == VK_SUCCESS &&
           vkCreateFence(m_device, &fenceInfo, nullptr, &m_frameFence) == VK_SUCCESS;
}

bool VulkanGraphicContext::SetCamera(const Scene& scene)
{
    if (!m_bufferFactory->CreateAlignedHostBuffer(sizeof(CameraBlock), 1, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT,
                                                  m_cameraBuffer, m_cameraBlockSize))
    {
        return false;
    }
    m_camera = scene.camera;
    UpdateCamera();
    return true;
}

void VulkanGraphicContext::UpdateCamera()
{
    if (!m_camera || !m_cameraBuffer)
    {
        return;
    }
    m_cameraData = MakeCameraBlock(*m_camera);
    m_cameraBuffer.Write(0, &m_cameraData, sizeof m_cameraData);
}

bool VulkanGraphicContext::CreateLightBuffer(const std::vector<DirectionalLight>& directionalLights,
                                             const std::vector<PointLight>& pointLights)
{
    if (!m_bufferFactory->CreateAlignedHostBuffer(sizeof(LightBlock), 1, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT,
                                                  m_lightBuffer, m_lightBlockSize))
    {
        return false;
    }
    const LightBlock block = MakeLightBlock(directionalLights, pointLights);
    return m_lightBuffer.Write(0, &block, sizeof block);
}

int VulkanGraphicContext::RunFrame(const std::function<void(VkCommandBuffer, uint32_t)>& record)
{
    FitSwapchainToSurface();
    if (!m_swapchain)
    {
        return VK_NOT_READY;
    }
    uint32_t imageIndex = 0;
    const VkResult acquired = vkAcquireNextImageKHR(m_device, m_swapchain.Get(), kNoTimeout, m_imageAvailable,
                                                    VK_NULL_HANDLE, &imageIndex);
    if (acquired == VK_ERROR_OUT_OF_DATE_KHR)
    {
        // No image was acquired and the semaphore stays unsignalled: rebuild and skip the frame.
        Resize(m_window->GetWidth(), m_window->GetHeight());
        return acquired;
    }
    if (acquired != VK_SUCCESS && acquired != VK_SUBOPTIMAL_KHR)
    {
        return acquired;
    }

    vkResetFences(m_device, 1, &m_frameFence);
    vkResetCommandBuffer(m_commandBuffer, 0);
    const VkCommandBufferBeginInfo begin{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
    vkBeginCommandBuffer(m_commandBuffer, &begin);
    record(m_commandBuffer, imageIndex);
    const bool captured = m_captureFrames && (m_swapchain.GetUsage() & VK_IMAGE_USAGE_TRANSFER_SRC_BIT) &&
                          m_readback.Record(m_commandBuffer, m_swapchain.GetImages()[imageIndex],
                                            m_swapchain.GetExtent(), m_surfaceFormat.format);
    vkEndCommandBuffer(m_commandBuffer);

    const VkResult presented = SubmitAndPresent(imageIndex);
    if (presented != VK_SUCCESS && presented != VK_SUBOPTIMAL_KHR && presented != VK_ERROR_OUT_OF_DATE_KHR)
    {
        m_readback.CompleteFrame(false);
        WaitIdle();
        return presented;
    }
    vkQueueWaitIdle(m_presentQueue);
    const VkResult finished = vkWaitForFences(m_device, 1, &m_frameFence, VK_TRUE, kNoTimeout);
    m_readback.CompleteFrame(captured && finished == VK_SUCCESS);
    if (acquired == VK_SUBOPTIMAL_KHR || presented != VK_SUCCESS)
    {
        // The frame was shown; the next one gets a swapchain that fits the surface again.
        Resize(m_window->GetWidth(), m_window->GetHeight());
        return presented != VK_SUCCESS ? presented : acquired;
    }
    return finished;
}

void VulkanGraphicContext::FitSwapchainToSurface()
{
    // A window resized behind the context's back gets a fitting swapchain before its next frame:
    // the presentation engine may report the change only frames later, or never.
    if (!m_swapchain || !RefreshCapabilities())
    {
        return;
    }
    const VkExtent2D fitting = ChooseFrameExtent(m_capabilities, m_window->GetWidth(), m_window->GetHeight());
    const VkExtent2D current = m_swapchain.GetExtent();
    if (fitting.width != current.width || fitting.height != current.height)
    {
        Resize(fitting.width, fitting.height);
    }
}

VkResult VulkanGraphicContext::SubmitAndPresent(uint32_t imageIndex)
{
    const VkPipelineStageFlags waitStage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    const VkSubmitInfo submit{
        .sType = VK_STRUCTURE_TYPE_SUBMIT_INFO,
        .waitSemaphoreCount = 1,
        .pWaitSemaphores = &m_imageAvailable,
        .pWaitDstStageMask = &waitStage,
        .commandBufferCount = 1,
        .pCommandBuffers = &m_commandBuffer,
        .signalSemaphoreCount = 1,
        .pSignalSemaphores = &m_renderFinished,
    };
    const VkResult submitted = vkQueueSubmit(m_graphicsQueue, 1, &submit, m_frameFence);
    if (submitted != VK_SUCCESS)
    {
        return submitted;
    }
    const VkSwapchainKHR swapchain = m_swapchain.Get();
    const VkPresentInfoKHR present{
        .sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR,
        .waitSemaphoreCount = 1,
        .pWaitSemaphores = &m_renderFinished,
        .swapchainCount = 1,
        .pSwapchains = &swapchain,
        .pImageIndices = &imageIndex,
    };
    return vkQueuePresentKHR(m_presentQueue, &present);
}
}  // namespace ZelvarEngine::Rendering::Vulkan
