#include "Rasterization/VulkanEditorGraphicContext.h"

#include "Rasterization/ForwardRenderPass.h"
#include "Rasterization/MaterialDescriptorPool.h"
#include "Rasterization/SceneMeshes.h"

#include <array>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
namespace
{
// The editor view is lit by one fixed white light, whatever lights the scene has.
const DirectionalLight kEditorLight{{1.0f, 1.0f, 1.0f, 1.0f}, {2.0f, -6.0f, 2.0f}, 0.5f};
constexpr VkClearColorValue kClearColor{{0.2f, 0.4f, 0.6f, 1.0f}};
}  // namespace

VulkanEditorGraphicContext::VulkanEditorGraphicContext(VkInstance instance, uint32_t presentQueueFamily,
                                                       std::shared_ptr<Platform::GraphicWindow> window)
    : VulkanGraphicContext(instance, presentQueueFamily, std::move(window))
{
    m_imageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
}

VulkanEditorGraphicContext::~VulkanEditorGraphicContext()
{
    WaitIdle();
    m_pipelineModules.clear();
    m_rasterizationMaterial.reset();
    DestroyDescriptorPool();
    DestroyFramebuffers(m_device, m_framebuffers);
    if (m_renderPass != VK_NULL_HANDLE)
    {
        vkDestroyRenderPass(m_device, m_renderPass, nullptr);
    }
}

bool VulkanEditorGraphicContext::CreateDepthResources()
{
    m_depth.Reset();
    const VkExtent2D extent = GetExtent();
    // A window without a size has nothing to draw into yet.
    return extent.width == 0 || extent.height == 0 ||
           CreateDepthAttachment(*m_bufferFactory, extent, m_depth);
}

bool VulkanEditorGraphicContext::CreateRenderPass()
{
    if (CreateForwardRenderPass(m_device, GetSurfaceFormat().format, m_renderPass) != VK_SUCCESS)
    {
        m_renderPass = VK_NULL_HANDLE;
        return false;
    }
    return !m_depth || CreateFramebuffers(m_device, m_renderPass, m_swapchain.GetImageViews(),
                                          m_depth.GetView(), GetExtent(), m_framebuffers);
}

void VulkanEditorGraphicContext::Resize(uint32_t /*width*/, uint32_t /*height*/)
{
    WaitIdle();
    m_depth.Reset();
    DestroyFramebuffers(m_device, m_framebuffers);
    RecreateSwapchain(m_imageUsage);
    if (CreateDepthResources() && m_depth)
    {
        CreateFramebuffers(m_device, m_renderPass, m_swapchain.GetImageViews(), m_depth.GetView(),
                           GetExtent(), m_framebuffers);
    }
}

bool VulkanEditorGraphicContext::PrepareScene(const std::shared_ptr<Scene>& scene)
{
    m_scene = scene;
    if (!m_scene || !GetAssetManager())
    {
        return false;
    }
    UploadSceneMeshes(*GetAssetManager(), m_scene->entities);
    if (!SetCamera(*m_scene) || !CreateLightBuffer({kEditorLight}, {}))
    {
        return false;
    }
    m_trackedEntities.Reset(m_scene->entities);
    m_sceneMaterial = m_scene->globalRayTracingMaterial;
    m_transforms.Resize(*m_bufferFactory, m_trackedEntities.Count());
    BuildPipelines();
    m_builtState = CaptureSceneDrawState(m_scene->entities, m_sceneMaterial);
    return true;
}

void VulkanEditorGraphicContext::SyncSceneEntities()
{
    if (CaptureSceneDrawState(m_scene->entities, m_sceneMaterial) == m_builtState)
    {
        return;
    }
    m_trackedEntities.Sync(m_scene->entities);
    m_transforms.Resize(*m_bufferFactory, m_trackedEntities.Count());
    UploadSceneMeshes(*GetAssetManager(), m_scene->entities);
    BuildPipelines();
    m_builtState = CaptureSceneDrawState(m_scene->entities, m_sceneMaterial);
}

void VulkanEditorGraphicContext::BuildPipelines()
{
    m_pipelineModules.clear();
    m_rasterizationMaterial.reset();
    DestroyDescriptorPool();
    if (m_trackedEntities.Empty() || !m_transforms.Get() || !CreateMaterialDescriptors())
    {
        return;
    }
    const uint32_t stride = m_transforms.GetStride();
    for (const TrackedEntity& tracked : m_trackedEntities.Get())
    {
        std::shared_ptr<Mesh> mesh = tracked.entity ? GetEntityMesh(*tracked.entity) : nullptr;
        if (!mesh)
        {
            continue;
        }
        auto module = std::make_shared<VulkanRasterizationPipelineModule>(m_device);
        if (module->Create(std::move(mesh), m_rasterizationMaterial, m_renderPass))
        {
            module->SetDynamicOffset("_ObjectTransformData", tracked.index * stride);
            module->SetDynamicOffset("_CameraData", 0);
            module->SetDynamicOffset("_LightData", 0);
            m_pipelineModules.push_back(std::move(module));
        }
    }
}

bool VulkanEditorGraphicContext::CreateMaterialDescriptors()
{
    m_rasterizationMaterial = VulkanRasterizationMaterial::Create(m_sceneMaterial, m_device);
    if (!m_rasterizationMaterial)
    {
        return false;
    }
    // One copy of the material's sets serves every entity: each draw differs only by its
    // dynamic offsets.
    const ProgramLayout& layout = m_rasterizationMaterial->GetProgram()->GetLayout();
    DescriptorPoolSizes sizes;
    sizes.AddProgram(layout);
    if (CreateDescriptorPool(m_device, sizes, layout.GetSetCount(), m_descriptorPool) != VK_SUCCESS)
    {
        m_descriptorPool = VK_NULL_HANDLE;
        m_rasterizationMaterial.reset();
        return false;
    }
    if (!m_rasterizationMaterial->AllocateDescriptorSets(m_descriptorPool))
    {
        m_rasterizationMaterial.reset();
        return false;
    }
    m_rasterizationMaterial->BindBuffer("_ObjectTransformData", m_transforms.Get(), m_transforms.GetStride());
    m_rasterizationMaterial->BindBuffer("_CameraData", m_cameraBuffer.Get(), m_cameraBlockSize);
    m_rasterizationMaterial->BindBuffer("_LightData", m_lightBuffer.Get(), m_lightBlockSize);
    return true;
}

int VulkanEditorGraphicContext::Render()
{
    if (m_scene)
    {
        SyncSceneEntities();
    }
    UpdateCamera();
    m_transforms.Update(m_trackedEntities, m_cameraData.view);
    if (m_framebuffers.size() != m_swapchain.GetImageViews().size())
    {
        return VK_NOT_READY;
    }
    return RunFrame([this](VkCommandBuffer commandBuffer, uint32_t imageIndex)
                    { RecordScenePass(commandBuffer, imageIndex); });
}

void VulkanEditorGraphicContext::RecordScenePass(VkCommandBuffer commandBuffer, uint32_t imageIndex)
{
    const VkExtent2D extent = GetExtent();
    const std::array<VkClearValue, 2> clearValues{{{.color = kClearColor}, {.depthStencil = {1.0f, 0}}}};
    const VkRenderPassBeginInfo begin{
        .sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO,
        .renderPass = m_renderPass,
        .framebuffer = m_framebuffers[imageIndex],
        .renderArea = {{0, 0}, extent},
        .clearValueCount = static_cast<uint32_t>(clearValues.size()),
        .pClearValues = clearValues.data(),
    };
    vkCmdBeginRenderPass(commandBuffer, &begin, VK_SUBPASS_CONTENTS_INLINE);
    const VkViewport viewport{0.0f, 0.0f, static_cast<float>(extent.width), static_cast<float>(extent.height),
                              0.0f, 1.0f};
    const VkRect2D scissor{{0, 0}, extent};
    vkCmdSetViewport(commandBuffer, 0, 1, &viewport);
    vkCmdSetScissor(commandBuffer, 0, 1, &scissor);
    for (const std::shared_ptr<VulkanRasterizationPipelineModule>& module : m_pipelineModules)
    {
        module->Draw(commandBuffer);
    }
    vkCmdEndRenderPass(commandBuffer);
}

void VulkanEditorGraphicContext::DestroyDescriptorPool()
{
    if (m_descriptorPool != VK_NULL_HANDLE)
    {
        vkDestroyDescriptorPool(m_device, m_descriptorPool, nullptr);
        m_descriptorPool = VK_NULL_HANDLE;
    }
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
