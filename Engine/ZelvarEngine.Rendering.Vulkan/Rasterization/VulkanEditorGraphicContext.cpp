/*
 * Draws a scene into a window with one rasterization pipeline module per entity that has a mesh,
 * then the overlay lines on top. PrepareScene takes a scene and builds the modules, and each
 * Render compares the scene with the state of the last build and rebuilds only on a difference.
 * The modules share one material and one set of descriptors and find their own transform through a
 * dynamic offset. GPU objects are replaced only after FinishFrame or WaitIdle, since the last
 * frame may still use them.
 */
#include "Rasterization/VulkanEditorGraphicContext.h"

#include "Core/ContextKinds.h"
#include "Core/Resources/DebugName.h"

#include "Core/Scene/MaterialDescriptorPool.h"
#include "Core/Scene/SceneMeshes.h"
#include "Rasterization/DrawOrder.h"
#include "Rasterization/ForwardRenderPass.h"

#include <array>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
namespace
{
// The editor view is lit by one fixed white light, whatever lights the scene has.
const DirectionalLight kEditorLight{{1.0f, 1.0f, 1.0f, 1.0f}, {2.0f, -6.0f, 2.0f}, 0.5f};
constexpr VkClearColorValue kClearColor{{0.2f, 0.4f, 0.6f, 1.0f}};
}  // namespace

VulkanEditorGraphicContext::VulkanEditorGraphicContext(const ContextDevice& device,
                                                       std::shared_ptr<Platform::GraphicWindow> window)
    : VulkanGraphicContext(device, std::move(window)), m_overlay(device.device, m_pipelineCache)
{
    // CreateEditorContext passes this usage to the first swapchain and Resize passes it again, so
    // both get the same kind of images.
    m_imageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
}

VulkanEditorGraphicContext::~VulkanEditorGraphicContext()
{
    // The device must be done with the pipelines and descriptors before they go. The modules are
    // released before the material they were created with.
    WaitIdle();
    m_pipelineModules.clear();
    m_rasterizationMaterial.reset();
}

bool VulkanEditorGraphicContext::CreateDepthResources()
{
    m_depth.Reset();
    const VkExtent2D extent = GetExtent();
    // A window without a size has nothing to draw into yet.
    if (extent.width == 0 || extent.height == 0)
    {
        // This is a success with `m_depth` left empty, so callers test `m_depth` separately before
        // making framebuffers.
        return true;
    }
    m_depth = CreateDepthAttachment(*GetContextDevice().bufferFactory, extent);
    SetDebugName(*GetContextDevice().functions, m_depth, "scene depth");
    return static_cast<bool>(m_depth);
}

bool VulkanEditorGraphicContext::CreateRenderPass()
{
    // The whole pass serves a frame recorded in one command buffer, the other two a frame split
    // over several. Framebuffers and pipelines are made for the whole pass alone but used inside
    // all three, so the three must stay compatible in Vulkan's sense: same attachment formats and
    // sample counts.
    m_renderPass = CreateForwardRenderPass(GetContextDevice().device, GetSurfaceFormat().format);
    m_firstPartPass =
        CreateForwardRenderPass(GetContextDevice().device, GetSurfaceFormat().format, ForwardPassPart::First);
    m_continuedPass = CreateForwardRenderPass(GetContextDevice().device, GetSurfaceFormat().format,
                                              ForwardPassPart::Continued);
    if (!m_renderPass || !m_firstPartPass || !m_continuedPass)
    {
        return false;
    }
    const DeviceFunctions& functions = *GetContextDevice().functions;
    SetDebugName(functions, m_renderPass.Get(), "scene pass");
    SetDebugName(functions, m_firstPartPass.Get(), "scene pass, first part");
    SetDebugName(functions, m_continuedPass.Get(), "scene pass, continued part");
    // With a window that has no size yet, the passes are ready and the framebuffers are left to a
    // later Resize.
    if (!m_depth)
    {
        return true;
    }
    m_framebuffers = CreateFramebuffers(GetContextDevice().device, m_renderPass.Get(),
                                        m_swapchain.GetImageViews(), m_depth.GetView(), GetExtent());
    SetDebugNames(functions, m_framebuffers, "scene framebuffer");
    return !m_framebuffers.empty();
}

// Both arguments are ignored: the size comes from GetExtent after the swapchain is recreated. The
// render passes are kept.
void VulkanEditorGraphicContext::Resize(uint32_t /*width*/, uint32_t /*height*/)
{
    WaitIdle();
    // The framebuffers refer to the depth view and the old swapchain's image views, so they are
    // dropped before the swapchain is replaced.
    m_depth.Reset();
    m_framebuffers.clear();
    RecreateSwapchain(m_imageUsage);
    // For a window without a size the framebuffers stay empty, and HasFrameTargets then returns
    // false.
    if (CreateDepthResources() && m_depth)
    {
        m_framebuffers = CreateFramebuffers(GetContextDevice().device, m_renderPass.Get(),
                                            m_swapchain.GetImageViews(), m_depth.GetView(), GetExtent());
        SetDebugNames(*GetContextDevice().functions, m_framebuffers, "scene framebuffer");
    }
}

void VulkanEditorGraphicContext::SetOverlayLines(OverlayLines lines)
{
    m_overlay.SetLines(std::move(lines));
}

bool VulkanEditorGraphicContext::PrepareScene(const std::shared_ptr<Scene>& scene)
{
    // The buffers and pipelines about to be replaced may still be read by the last frame.
    FinishFrame();
    m_scene = scene;
    if (!m_scene || !GetAssetManager())
    {
        return false;
    }
    UploadSceneMeshes(*GetAssetManager(), m_scene->entities);
    // Only the fixed editor light goes into the light buffer; the scene's own lights are not
    // passed.
    if (!SetCamera(*m_scene) || !CreateLightBuffer({kEditorLight}, {}))
    {
        return false;
    }
    // The order matters from here on: the tracked entities give the count for the transform
    // buffer, and the pipelines need that buffer and its stride.
    m_trackedEntities.Reset(m_scene->entities);
    m_sceneMaterial = m_scene->globalRayTracingMaterial;
    m_transforms.Resize(*GetContextDevice().bufferFactory, m_trackedEntities.Count());
    BuildPipelines();
    // Captured after the upload and the build, so that the mesh handles compared in the next frame
    // are the ones present now.
    m_builtState = CaptureSceneDrawState(m_scene->entities, m_sceneMaterial);
    return true;
}

void VulkanEditorGraphicContext::SyncSceneEntities()
{
    // The comparison is by object identity, not content. A moved entity therefore causes no
    // rebuild, while an added or reordered entity, another mesh or GPU handle, or a new program on
    // the material does.
    if (CaptureSceneDrawState(m_scene->entities, m_sceneMaterial) == m_builtState)
    {
        return;
    }
    m_trackedEntities.Sync(m_scene->entities);
    m_transforms.Resize(*GetContextDevice().bufferFactory, m_trackedEntities.Count());
    UploadSceneMeshes(*GetAssetManager(), m_scene->entities);
    BuildPipelines();
    m_builtState = CaptureSceneDrawState(m_scene->entities, m_sceneMaterial);
}

void VulkanEditorGraphicContext::BuildPipelines()
{
    // Released from user to provider: modules first, then the material, then the pool from which
    // the material's descriptor sets were allocated. Callers have already waited for the last
    // frame.
    m_pipelineModules.clear();
    m_rasterizationMaterial.reset();
    m_descriptorPool.Reset();
    // An empty scene or a failed step leaves the module list empty, and the frame then shows the
    // clear colour and any overlay lines.
    if (!m_trackedEntities.Empty() && m_transforms.Get() && CreateMaterialDescriptors())
    {
        CreatePipelineModules();
    }
    // Pipelines of a replaced program or render pass are no longer drawn with.
    m_pipelineCache.DropUnused();
}

void VulkanEditorGraphicContext::CreatePipelineModules()
{
    const uint32_t stride = m_transforms.GetStride();
    for (const TrackedEntity& tracked : m_trackedEntities.Get())
    {
        std::shared_ptr<Mesh> mesh = tracked.entity ? GetEntityMesh(*tracked.entity) : nullptr;
        if (!mesh)
        {
            continue;
        }
        auto module =
            std::make_shared<VulkanRasterizationPipelineModule>(GetContextDevice().device, m_pipelineCache);
        if (module->Create(std::move(mesh), m_rasterizationMaterial, m_renderPass.Get()))
        {
            // The offset comes from the entity's tracked index and not from its place among the
            // modules, so entities skipped above do not shift the others. With a stride of 256,
            // index 3 reads its transform at byte 768.
            module->SetDynamicOffset(kObjectTransformBindingName, tracked.index * stride);
            module->SetTransform(tracked.entity->transform);
            for (const SceneBlocks::Binding& block : GetSceneBlocks().GetBindings())
            {
                // The scene blocks hold the same data for every entity, so each draw reads them
                // from the start.
                module->SetDynamicOffset(block.name, 0);
            }
            m_pipelineModules.push_back(std::move(module));
        }
    }
    // Sorting is free to reorder the modules because each already carries its own offsets.
    SortForDrawing(m_pipelineModules);
}

bool VulkanEditorGraphicContext::CreateMaterialDescriptors()
{
    m_rasterizationMaterial = VulkanRasterizationMaterial::Create(m_sceneMaterial, GetContextDevice().device,
                                                                  GetAssetManager()->GetFallbackTexture());
    if (!m_rasterizationMaterial)
    {
        return false;
    }
    // One copy of the material's sets serves every entity: each draw differs only by its
    // dynamic offsets.
    const ProgramLayout& layout = m_rasterizationMaterial->GetProgram()->GetLayout();
    DescriptorPoolSizes sizes;
    sizes.AddProgram(layout);
    // Sized for exactly one copy of the program's sets, so nothing else can count on room in this
    // pool.
    m_descriptorPool = CreateDescriptorPool(GetContextDevice().device, sizes, layout.GetSetCount());
    if (!m_descriptorPool)
    {
        // The material is dropped on failure because Render takes a non-null one as ready for
        // texture updates.
        m_rasterizationMaterial.reset();
        return false;
    }
    if (!m_rasterizationMaterial->AllocateDescriptorSets(m_descriptorPool.Get()))
    {
        m_rasterizationMaterial.reset();
        return false;
    }
    // The bound range is one stride, not the whole buffer; each module's dynamic offset moves this
    // window to its own entity.
    m_rasterizationMaterial->BindBuffer(kObjectTransformBindingName, m_transforms.Get(),
                                        m_transforms.GetStride());
    for (const SceneBlocks::Binding& block : GetSceneBlocks().GetBindings())
    {
        m_rasterizationMaterial->BindBuffer(block.name, block.buffer, block.size);
    }
    return true;
}

int VulkanEditorGraphicContext::Render()
{
    // The blocks below are rewritten for this frame once the last one has run.
    FinishFrame();
    if (m_scene && GetAssetManager())
    {
        // Comes before the transform update, since a changed entity list may resize the transform
        // buffer.
        SyncSceneEntities();
    }
    UpdateCamera();
    // Needs the camera that was updated just before, because the transforms are written with its
    // view.
    m_transforms.Update(m_trackedEntities, GetCameraView());
    // Has to happen before recording: it may rewrite the vertex buffer and create pipelines, while
    // Record only reads them. Without a camera it gets null and writes no vertices.
    m_overlay.Prepare(*GetContextDevice().bufferFactory, m_renderPass.Get(),
                      GetSceneBlocks().HasCamera() ? &GetSceneBlocks().GetCameraData() : nullptr);
    if (m_rasterizationMaterial)
    {
        m_rasterizationMaterial->UpdateTextures();
    }
    return RunFrame([this](VkCommandBuffer commandBuffer, uint32_t imageIndex)
                    { RecordScenePass(commandBuffer, imageIndex); });
}

bool VulkanEditorGraphicContext::HasFrameTargets() const
{
    // RecordScenePass indexes the framebuffers by swapchain image, so there must be one for each
    // image.
    return !m_framebuffers.empty() && m_framebuffers.size() == m_swapchain.GetImageViews().size();
}

void VulkanEditorGraphicContext::RecordScenePass(VkCommandBuffer commandBuffer, uint32_t imageIndex)
{
    // The order follows the attachments, colour then depth. Depth starts at 1, the farthest value,
    // so that nearer surfaces pass a less-than test.
    const std::array<VkClearValue, 2> clearValues{{{.color = kClearColor}, {.depthStencil = {1.0f, 0}}}};
    const VkFramebuffer framebuffer = m_framebuffers[imageIndex].Get();
    const bool split = m_pipelineModules.size() > kDrawsPerCommandBuffer;
    BeginPassOverExtent(commandBuffer, split ? m_firstPartPass.Get() : m_renderPass.Get(), framebuffer,
                        GetExtent(), clearValues);
    BoundDrawState bound;
    const std::optional<ViewFrustum> frustum = GetCullingFrustum();
    size_t drawn = 0;
    for (const std::shared_ptr<VulkanRasterizationPipelineModule>& module : m_pipelineModules)
    {
        // Without a frustum nothing is culled and every module is drawn.
        if (frustum && !module->IsInView(*frustum))
        {
            continue;
        }
        // Counts drawn modules, not culled ones. With a limit of 100, a new command buffer is
        // asked for before the 101st and the 201st draw. If none is returned, recording goes on in
        // the current one.
        if (drawn > 0 && drawn % kDrawsPerCommandBuffer == 0)
        {
            const VkCommandBuffer next = ContinueFrame(vkCmdEndRenderPass);
            if (next != VK_NULL_HANDLE)
            {
                commandBuffer = next;
                // No clear values are given, as the continued pass has to keep the colour and
                // depth drawn so far.
                BeginPassOverExtent(commandBuffer, m_continuedPass.Get(), framebuffer, GetExtent(), {});
                // A new command buffer inherits no bindings, so the record of what is bound is
                // emptied and the next draw binds everything again.
                bound = {};
            }
        }
        module->Draw(commandBuffer, bound);
        ++drawn;
    }
    SetDrawnMeshCount(drawn);
    // The overlay comes after the last entity, in whichever pass is then open, so its depth test
    // sees the complete scene. The camera data is the same that Prepare received in this frame.
    if (GetSceneBlocks().HasCamera())
    {
        m_overlay.Record(commandBuffer, GetSceneBlocks().GetCameraData());
    }
    vkCmdEndRenderPass(commandBuffer);
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization

namespace ZelvarEngine::Rendering::Vulkan
{
std::shared_ptr<VulkanGraphicContext> CreateEditorContext(const ContextDevice& device,
                                                          std::shared_ptr<Platform::GraphicWindow> window)
{
    auto context = std::make_shared<Rasterization::VulkanEditorGraphicContext>(device, std::move(window));
    // The steps build on each other and the chain stops at the first failure. The render pass step
    // also makes the framebuffers, so it has to follow the swapchain and the depth image. On
    // failure the half-built context is released and null is returned.
    const bool ready = context->CreateSurface() && context->CreateSwapchain(context->GetImageUsage()) &&
                       context->CreateDepthResources() && context->CreateRenderPass() &&
                       context->CreateCommandResources() && context->CreateSyncObjects();
    return ready ? context : nullptr;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
