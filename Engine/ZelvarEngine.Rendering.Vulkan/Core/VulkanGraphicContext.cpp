/*
 * Drives one window's frames: it sets up surface, swapchain, command buffer and sync objects, then
 * takes a frame from acquire through recording to submit and present. The set-up steps build on
 * one another: the surface comes first, and the swapchain before the sync objects, whose
 * semaphores are counted by its images. RunFrame returns while the device may still be working;
 * m_framePending remembers that, and FinishFrame waits before the same fence, acquire semaphore
 * and command buffers are used again. Size changes go through the virtual Resize, so a derived
 * context can rebuild its targets along with the swapchain.
 */
#include "Core/VulkanGraphicContext.h"

#include "Core/Platform/WindowSurface.h"
#include "Core/Resources/DebugName.h"
#include "Core/Shaders/VulkanShaderRegistery.h"

#include <limits>

namespace ZelvarEngine::Rendering::Vulkan
{
namespace
{
constexpr uint64_t kNoTimeout = std::numeric_limits<uint64_t>::max();
}  // namespace

// Capture starts switched on just for offscreen windows. The initialiser reads m_window, not the
// parameter, which has been moved from by then; m_window must therefore stay declared before
// m_captureFrames.
VulkanGraphicContext::VulkanGraphicContext(const ContextDevice& device,
                                           std::shared_ptr<Platform::GraphicWindow> window)
    : m_contextDevice(device),
      m_swapchain(device.device),
      m_pipelineCache(device.functions),
      m_window(std::move(window)),
      m_readback(device.bufferFactory),
      m_captureFrames(m_window && m_window->IsOffscreen())
{
    vkGetDeviceQueue(m_contextDevice.device, m_contextDevice.graphicsQueueFamily, 0, &m_graphicsQueue);
    vkGetDeviceQueue(m_contextDevice.device, m_contextDevice.presentQueueFamily, 0, &m_presentQueue);
}

VulkanGraphicContext::~VulkanGraphicContext()
{
    WaitIdle();
    // The swapchain goes before the surface it presents to, which the owner may not have
    // released; the remaining objects go with their owners.
    m_swapchain.Destroy();
}

void VulkanGraphicContext::WaitIdle()
{
    vkQueueWaitIdle(m_graphicsQueue);
    vkQueueWaitIdle(m_presentQueue);
    FinishFrame();
}

VkResult VulkanGraphicContext::FinishFrame()
{
    // The fence is created unsignalled and the wait on it has no timeout, so waiting with no frame
    // submitted would hang for good.
    if (!m_framePending)
    {
        return VK_SUCCESS;
    }
    // Cleared before the waits, so a second call returns at once even when this one reports a lost
    // device.
    m_framePending = false;
    // The present waits on the frame's semaphore: once the queue is idle the next frame may
    // acquire with the same semaphore again.
    vkQueueWaitIdle(m_presentQueue);
    const VkResult finished =
        vkWaitForFences(m_contextDevice.device, 1, m_frameFence.GetAddress(), VK_TRUE, kNoTimeout);
    m_readback.CompleteFrame(m_pendingCapture && finished == VK_SUCCESS);
    return finished;
}

void VulkanGraphicContext::SetAssetManager(const std::shared_ptr<GPUAssetManager>& assetManager)
{
    m_contextDevice.assetManager = std::dynamic_pointer_cast<VulkanAssetManager>(assetManager);
}

void VulkanGraphicContext::SetShaderRegistery(const std::shared_ptr<ShaderRegistery>& registry)
{
    m_contextDevice.shaderRegistry = std::dynamic_pointer_cast<VulkanShaderRegistery>(registry);
}

// Does nothing here: RunFrame calls it when the swapchain no longer fits, and a derived context
// overrides it to rebuild, for which RecreateSwapchain is there.
void VulkanGraphicContext::Resize(uint32_t /*width*/, uint32_t /*height*/) {}

void VulkanGraphicContext::ReleaseSurface()
{
    // Vulkan wants the swapchain destroyed before its surface, and neither while queued work uses
    // them. Afterwards RunFrame finds no swapchain and returns VK_NOT_READY.
    WaitIdle();
    m_swapchain.Destroy();
    m_surface.Reset();
}

bool VulkanGraphicContext::ReadLastFrame(FramePixels& pixels)
{
    FinishFrame();
    return m_readback.Read(pixels);
}

bool VulkanGraphicContext::CreateSurface()
{
    if (!m_window)
    {
        return false;
    }
    m_surface = CreateWindowSurface(m_contextDevice.instance, *m_window);
    if (!m_surface)
    {
        return false;
    }
    VkBool32 presentable = VK_FALSE;
    vkGetPhysicalDeviceSurfaceSupportKHR(m_contextDevice.physicalDevice, m_contextDevice.presentQueueFamily,
                                         m_surface.Get(), &presentable);
    uint32_t count = 0;
    vkGetPhysicalDeviceSurfaceFormatsKHR(m_contextDevice.physicalDevice, m_surface.Get(), &count, nullptr);
    std::vector<VkSurfaceFormatKHR> formats(count);
    vkGetPhysicalDeviceSurfaceFormatsKHR(m_contextDevice.physicalDevice, m_surface.Get(), &count,
                                         formats.data());
    if (!presentable || formats.empty())
    {
        return false;
    }
    m_surfaceFormat = ChooseSurfaceFormat(formats);
    return RefreshCapabilities();
}

bool VulkanGraphicContext::RefreshCapabilities()
{
    return m_surface && vkGetPhysicalDeviceSurfaceCapabilitiesKHR(
                            m_contextDevice.physicalDevice, m_surface.Get(), &m_capabilities) == VK_SUCCESS;
}

// True does not promise a swapchain: for a frame size of zero Recreate succeeds without making
// one, and RunFrame then draws nothing.
bool VulkanGraphicContext::CreateSwapchain(VkImageUsageFlags usage)
{
    if (!RefreshCapabilities())
    {
        return false;
    }
    const VkExtent2D extent = ChooseFrameExtent(m_capabilities, m_window->GetWidth(), m_window->GetHeight());
    if (!m_swapchain.Recreate(m_surface.Get(), m_capabilities, m_surfaceFormat, extent, usage))
    {
        return false;
    }
    const DeviceFunctions& functions = *m_contextDevice.functions;
    SetDebugNames(functions, m_swapchain.GetImages(), "swapchain image");
    SetDebugNames(functions, m_swapchain.GetImageViews(), "swapchain image view");
    return true;
}

bool VulkanGraphicContext::RecreateSwapchain(VkImageUsageFlags usage)
{
    // Recreate destroys the old swapchain and its image views at once, so no submitted frame may
    // still use them.
    WaitIdle();
    return CreateSwapchain(usage);
}

bool VulkanGraphicContext::CreateCommandResources()
{
    m_commands = MakeCommandResources(m_contextDevice.device, m_contextDevice.graphicsQueueFamily);
    return static_cast<bool>(m_commands);
}

bool VulkanGraphicContext::CreateSyncObjects()
{
    const VkSemaphoreCreateInfo semaphoreInfo{.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO};
    const VkFenceCreateInfo fenceInfo{.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
    m_imageAvailable = MakeOwned<OwnedSemaphore>(vkCreateSemaphore, m_contextDevice.device, semaphoreInfo);
    m_frameFence = MakeOwned<OwnedFence>(vkCreateFence, m_contextDevice.device, fenceInfo);
    return m_imageAvailable && m_frameFence && CreateRenderFinishedSemaphores();
}

bool VulkanGraphicContext::CreateRenderFinishedSemaphores()
{
    const VkSemaphoreCreateInfo semaphoreInfo{.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO};
    // Tops the list up: with 2 semaphores and 3 images one is added, with 3 and 2 nothing happens.
    // After a failure those already made stay, and the next call goes on from there.
    while (m_renderFinished.size() < m_swapchain.GetImages().size())
    {
        OwnedSemaphore semaphore =
            MakeOwned<OwnedSemaphore>(vkCreateSemaphore, m_contextDevice.device, semaphoreInfo);
        if (!semaphore)
        {
            return false;
        }
        m_renderFinished.push_back(std::move(semaphore));
    }
    return true;
}

bool VulkanGraphicContext::SetCamera(const Scene& scene)
{
    return SetCamera(scene.camera);
}

bool VulkanGraphicContext::SetCamera(std::shared_ptr<Camera> camera)
{
    return m_sceneBlocks.SetCamera(*m_contextDevice.bufferFactory, std::move(camera));
}

void VulkanGraphicContext::UpdateCamera()
{
    m_sceneBlocks.UpdateCamera();
}

std::optional<ViewFrustum> VulkanGraphicContext::GetCullingFrustum() const
{
    if (!m_frustumCulling || !m_sceneBlocks.HasCamera())
    {
        return std::nullopt;
    }
    // The matrices are those held in the camera block, so UpdateCamera has to run first for the
    // frustum to follow a moved camera.
    const CameraBlock& camera = m_sceneBlocks.GetCameraData();
    return ViewFrustum(camera.projection * camera.view);
}

bool VulkanGraphicContext::CreateLightBuffer(const std::vector<DirectionalLight>& directionalLights,
                                             const std::vector<PointLight>& pointLights)
{
    return m_sceneBlocks.SetLights(*m_contextDevice.bufferFactory, directionalLights, pointLights);
}

void VulkanGraphicContext::UpdateLights(const std::vector<DirectionalLight>& directionalLights,
                                        const std::vector<PointLight>& pointLights)
{
    m_sceneBlocks.UpdateLights(directionalLights, pointLights);
}

int VulkanGraphicContext::RunFrame(const std::function<void(VkCommandBuffer, uint32_t)>& record)
{
    // Both frames share one fence, one acquire semaphore and the same command buffers, so the
    // previous one must be over first; a device error it ran into is returned here.
    if (const VkResult finished = FinishFrame(); finished != VK_SUCCESS)
    {
        return finished;
    }
    FitSwapchainToSurface();
    // Checked after fitting: a resize that failed leaves the swapchain without its targets.
    if (!m_swapchain || !HasFrameTargets() || !CreateRenderFinishedSemaphores())
    {
        return VK_NOT_READY;
    }
    uint32_t imageIndex = 0;
    const VkResult acquired = vkAcquireNextImageKHR(m_contextDevice.device, m_swapchain.Get(), kNoTimeout,
                                                    m_imageAvailable.Get(), VK_NULL_HANDLE, &imageIndex);
    if (acquired == VK_ERROR_OUT_OF_DATE_KHR)
    {
        // No image was acquired and the semaphore stays unsignalled: rebuild and skip the frame.
        Resize(m_window->GetWidth(), m_window->GetHeight());
        return acquired;
    }
    // A suboptimal image was still acquired and its semaphore will signal, so the frame is drawn
    // and Resize is called afterwards.
    if (acquired != VK_SUCCESS && acquired != VK_SUBOPTIMAL_KHR)
    {
        return acquired;
    }

    vkResetFences(m_contextDevice.device, 1, m_frameFence.GetAddress());
    m_frameCommandBuffers.assign(1, m_commands.commandBuffer);
    BeginFrameCommandBuffer(m_commands.commandBuffer);
    record(m_commands.commandBuffer, imageIndex);
    // ContinueFrame may have ended the first buffer and moved on while recording, so the copy-back
    // and the end belong to the last one in the list.
    const VkCommandBuffer last = m_frameCommandBuffers.back();
    const bool captured = m_captureFrames && (m_swapchain.GetUsage() & VK_IMAGE_USAGE_TRANSFER_SRC_BIT) &&
                          m_readback.Record(last, m_swapchain.GetImages()[imageIndex],
                                            m_swapchain.GetExtent(), m_surfaceFormat.format);
    vkEndCommandBuffer(last);

    const VkResult presented = SubmitAndPresent(imageIndex);
    // m_framePending is still false here, so WaitIdle waits for the queues but not for a fence
    // that a failed submit would never signal.
    if (presented != VK_SUCCESS && presented != VK_SUBOPTIMAL_KHR && presented != VK_ERROR_OUT_OF_DATE_KHR)
    {
        m_readback.CompleteFrame(false);
        WaitIdle();
        return presented;
    }
    // An out-of-date present still had its frame submitted, so the fence must be waited for. Set
    // before the Resize below, so that a WaitIdle there completes this frame as well.
    m_framePending = true;
    m_pendingCapture = captured;
    if (acquired == VK_SUBOPTIMAL_KHR || presented != VK_SUCCESS)
    {
        // The frame was shown; the next one gets a swapchain that fits the surface again.
        Resize(m_window->GetWidth(), m_window->GetHeight());
        return presented != VK_SUCCESS ? presented : acquired;
    }
    return VK_SUCCESS;
}

VkCommandBuffer VulkanGraphicContext::ContinueFrame(const std::function<void(VkCommandBuffer)>& finish)
{
    // Fetched before anything is ended, so that on failure the current buffer is still open. The
    // index counts continuations: 0 with one buffer in the list, 1 with two.
    const VkCommandBuffer next =
        ContinuationBuffer(m_contextDevice.device, m_commands, m_frameCommandBuffers.size() - 1);
    if (next == VK_NULL_HANDLE)
    {
        return VK_NULL_HANDLE;
    }
    finish(m_frameCommandBuffers.back());
    vkEndCommandBuffer(m_frameCommandBuffers.back());
    BeginFrameCommandBuffer(next);
    m_frameCommandBuffers.push_back(next);
    // The caller has to record into this handle from now on: the old one is ended, and bound
    // pipelines and descriptor sets do not carry over.
    return next;
}

void VulkanGraphicContext::BeginFrameCommandBuffer(VkCommandBuffer commandBuffer)
{
    // The device must be done with the buffer, which the FinishFrame at the start of RunFrame sees
    // to. An explicit reset also needs a pool that allows resetting single buffers.
    vkResetCommandBuffer(commandBuffer, 0);
    const VkCommandBufferBeginInfo begin{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
    vkBeginCommandBuffer(commandBuffer, &begin);
}

void VulkanGraphicContext::FitSwapchainToSurface()
{
    // A window resized behind the context's back gets a fitting swapchain before its next frame:
    // the presentation engine may report the change only frames later, or never. Only a surface
    // that has an extent of its own (a native window) is asked again; where the application
    // chooses (a headless surface) the limits do not change and the window's size decides.
    const bool windowChoosesExtent =
        m_capabilities.currentExtent.width == std::numeric_limits<uint32_t>::max();
    if (!m_swapchain || (!windowChoosesExtent && !RefreshCapabilities()))
    {
        return;
    }
    const VkExtent2D fitting = ChooseFrameExtent(m_capabilities, m_window->GetWidth(), m_window->GetHeight());
    const VkExtent2D current = m_swapchain.GetExtent();
    // A window grown from 800x600 to 1024x768 differs here and is resized before the acquire;
    // equal sizes leave the swapchain alone.
    if (fitting.width != current.width || fitting.height != current.height)
    {
        Resize(fitting.width, fitting.height);
    }
}

VkResult VulkanGraphicContext::SubmitAndPresent(uint32_t imageIndex)
{
    const VkSemaphore renderFinished = m_renderFinished[imageIndex].Get();
    // The frame's command buffers go in one batch, so the fence and renderFinished signal after
    // the last of them. Stages before m_acquireWaitStage may run before the image is available.
    const VkSubmitInfo submit{
        .sType = VK_STRUCTURE_TYPE_SUBMIT_INFO,
        .waitSemaphoreCount = 1,
        .pWaitSemaphores = m_imageAvailable.GetAddress(),
        .pWaitDstStageMask = &m_acquireWaitStage,
        .commandBufferCount = static_cast<uint32_t>(m_frameCommandBuffers.size()),
        .pCommandBuffers = m_frameCommandBuffers.data(),
        .signalSemaphoreCount = 1,
        .pSignalSemaphores = &renderFinished,
    };
    const VkResult submitted = vkQueueSubmit(m_graphicsQueue, 1, &submit, m_frameFence.Get());
    if (submitted != VK_SUCCESS)
    {
        return submitted;
    }
    const VkSwapchainKHR swapchain = m_swapchain.Get();
    const VkPresentInfoKHR present{
        .sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR,
        .waitSemaphoreCount = 1,
        .pWaitSemaphores = &renderFinished,
        .swapchainCount = 1,
        .pSwapchains = &swapchain,
        .pImageIndices = &imageIndex,
    };
    return vkQueuePresentKHR(m_presentQueue, &present);
}
}  // namespace ZelvarEngine::Rendering::Vulkan
