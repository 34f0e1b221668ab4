/*
 * Draws a scene in three recorded stages: the splines' compute passes, the reflection images, and
 * one forward pass into the swapchain image. Prepare builds all scene-dependent state in
 * dependency order, from mesh uploads through material wrappers and a descriptor pool sized for
 * them to the draw modules, and marks the scene prepared only at its end. Render waits for the
 * last frame, prepares again when the scene is outdated, refreshes the per-frame data and passes
 * RecordFrame to RunFrame. A tracked entity's index ties the parts together, since it selects the
 * transform slot its module draws with. Window-sized targets are kept apart from the scene state,
 * so Resize rebuilds them without preparing the scene again.
 */
#include "Hybrid/VulkanHybridContext.h"

#include "Core/ContextKinds.h"
#include "Core/Resources/DebugName.h"
#include "Core/Scene/MaterialDescriptorPool.h"
#include "Core/Scene/SceneMeshes.h"
#include "Hybrid/BuiltInPrograms.h"
#include "Rasterization/DrawOrder.h"
#include "Rasterization/ForwardRenderPass.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <algorithm>
#include <cstring>

namespace ZelvarEngine::Rendering::Vulkan::Hybrid
{
namespace
{
void LogNotDrawn(const GameEntity& entity, const std::string& reason)
{
    Logger::LogWarning("Hybrid renderer: entity \"" + entity.name + "\" is not drawn: " + reason);
}
}  // namespace

VulkanHybridContext::VulkanHybridContext(const ContextDevice& device,
                                         std::shared_ptr<Platform::GraphicWindow> window)
    : VulkanGraphicContext(device, std::move(window)),
      m_materials(device.device),
      m_overlay(device.device, m_pipelineCache)
{
    // Kept as a member because the first swapchain and each recreated one must be made with the
    // same usage.
    m_imageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
    // Entry 1 belongs to the depth attachment, and 1.0 is the far end of the depth range. Entry 0,
    // the background colour, is filled in by Render from the scene.
    m_clearValues[1].depthStencil = {1.0f, 0};
}

VulkanHybridContext::~VulkanHybridContext()
{
    // The members are destroyed after this body runs, so the GPU must have finished with them by
    // then.
    WaitIdle();
}

bool VulkanHybridContext::CreateHybridTargets()
{
    if (!CreateSurface() || !CreateSwapchain(m_imageUsage))
    {
        return false;
    }
    // Made once, from the surface's format. Resize keeps this pass, and the pipelines of the
    // modules are created against it.
    m_renderPass =
        Rasterization::CreateForwardRenderPass(GetContextDevice().device, GetSurfaceFormat().format);
    SetDebugName(*GetContextDevice().functions, m_renderPass.Get(), "main pass");
    return m_renderPass && CreateDepthAndFramebuffers() && CreateCommandResources() && CreateSyncObjects();
}

// True does not mean there are targets: a window with a zero side also gives true, with no depth
// image and no framebuffers. Callers that need the depth view have to check m_depth as well.
bool VulkanHybridContext::CreateDepthAndFramebuffers()
{
    // The framebuffers refer to the depth image's view, so they go before it.
    m_framebuffers.clear();
    m_depth.Reset();
    const VkExtent2D extent = GetExtent();
    // A window without a size has nothing to draw into yet.
    if (extent.width == 0 || extent.height == 0)
    {
        return true;
    }
    m_depth = Rasterization::CreateDepthAttachment(*GetContextDevice().bufferFactory, extent);
    if (!m_depth)
    {
        return false;
    }
    m_framebuffers =
        Rasterization::CreateFramebuffers(GetContextDevice().device, m_renderPass.Get(),
                                          m_swapchain.GetImageViews(), m_depth.GetView(), extent);
    const DeviceFunctions& functions = *GetContextDevice().functions;
    // The G-buffer pass writes the depth first; the main pass tests against it.
    SetDebugName(functions, m_depth, "G-buffer depth");
    SetDebugNames(functions, m_framebuffers, "main pass framebuffer");
    // Here an empty list is a failure, unlike the early return for a window without a size.
    return !m_framebuffers.empty();
}

void VulkanHybridContext::Resize(uint32_t /*width*/, uint32_t /*height*/)
{
    WaitIdle();
    // The framebuffers also refer to the swapchain's image views, so they have to be gone before
    // the swapchain is replaced.
    m_framebuffers.clear();
    m_depth.Reset();
    RecreateSwapchain(m_imageUsage);
    // The second test catches the zero-sized window, for which the call succeeds without a depth
    // image. The reflection targets then keep their old size until a later resize.
    if (!CreateDepthAndFramebuffers() || !m_depth)
    {
        return;
    }
    if (m_reflection && m_reflection->Resize(GetExtent(), m_depth.GetView()))
    {
        // The resized pass has new image views, and the materials' descriptors would otherwise
        // still point at the old ones.
        m_reflection->BindImages(m_materials);
    }
    if (m_missOnly)
    {
        m_missOnly->Resize(GetExtent(), m_materials);
    }
}

void VulkanHybridContext::SetOverlayLines(OverlayLines lines)
{
    m_overlay.SetLines(std::move(lines));
}

bool VulkanHybridContext::PrepareScene(const std::shared_ptr<Scene>& scene)
{
    // A view that lent the scene its own camera for this call keeps drawing through that camera
    // when the scene is prepared again.
    m_camera = scene ? scene->camera : nullptr;
    return Prepare(scene);
}

bool VulkanHybridContext::Prepare(const std::shared_ptr<Scene>& scene)
{
    WaitIdle();
    // Stays false through each early return below, so after a failed preparation Render gives
    // VK_NOT_READY instead of drawing half-built state.
    m_prepared = false;
    // Modules and materials go before the descriptor pool, because resetting the pool frees the
    // sets they were given from it.
    m_meshModules.clear();
    m_splineModules.clear();
    m_reflectiveEntities.clear();
    m_reflectionModules.clear();
    m_reflection.reset();
    m_missOnly.reset();
    m_materials.Clear();
    m_descriptorPool.Reset();
    m_scene = scene;
    if (!m_scene || !GetAssetManager() || !GetShaderRegistery())
    {
        return false;
    }
    UploadSceneMeshes(*GetAssetManager(), m_scene->entities);
    // Captured after the upload, so that the copies just made are the state later frames compare
    // against.
    m_preparedAssets.Capture(*m_scene, *GetAssetManager());
    if (!SetCamera(m_camera) || !CreateLightBuffer(m_scene->directionalLights, m_scene->pointLights))
    {
        return false;
    }
    // Fixes each entity's index, and with it the transform slot that the modules turn into a
    // dynamic offset.
    m_trackedEntities.Reset(m_scene->entities);
    if (!m_transforms.Resize(*GetContextDevice().bufferFactory, m_trackedEntities.Count()))
    {
        return false;
    }
    const bool hasSplines = std::ranges::any_of(
        m_scene->entities, [](const std::shared_ptr<GameEntity>& entity)
        { return entity && std::dynamic_pointer_cast<SplineRenderer>(entity->renderer); });
    // Looked up only when a spline exists, so scenes without one are not warned about a missing
    // program. A null program lets preparation go on and leaves only the splines out.
    m_curveProgram = hasSplines ? FindBuiltInProgram<Compute::SPIRVComputeProgram>(
                                      *GetShaderRegistery(), VulkanShaderRegistery::kBezierCurveProgramName,
                                      "no spline is drawn")
                                : nullptr;
    // Has to come before the pool is created, as the pool is sized from the materials collected
    // here.
    CollectMaterials();
    if (!CreateDescriptorPool())
    {
        return false;
    }
    CreateModules();
    if (!m_reflectiveEntities.empty() && !CreateReflectionPass())
    {
        return false;
    }
    if (!m_reflection)
    {
        ProvideReflectionsOrDropReaders();
    }
    // Runs once the new modules hold their pipelines, so that those shared with the previous
    // preparation are still in use and not dropped.
    m_pipelineCache.DropUnused();
    m_prepared = true;
    return true;
}

// Logs why a renderer gets no material wrapper. CreateModules can then skip such entities without
// a message of its own.
void VulkanHybridContext::CollectMaterials()
{
    for (const TrackedEntity& tracked : m_trackedEntities.Get())
    {
        const std::shared_ptr<Renderer>& renderer = tracked.entity ? tracked.entity->renderer : nullptr;
        if (!renderer)
        {
            continue;
        }
        if (!renderer->material)
        {
            LogNotDrawn(*tracked.entity, "its renderer has no material");
        }
        else if (!m_materials.Add(renderer->material, GetAssetManager()->GetFallbackTexture()))
        {
            LogNotDrawn(*tracked.entity, "its material has no rasterization program");
        }
    }
}

// Counts every set the scene needs before making the pool. With materials needing 6 sets and two
// splines, the pool is made for 8.
bool VulkanHybridContext::CreateDescriptorPool()
{
    DescriptorPoolSizes sizes;
    uint32_t sets = m_materials.AddPoolSizes(sizes);
    // Each spline's curve pass has one set of its own.
    for (const TrackedEntity& tracked : m_trackedEntities.Get())
    {
        if (m_curveProgram && tracked.entity &&
            std::dynamic_pointer_cast<SplineRenderer>(tracked.entity->renderer))
        {
            sizes.AddProgram(m_curveProgram->GetLayout());
            ++sets;
        }
    }
    // Vulkan does not allow a pool for zero sets, and a scene with nothing to bind is still valid,
    // so the pool is left null.
    if (sets == 0)
    {
        return true;
    }
    m_descriptorPool = Vulkan::CreateDescriptorPool(GetContextDevice().device, sizes, sets);
    if (!m_descriptorPool)
    {
        Logger::LogError("Hybrid renderer: could not create the scene's descriptor pool");
        return false;
    }
    // The splines' compute sets are not allocated here. Each spline module takes its own from the
    // same pool in Create.
    const size_t dropped = m_materials.AllocateAndBind(m_descriptorPool.Get(), m_transforms.Get(),
                                                       m_transforms.GetStride(), GetSceneBlocks());
    if (dropped > 0)
    {
        Logger::LogError("Hybrid renderer: " + std::to_string(dropped) +
                         " material(s) got no descriptor sets; their entities are not drawn");
    }
    return true;
}

void VulkanHybridContext::CreateModules()
{
    for (const TrackedEntity& tracked : m_trackedEntities.Get())
    {
        const std::shared_ptr<Renderer>& renderer = tracked.entity ? tracked.entity->renderer : nullptr;
        // Find gives nothing for a material without a wrapper, which covers the entities
        // CollectMaterials has already reported.
        if (!renderer || !m_materials.Find(renderer->material.get()))
        {
            continue;
        }
        if (auto meshRenderer = std::dynamic_pointer_cast<MeshRenderer>(renderer))
        {
            AddMeshModule(tracked, meshRenderer->mesh, m_meshModules);
        }
        else if (auto spline = std::dynamic_pointer_cast<SplineRenderer>(renderer))
        {
            AddSplineModule(tracked, std::move(spline));
        }
        else if (auto reflective = std::dynamic_pointer_cast<GBufferRTReflectionRenderer>(renderer))
        {
            // AddMeshModule returns nothing, so growth of the list is the sign that the module was
            // made. Only then does the entity join the reflective ones, which keeps the G-buffer
            // and trace to entities the main pass also draws.
            const size_t drawn = m_reflectionModules.size();
            AddMeshModule(tracked, reflective->mesh, m_reflectionModules);
            if (m_reflectionModules.size() > drawn)
            {
                m_reflectiveEntities.push_back(tracked);
            }
        }
    }
    Rasterization::SortForDrawing(m_meshModules);
    Rasterization::SortForDrawing(m_reflectionModules);
}

// False stops the whole preparation. A pass that is merely unavailable gives true, and the scene
// is drawn without its reflective entities.
bool VulkanHybridContext::CreateReflectionPass()
{
    m_reflection = std::make_unique<ReflectionPass>(GetContextDevice(), m_pipelineCache);
    switch (m_reflection->Create(*m_scene, m_reflectiveEntities, GetSceneBlocks(), m_transforms, GetExtent(),
                                 m_depth.GetView()))
    {
        case ReflectionPass::Setup::Ready:
            m_reflection->BindImages(m_materials);
            return true;
        case ReflectionPass::Setup::Unavailable:
            // Their materials would read images nothing writes.
            for (const TrackedEntity& tracked : m_reflectiveEntities)
            {
                LogNotDrawn(*tracked.entity, "its reflections cannot be traced");
            }
            // m_reflectiveEntities is left filled on purpose of the next step:
            // ProvideReflectionsOrDropReaders sees it is not empty and drops the materials reading
            // reflections instead of giving them misses.
            m_reflectionModules.clear();
            m_reflection.reset();
            return true;
        case ReflectionPass::Setup::Failed:
            break;
    }
    m_reflection.reset();
    return false;
}

void VulkanHybridContext::ProvideReflectionsOrDropReaders()
{
    // Reflective entities whose trace cannot be made would show misses that are not what they see.
    if (m_reflectiveEntities.empty())
    {
        auto missOnly = std::make_unique<MissOnlyReflections>(*GetContextDevice().bufferFactory, m_materials,
                                                              m_scene->color);
        // No material reads the reflections, so neither images nor dropped modules are called for.
        if (!missOnly->IsNeeded())
        {
            return;
        }
        // If the images cannot be made, control falls through to dropping the readers below.
        if (missOnly->Resize(GetExtent(), m_materials))
        {
            m_missOnly = std::move(missOnly);
            return;
        }
    }
    DropModulesReadingReflections();
}

void VulkanHybridContext::DropModulesReadingReflections()
{
    // Without a reflection pass nothing writes those images: sampling them reads unwritten
    // descriptors.
    for (const TrackedEntity& tracked : m_trackedEntities.Get())
    {
        const auto renderer =
            tracked.entity ? std::dynamic_pointer_cast<MeshRenderer>(tracked.entity->renderer) : nullptr;
        const auto wrapper = renderer ? m_materials.Find(renderer->material.get()) : nullptr;
        if (!wrapper || !ReflectionPass::ReadsPassImages(*wrapper))
        {
            continue;
        }
        LogNotDrawn(*tracked.entity, "its material reads the traced reflections and none are traced");
        // Entities sharing a material share its wrapper, so the first of them removes the modules
        // of all. The later ones find nothing left to erase but are still logged by name.
        std::erase_if(m_meshModules,
                      [&](const auto& module) { return module->GetMaterial() == wrapper.get(); });
    }
}

// Appends to `modules` only on full success. On failure the reason is logged and the list is
// unchanged, which CreateModules relies on.
void VulkanHybridContext::AddMeshModule(const TrackedEntity& tracked, std::shared_ptr<Mesh> mesh,
                                        RasterModules& modules)
{
    if (!mesh)
    {
        LogNotDrawn(*tracked.entity, "its renderer has no mesh");
        return;
    }
    auto module = std::make_shared<Rasterization::VulkanRasterizationPipelineModule>(
        GetContextDevice().device, m_pipelineCache);
    if (!module->Create(std::move(mesh), m_materials.Find(tracked.entity->renderer->material.get()),
                        m_renderPass.Get()))
    {
        LogNotDrawn(*tracked.entity, "its mesh has no GPU copy or its pipeline could not be created");
        return;
    }
    // All entities share one transform buffer, and the offset picks the slot: with a stride of 256
    // bytes, index 3 reads from byte 768.
    module->SetDynamicOffset(kObjectTransformBindingName, tracked.index * m_transforms.GetStride());
    module->SetTransform(tracked.entity->transform);
    for (const SceneBlocks::Binding& block : GetSceneBlocks().GetBindings())
    {
        // Each scene block is read from the start of its buffer, whichever entity is drawn.
        module->SetDynamicOffset(block.name, 0);
    }
    modules.push_back(std::move(module));
}

void VulkanHybridContext::AddSplineModule(const TrackedEntity& tracked,
                                          std::shared_ptr<SplineRenderer> renderer)
{
    if (!m_curveProgram)
    {
        LogNotDrawn(*tracked.entity, "the curve program is missing");
        return;
    }
    auto module = std::make_shared<VulkanSplinePipelineModule>(
        GetContextDevice().device, *GetContextDevice().bufferFactory, m_pipelineCache);
    // The module allocates its compute set from the scene's pool, so it must not outlive that
    // pool. Prepare clears the spline modules before resetting it.
    if (!module->Create(renderer, m_materials.Find(renderer->material.get()), m_curveProgram,
                        m_renderPass.Get(), m_descriptorPool.Get()))
    {
        LogNotDrawn(*tracked.entity, "its curve buffer or pipelines could not be created");
        return;
    }
    module->SetDynamicOffset(kObjectTransformBindingName, tracked.index * m_transforms.GetStride());
    for (const SceneBlocks::Binding& block : GetSceneBlocks().GetBindings())
    {
        module->SetDynamicOffset(block.name, 0);
    }
    // The first frame generates the curve.
    renderer->isChanged = true;
    m_splineModules.push_back(std::move(module));
}

// Reads m_scene and the asset manager without checking them, so the caller has to test both first,
// as Render does.
bool VulkanHybridContext::IsSceneOutdated()
{
    return !DrawsEntityList() || m_preparedAssets.AnyReplaced(*m_scene, *GetAssetManager()) ||
           m_materials.AnyStale() || (m_reflection && m_reflection->GetRayTracingModule().IsStale());
}

// Compares by pointer and in order. Swapping two entities counts as a change just as adding one
// does, because the index of a tracked entity is its transform slot.
bool VulkanHybridContext::DrawsEntityList() const
{
    return std::ranges::equal(m_trackedEntities.Get(), m_scene->entities,
                              [](const TrackedEntity& tracked, const std::shared_ptr<GameEntity>& entity)
                              { return tracked.entity == entity; });
}

int VulkanHybridContext::Render()
{
    // The blocks below are rewritten for this frame once the last one has run.
    FinishFrame();
    if (m_scene && GetAssetManager() && IsSceneOutdated())
    {
        // The result is not needed here, as m_prepared carries it to the check below.
        Prepare(m_scene);
    }
    if (!m_prepared)
    {
        return VK_NOT_READY;
    }
    // The lights and the background as they are now, edited or not.
    UpdateLights(m_scene->directionalLights, m_scene->pointLights);
    // The clear colour is an array of four floats, so Color must not be larger than 16 bytes.
    std::memcpy(m_clearValues[0].color.float32, m_scene->color.GetColorArray(), sizeof(Color));
    // Comes before the transform updates, which take the camera's view.
    UpdateCamera();
    m_transforms.Update(m_trackedEntities, GetCameraView());
    if (m_reflection)
    {
        m_reflection->UpdateTransforms(m_trackedEntities, GetCameraView());
    }
    m_materials.UpdateTextures();
    m_overlay.Prepare(*GetContextDevice().bufferFactory, m_renderPass.Get(),
                      GetSceneBlocks().HasCamera() ? &GetSceneBlocks().GetCameraData() : nullptr);
    return RunFrame([this](VkCommandBuffer commandBuffer, uint32_t imageIndex)
                    { RecordFrame(commandBuffer, imageIndex); });
}

// RecordMainPass indexes the framebuffers by swapchain image, so there has to be exactly one for
// each image view. A zero-sized window has none and fails the first test.
bool VulkanHybridContext::HasFrameTargets() const
{
    return !m_framebuffers.empty() && m_framebuffers.size() == m_swapchain.GetImageViews().size() &&
           (!m_reflection || m_reflection->HasTargets()) && (!m_missOnly || m_missOnly->HasTargets());
}

void VulkanHybridContext::RecordFrame(VkCommandBuffer commandBuffer, uint32_t imageIndex)
{
    // The G-buffer and the main pass see through the same camera.
    const std::optional<ViewFrustum> frustum = GetCullingFrustum();
    // A null pointer stands for no culling, and then everything is drawn.
    const ViewFrustum* culling = frustum ? &*frustum : nullptr;
    for (const std::shared_ptr<VulkanSplinePipelineModule>& spline : m_splineModules)
    {
        // Dispatches are not allowed inside a render pass, so the curves are generated before the
        // main pass begins.
        spline->RecordCurveGeneration(commandBuffer);
    }
    if (m_reflection)
    {
        m_reflection->Record(commandBuffer, culling);
    }
    if (m_missOnly)
    {
        m_missOnly->Record(commandBuffer);
    }
    RecordMainPass(commandBuffer, imageIndex, culling);
}

void VulkanHybridContext::RecordMainPass(VkCommandBuffer commandBuffer, uint32_t imageIndex,
                                         const ViewFrustum* culling)
{
    Rasterization::BeginPassOverExtent(commandBuffer, m_renderPass.Get(), m_framebuffers[imageIndex].Get(),
                                       GetExtent(), m_clearValues);
    Rasterization::BoundDrawState bound;
    // `bound` carries what is already bound from one draw to the next, so it has to match the
    // command buffer's real state.
    size_t drawn = Rasterization::DrawInView(commandBuffer, m_meshModules, culling, bound);
    for (const std::shared_ptr<VulkanSplinePipelineModule>& spline : m_splineModules)
    {
        // Splines are drawn without a frustum test and are not part of the drawn mesh count.
        spline->Draw(commandBuffer);
    }
    // The splines bound pipelines and values of their own.
    bound = {};
    drawn += Rasterization::DrawInView(commandBuffer, m_reflectionModules, culling, bound);
    SetDrawnMeshCount(drawn);
    if (GetSceneBlocks().HasCamera())
    {
        m_overlay.Record(commandBuffer, GetSceneBlocks().GetCameraData());
    }
    vkCmdEndRenderPass(commandBuffer);
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Hybrid

namespace ZelvarEngine::Rendering::Vulkan
{
// Construction and target creation are separate steps, so that a failure can be returned as null.
// The half-made context is then destroyed here.
std::shared_ptr<VulkanGraphicContext> CreateHybridContext(const ContextDevice& device,
                                                          std::shared_ptr<Platform::GraphicWindow> window)
{
    auto context = std::make_shared<Hybrid::VulkanHybridContext>(device, std::move(window));
    return context->CreateHybridTargets() ? context : nullptr;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
