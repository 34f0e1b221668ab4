// Common base of the renderer's contexts for one window: the surface and swapchain, one
// command buffer with its frame fence, the acquire semaphore and one render-finished semaphore
// per swapchain image, the camera and light blocks, and the
// frame protocol every context's Render follows. Frames are strictly sequential: each is
// complete when Render returns.
#pragma once

#include "Core/ContextDevice.h"
#include "Core/Frame/CommandResources.h"
#include "Core/Frame/FrameReadback.h"
#include "Core/Frame/SceneBlocks.h"
#include "Core/Frame/ViewFrustum.h"
#include "Core/Frame/VulkanSwapchain.h"
#include "Core/GPUAssets/VulkanAssetManager.h"
#include "Core/PipelineCache.h"
#include "Core/Resources/VulkanBufferFactory.h"
#include "Core/Resources/VulkanHandle.h"

#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Platform/GraphicWindow.h>
#include <ZelvarEngine/Rendering/GraphicContext.h>
#include <ZelvarEngine/Scene/Scene.h>

#include <vulkan/vulkan.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
class VulkanShaderRegistery;

class VulkanGraphicContext : public GraphicContext
{
public:
    VulkanGraphicContext(const ContextDevice& device, std::shared_ptr<Platform::GraphicWindow> window);
    ~VulkanGraphicContext() override;
    VulkanGraphicContext(const VulkanGraphicContext&) = delete;
    VulkanGraphicContext& operator=(const VulkanGraphicContext&) = delete;

    void WaitIdle() override;
    void SetAssetManager(const std::shared_ptr<GPUAssetManager>& assetManager) override;
    void SetShaderRegistery(const std::shared_ptr<ShaderRegistery>& registry) override;
    void Resize(uint32_t width, uint32_t height) override;
    void ReleaseSurface() override;
    bool ReadLastFrame(FramePixels& pixels) override;

    // Set-up steps, called in order by the creation function of each context kind
    // (Core/ContextKinds.h).
    bool CreateSurface();
    bool CreateSwapchain(VkImageUsageFlags usage);
    bool CreateCommandResources();
    bool CreateSyncObjects();

    VkImageUsageFlags GetImageUsage() const { return m_imageUsage; }
    // What the surface's swapchain images may be used for (known once the surface exists).
    VkImageUsageFlags GetSupportedImageUsage() const { return m_capabilities.supportedUsageFlags; }
    VkSurfaceFormatKHR GetSurfaceFormat() const { return m_surfaceFormat; }
    VkExtent2D GetExtent() const { return m_swapchain.GetExtent(); }
    const VulkanSwapchain& GetSwapchain() const { return m_swapchain; }
    bool HasSurface() const { return static_cast<bool>(m_surface); }
    const std::shared_ptr<VulkanAssetManager>& GetAssetManager() const
    {
        return m_contextDevice.assetManager;
    }
    const std::shared_ptr<VulkanShaderRegistery>& GetShaderRegistery() const
    {
        return m_contextDevice.shaderRegistry;
    }
    const SceneBlocks& GetSceneBlocks() const { return m_sceneBlocks; }
    // The pipelines this context's objects share.
    const PipelineCache& GetPipelineCache() const { return m_pipelineCache; }

    // Frames of offscreen windows are copied back for ReadLastFrame unless switched off.
    void SetFrameCapture(bool capture) { m_captureFrames = capture; }
    // Meshes the camera cannot see are left out of each frame (frustum culling) unless switched
    // off, which draws every mesh: the reference a culled frame must match.
    void SetFrustumCulling(bool enabled) { m_frustumCulling = enabled; }
    // Meshes the last recorded frame drew in its scene pass.
    size_t GetDrawnMeshCount() const { return m_drawnMeshCount; }

protected:
    // Re-reads the capabilities, then replaces the swapchain; waits for the queues first.
    bool RecreateSwapchain(VkImageUsageFlags usage);

    // The camera and light blocks: created while preparing a scene, the camera block rewritten
    // before each frame.
    bool SetCamera(const Scene& scene);
    bool SetCamera(std::shared_ptr<Camera> camera);
    void UpdateCamera();
    bool CreateLightBuffer(const std::vector<DirectionalLight>& directionalLights,
                           const std::vector<PointLight>& pointLights);
    // Rewrites the light block CreateLightBuffer made, so that a frame shows the lights as they are.
    void UpdateLights(const std::vector<DirectionalLight>& directionalLights,
                      const std::vector<PointLight>& pointLights);
    const Matrix4& GetCameraView() const { return m_sceneBlocks.GetCameraData().view; }
    // The camera's frustum to cull with; none when culling is off or there is no camera.
    std::optional<ViewFrustum> GetCullingFrustum() const;
    void SetDrawnMeshCount(size_t count) { m_drawnMeshCount = count; }

    // Fits the swapchain to the surface, then acquires an image, records the frame through
    // `record` (command buffer, image index), submits and presents; the frame runs on the device
    // while the caller goes on, and FinishFrame waits for it. An out-of-date swapchain is
    // recreated (through Resize) and that frame skipped; a window without a swapchain, or whose
    // targets a resize could not make (HasFrameTargets), draws nothing and gets VK_NOT_READY.
    // Returns the frame's Vulkan result (a device lost while the previous frame ran included).
    int RunFrame(const std::function<void(VkCommandBuffer, uint32_t)>& record);
    // True when every target the frame records into exists for the current swapchain.
    virtual bool HasFrameTargets() const = 0;
    // While `record` runs: ends the frame's current command buffer, after `finish` recorded its
    // last commands into it, and begins the next one, which the frame submits right after it.
    // Null, with nothing recorded or ended, when no further command buffer can be had.
    VkCommandBuffer ContinueFrame(const std::function<void(VkCommandBuffer)>& finish);
    // Waits for the frame submitted last, if it is still running, and completes its copy-back.
    // Whatever writes what a frame reads (the blocks and buffers updated before recording, a
    // scene's preparation, new targets) calls it first; WaitIdle does too.
    VkResult FinishFrame();
    // The device this context draws on, with its queue families and services.
    const ContextDevice& GetContextDevice() const { return m_contextDevice; }

private:
    // As the device manager handed it over; the asset manager and shader registry may be replaced.
    ContextDevice m_contextDevice;

protected:
    VkImageUsageFlags m_imageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
    // The first stage that touches the acquired image: the frame waits for the acquire there, and
    // the first barrier or render pass dependency on the image starts from it.
    VkPipelineStageFlags m_acquireWaitStage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    VulkanSwapchain m_swapchain;
    PipelineCache m_pipelineCache;

private:
    bool RefreshCapabilities();
    void FitSwapchainToSurface();
    VkResult SubmitAndPresent(uint32_t imageIndex);
    // Makes a render-finished semaphore for every swapchain image that has none yet.
    bool CreateRenderFinishedSemaphores();
    static void BeginFrameCommandBuffer(VkCommandBuffer commandBuffer);

    std::shared_ptr<Platform::GraphicWindow> m_window;
    VkQueue m_graphicsQueue = VK_NULL_HANDLE;
    VkQueue m_presentQueue = VK_NULL_HANDLE;
    SceneBlocks m_sceneBlocks;
    CommandResources m_commands;
    // The command buffers of the frame being recorded, in submission order.
    std::vector<VkCommandBuffer> m_frameCommandBuffers;
    OwnedSemaphore m_imageAvailable;
    // One per swapchain image: a present may still wait on its semaphore when the frame fence
    // has signalled, so the next frame's submit cannot signal the same one. Never shrinks.
    std::vector<OwnedSemaphore> m_renderFinished;
    OwnedFence m_frameFence;
    // Whether the fence belongs to a submitted frame not waited for yet, and whether that frame
    // copies its image back.
    bool m_framePending = false;
    bool m_pendingCapture = false;
    OwnedSurface m_surface;
    VkSurfaceFormatKHR m_surfaceFormat{};
    VkSurfaceCapabilitiesKHR m_capabilities{};
    FrameReadback m_readback;
    bool m_captureFrames = false;
    bool m_frustumCulling = true;
    size_t m_drawnMeshCount = 0;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
