/*
 * Runs the reflection work that precedes the main pass: reflective entities are drawn into a
 * G-buffer, rays are traced from it into an output image, and both are handed over for sampling.
 * Create builds the stages in dependency order and must return Ready before the other non-static
 * calls are used. The G-buffer and output views are shared by the tracer and the scene's
 * materials, so whenever those images are remade both sides need binding again. Resize does this
 * for the tracer; the caller does it for the materials through BindImages.
 */
#include "Hybrid/ReflectionPass.h"

#include "Core/Frame/ImageBarrier.h"
#include "Core/VulkanMaterialFactory.h"
#include "Hybrid/BuiltInPrograms.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <algorithm>

namespace ZelvarEngine::Rendering::Vulkan::Hybrid
{
namespace
{
constexpr const char* kMissColorName = "missColor";
constexpr const char* kNoReflections = "no reflections are traced";
}  // namespace

ReflectionPass::ReflectionPass(const ContextDevice& device, PipelineCache& pipelines)
    : m_device(device), m_pipelines(&pipelines)
{
}

// Each step uses what earlier ones made: the trace scene takes the global material and transform
// buffer, and the image binding needs the G-buffer, the tracer and the output. An early return
// leaves `m_hasTargets` false.
ReflectionPass::Setup ReflectionPass::Create(const Scene& scene, const std::vector<TrackedEntity>& reflective,
                                             const SceneBlocks& blocks,
                                             const ObjectTransformBuffer& transforms, VkExtent2D extent,
                                             VkImageView depthView)
{
    const VulkanShaderRegistery& registry = *m_device.shaderRegistry;
    auto gBufferProgram = FindBuiltInProgram<Rasterization::SPIRVRasterizationProgram>(
        registry, VulkanShaderRegistery::kGBufferProgramName, kNoReflections);
    // The check stops at the first missing program, so when both are absent only the G-buffer one
    // is logged.
    if (!gBufferProgram || !CreateGlobalMaterial(scene, registry))
    {
        return Setup::Unavailable;
    }
    m_gBuffer =
        std::make_unique<VulkanGBufferPipelineModule>(m_device.device, *m_device.bufferFactory, *m_pipelines);
    if (!m_gBuffer->Create(reflective, gBufferProgram, extent, depthView, transforms.GetStride()))
    {
        return Setup::Unavailable;
    }
    // The range is one stride, the slice a single draw sees; the dynamic offset set per draw moves
    // that slice. The same stride goes to Create above, so offsets and range agree.
    m_gBuffer->BindBuffer(kObjectTransformBindingName, transforms.Get(), transforms.GetStride());
    m_gBuffer->BindBuffer(SceneBlocks::kCameraBindingName, blocks.GetCameraBuffer().Get(),
                          blocks.GetCameraBlockSize());

    // Sized to the same count as the main buffer, so an entity's index is valid in both although
    // their element spacing differs.
    if (!m_traceTransforms.Resize(*m_device.bufferFactory, transforms.GetCount()))
    {
        Logger::LogError("Hybrid renderer: could not create the trace's transform buffer");
        return Setup::Failed;
    }
    m_rayTracing = std::make_unique<RayTracing::VulkanRayTracingPipelineModule>(m_device);
    // BuildScene takes all the scene's entities, not just the reflective ones, since any of them
    // may appear in a reflection.
    if (!m_rayTracing->BuildScene(scene.entities, m_globalMaterial, blocks.GetCameraBuffer().Get(),
                                  blocks.GetLightBuffer().Get(), m_traceTransforms.Get(), extent))
    {
        return Setup::Failed;
    }
    if (!m_output.Create(*m_device.bufferFactory, m_device.physicalDevice, extent))
    {
        Logger::LogError("Hybrid renderer: could not create the reflection output image");
        return Setup::Unavailable;
    }
    BindTraceImages();
    m_hasTargets = true;
    return Setup::Ready;
}

bool ReflectionPass::CreateGlobalMaterial(const Scene& scene, const VulkanShaderRegistery& registry)
{
    std::shared_ptr<SPIRVShaderProgram> program = FindBuiltInProgram<SPIRVShaderProgram>(
        registry, VulkanShaderRegistery::kGBufferRayTracingProgramName, kNoReflections);
    if (!program)
    {
        return false;
    }
    m_globalMaterial = VulkanMaterialFactory().CreateMaterial(program);
    // Rays that leave the scene see its background.
    m_globalMaterial->SetColor(kMissColorName, scene.color);
    return true;
}

bool ReflectionPass::Resize(VkExtent2D extent, VkImageView depthView)
{
    // The output image is not attempted when the G-buffer fails. The flag then stays false and the
    // tracer keeps its old extent and bindings.
    m_hasTargets = m_gBuffer->CreateTargets(extent, depthView) &&
                   m_output.Create(*m_device.bufferFactory, m_device.physicalDevice, extent);
    if (m_hasTargets)
    {
        // The traced size must follow the images, or rays would cover the wrong number of pixels.
        m_rayTracing->SetTraceExtent(extent);
        BindTraceImages();
    }
    return m_hasTargets;
}

void ReflectionPass::UpdateTransforms(const TrackedEntities& entities, const Matrix4& view)
{
    m_traceTransforms.Update(entities, view);
}

void ReflectionPass::BindTraceImages()
{
    // View `i` belongs to name `i`, so the order of kImageNames must match the order of the
    // G-buffer images.
    for (size_t i = 0; i < VulkanGBufferPipelineModule::kImageNames.size(); ++i)
    {
        m_rayTracing->BindSceneImage(VulkanGBufferPipelineModule::kImageNames[i], m_gBuffer->GetView(i));
    }
    m_rayTracing->BindSceneImage(RayTracing::kOutputImageName, m_output.GetView());
}

// Declaring a single one of the names is enough. Being static, it can be asked before a pass
// exists, for instance to decide whether one is needed.
bool ReflectionPass::ReadsPassImages(const Rasterization::VulkanRasterizationMaterial& material)
{
    const ProgramLayout& layout = material.GetProgram()->GetLayout();
    return layout.FindBinding(RayTracing::kOutputImageName) != nullptr ||
           std::ranges::any_of(VulkanGBufferPipelineModule::kImageNames,
                               [&](const char* name) { return layout.FindBinding(name) != nullptr; });
}

void ReflectionPass::BindImages(const SceneMaterialWrappers& materials) const
{
    for (size_t i = 0; i < VulkanGBufferPipelineModule::kImageNames.size(); ++i)
    {
        materials.BindImage(VulkanGBufferPipelineModule::kImageNames[i], m_gBuffer->GetView(i));
    }
    materials.BindImage(RayTracing::kOutputImageName, m_output.GetView());
}

// The order is fixed: the G-buffer must be written before rays read it, and the top level updated
// before they traverse it. The frustum reaches only the G-buffer draws, so entities outside the
// view can still be seen in reflections.
void ReflectionPass::Record(VkCommandBuffer commandBuffer, const ViewFrustum* frustum)
{
    m_gBuffer->RecordPass(commandBuffer, frustum);
    m_output.RecordBeforeTrace(commandBuffer);
    m_rayTracing->UpdateTopLevel(commandBuffer);
    m_rayTracing->TraceRays(commandBuffer);
    // Makes the rays' writes visible to the main pass and moves the output from GENERAL, the
    // layout for storage writes, to the one its samplers expect.
    RecordImageBarrier(commandBuffer, m_output.Get(), VK_IMAGE_ASPECT_COLOR_BIT,
                       {VK_IMAGE_LAYOUT_GENERAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
                        VK_ACCESS_SHADER_WRITE_BIT, VK_ACCESS_SHADER_READ_BIT,
                        VK_PIPELINE_STAGE_RAY_TRACING_SHADER_BIT_KHR, VK_PIPELINE_STAGE_ALL_GRAPHICS_BIT});
    m_gBuffer->RecordAfterTrace(commandBuffer);
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Hybrid
