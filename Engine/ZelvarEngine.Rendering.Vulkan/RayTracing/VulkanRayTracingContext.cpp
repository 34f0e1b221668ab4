/*
 * Runs the ray-traced frame and decides when the scene has to be built again. PrepareScene uploads
 * meshes, creates the camera, light and transform buffers, and hands them to a fresh pipeline
 * module; Render then refreshes those buffers and records a refit, a trace and a blit. The output
 * image follows the window and not the scene, so Resize replaces it and binds it again without
 * rebuilding the module. CreateRayTracingContext performs the setup steps in the order they depend
 * on each other.
 */
#include "RayTracing/VulkanRayTracingContext.h"

#include "Core/ContextKinds.h"
#include "Core/Scene/SceneMeshes.h"
#include "RayTracing/SceneBindingNames.h"

#include <ZelvarEngine/Logging/Logger.h>

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
// The module exists from the start, before any scene, so Resize and Render can call it without a
// null check.
VulkanRayTracingContext::VulkanRayTracingContext(const ContextDevice& device,
                                                 std::shared_ptr<Platform::GraphicWindow> window)
    : VulkanGraphicContext(device, std::move(window)),
      m_transforms(TransformPacking::Array),
      m_module(std::make_unique<VulkanRayTracingPipelineModule>(device))
{
    m_imageUsage = VK_IMAGE_USAGE_TRANSFER_DST_BIT;
    // The traced image reaches the window by a blit, whose barrier starts at the transfer stage.
    m_acquireWaitStage = VK_PIPELINE_STAGE_TRANSFER_BIT;
}

VulkanRayTracingContext::~VulkanRayTracingContext()
{
    // Members of this class are destroyed before the base destructor runs, so waiting there would
    // be too late for the module and the output image.
    WaitIdle();
}

bool VulkanRayTracingContext::ChooseImageUsage()
{
    const VkImageUsageFlags supported = GetSupportedImageUsage();
    if ((supported & VK_IMAGE_USAGE_TRANSFER_DST_BIT) == 0)
    {
        Logger::LogError(
            "Ray tracing: the window's surface cannot take the traced image (no transfer "
            "destination usage)");
        return false;
    }
    // Colour attachment usage is added only where the surface offers it; the blit does not need
    // it.
    m_imageUsage = VK_IMAGE_USAGE_TRANSFER_DST_BIT | (supported & VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT);
    return true;
}

bool VulkanRayTracingContext::CreateOutputImage()
{
    return m_output.Create(*GetContextDevice().bufferFactory, GetContextDevice().physicalDevice, GetExtent());
}

bool VulkanRayTracingContext::PrepareScene(const std::shared_ptr<Scene>& scene)
{
    // The module about to be replaced may still be read by the last frame.
    WaitIdle();
    // Cleared before the first early return, so a failed preparation makes Render return
    // VK_NOT_READY.
    m_prepared = false;
    m_scene = scene;
    if (!m_scene || !GetAssetManager())
    {
        return false;
    }
    // Has to come before BuildScene, because the module leaves out entities whose mesh is not on
    // the GPU.
    UploadSceneMeshes(*GetAssetManager(), m_scene->entities);
    m_preparedAssets.Capture(*m_scene, *GetAssetManager());
    if (!SetCamera(*m_scene) || !CreateLightBuffer(m_scene->directionalLights, m_scene->pointLights))
    {
        return false;
    }
    m_trackedEntities.Reset(m_scene->entities);
    m_transforms.Resize(*GetContextDevice().bufferFactory, m_trackedEntities.Count());
    // A module builds one scene only; preparing again starts from a new one.
    m_module = std::make_unique<VulkanRayTracingPipelineModule>(GetContextDevice());
    m_prepared = m_module->BuildScene(
        m_scene->entities, m_scene->globalRayTracingMaterial, GetSceneBlocks().GetCameraBuffer().Get(),
        GetSceneBlocks().GetLightBuffer().Get(), m_transforms.Get(), GetExtent());
    if (m_prepared)
    {
        m_module->BindSceneImage(kOutputImageName, m_output.GetView());
    }
    return m_prepared;
}

void VulkanRayTracingContext::Resize(uint32_t /*width*/, uint32_t /*height*/)
{
    WaitIdle();
    RecreateSwapchain(m_imageUsage);
    CreateOutputImage();
    // The extent is read after the swapchain has been recreated, so the trace and the new output
    // image agree on the size. The old view is gone by now, hence the new binding.
    m_module->SetTraceExtent(GetExtent());
    m_module->BindSceneImage(kOutputImageName, m_output.GetView());
}

int VulkanRayTracingContext::Render()
{
    // The blocks below are rewritten for this frame once the last one has run.
    FinishFrame();
    if (m_scene && GetAssetManager() &&
        (m_preparedAssets.AnyReplaced(*m_scene, *GetAssetManager()) || m_module->IsStale()))
    {
        // If this fails, `m_prepared` is false and the check below ends the frame.
        PrepareScene(m_scene);
    }
    if (!m_prepared)
    {
        return VK_NOT_READY;
    }
    // Comes before the transforms, which are computed with the camera view.
    UpdateCamera();
    m_transforms.Update(m_trackedEntities, GetCameraView());
    return RunFrame([this](VkCommandBuffer commandBuffer, uint32_t imageIndex)
                    { RecordFrame(commandBuffer, imageIndex); });
}

// False while the window has no size, since no output image can be created then.
bool VulkanRayTracingContext::HasFrameTargets() const
{
    return static_cast<bool>(m_output);
}

void VulkanRayTracingContext::RecordFrame(VkCommandBuffer commandBuffer, uint32_t imageIndex)
{
    m_output.RecordBeforeTrace(commandBuffer);
    // The refit has to be recorded before the trace, which reads the top level.
    m_module->UpdateTopLevel(commandBuffer);
    m_module->TraceRays(commandBuffer);
    m_output.RecordBlitTo(commandBuffer, m_swapchain.GetImages()[imageIndex], GetExtent());
}
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing

namespace ZelvarEngine::Rendering::Vulkan
{
std::shared_ptr<VulkanGraphicContext> CreateRayTracingContext(const ContextDevice& device,
                                                              std::shared_ptr<Platform::GraphicWindow> window)
{
    auto context = std::make_shared<RayTracing::VulkanRayTracingContext>(device, std::move(window));
    // The chain stops at the first failure. The usage is chosen after the surface exists, because
    // it depends on what that surface supports, and before the swapchain that is created with it.
    const bool ready = context->CreateSurface() && context->ChooseImageUsage() &&
                       context->CreateSwapchain(context->GetImageUsage()) &&
                       context->CreateCommandResources() && context->CreateSyncObjects();
    if (!ready)
    {
        return nullptr;
    }
    // A window without a size yet gets its output image at its first resize.
    context->CreateOutputImage();
    return context;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
