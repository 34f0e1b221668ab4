// The pipeline, table, descriptor and material half of VulkanRayTracingPipelineModule.
#include "RayTracing/VulkanRayTracingPipelineModule.h"

#include "Core/Frame/SceneBlocks.h"
#include "Core/Scene/ObjectTransformBuffer.h"
#include "RayTracing/SceneBindingNames.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <algorithm>
#include <string>

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
namespace
{
// A null material, a null program and a program of another kind all come back as null, because
// dynamic_cast passes a null pointer through. The result is borrowed from the material and lives
// only as long as its program does.
const SPIRVRayTracingProgram* RayTracingProgramOf(const std::shared_ptr<Material>& material)
{
    return material ? dynamic_cast<const SPIRVRayTracingProgram*>(material->program.get()) : nullptr;
}

// Why `material` cannot be a scene's global ray-tracing material, or null when it can.
const char* GlobalMaterialProblem(const std::shared_ptr<Material>& material)
{
    if (!material)
    {
        return "the scene has no global ray-tracing material";
    }
    const SPIRVRayTracingProgram* program = RayTracingProgramOf(material);
    if (program == nullptr)
    {
        return "the global ray-tracing material's program is not a ray-tracing library";
    }
    return program->GetRayGenerationEntry() == nullptr
               ? "the global ray-tracing material's library has no ray-generation shader"
               : nullptr;
}

// Gives one entry per traced entity that has a material, in entity order and with repeats kept:
// three entities sharing a material give three entries. The program is not checked here, so
// callers must expect materials without a ray-tracing library.
std::vector<std::shared_ptr<Material>> TracedMaterials(
    const std::vector<std::shared_ptr<GameEntity>>& entities)
{
    std::vector<std::shared_ptr<Material>> materials;
    for (const std::shared_ptr<GameEntity>& entity : entities)
    {
        if (entity && entity->rayTracingComponent && entity->rayTracingComponent->material)
        {
            materials.push_back(entity->rayTracingComponent->material);
        }
    }
    return materials;
}
}  // namespace

bool VulkanRayTracingPipelineModule::BuildScene(const std::vector<std::shared_ptr<GameEntity>>& entities,
                                                const std::shared_ptr<Material>& globalMaterial,
                                                VkBuffer cameraBuffer, VkBuffer lightBuffer,
                                                VkBuffer objectTransformBuffer, VkExtent2D extent)
{
    // Checked before any member changes, so a refused material leaves the previous scene's state
    // as it was.
    if (const char* problem = GlobalMaterialProblem(globalMaterial))
    {
        Logger::LogError(std::string("Ray tracing: the scene cannot be traced: ") + problem);
        return false;
    }
    m_traceExtent = extent;
    m_globalMaterial = globalMaterial;
    // IsStale compares against this pointer. Holding a reference keeps the old program alive, so a
    // new one can never appear at the same address and pass for it.
    m_globalProgram = globalMaterial->program;
    // The order matters and the first failure stops the chain: BindSceneData creates its sets from
    // the layouts CreatePipeline made, and binds the top level and instance meshes that
    // BuildAccelerationStructures filled.
    return CreatePipeline(entities) && BuildAccelerationStructures(entities) &&
           BindSceneData(cameraBuffer, lightBuffer, objectTransformBuffer);
}

bool VulkanRayTracingPipelineModule::CreatePipeline(const std::vector<std::shared_ptr<GameEntity>>& entities)
{
    const std::vector<std::shared_ptr<Material>> materials = TracedMaterials(entities);
    std::vector<const SPIRVRayTracingProgram*> localPrograms;
    for (const std::shared_ptr<Material>& material : materials)
    {
        if (const SPIRVRayTracingProgram* program = RayTracingProgramOf(material))
        {
            localPrograms.push_back(program);
        }
    }
    // Instances and materials each take one element of the runtime-sized arrays, and neither
    // outnumbers the traced entities.
    const auto tracedCount =
        static_cast<uint32_t>(std::ranges::count_if(entities, [](const std::shared_ptr<GameEntity>& entity)
                                                    { return entity && entity->rayTracingComponent; }));
    // The count includes entities that may be left out later, so it is an upper bound. With a
    // limit of 1000, a scene of 1000 passes and one of 1001 is refused before any pipeline is
    // created.
    if (tracedCount > m_descriptorArrayLimit)
    {
        Logger::LogError("Ray tracing: the scene traces " + std::to_string(tracedCount) +
                         " entities, more than this device's descriptor arrays hold (" +
                         std::to_string(m_descriptorArrayLimit) + ")");
        return false;
    }
    // Dereferencing the global program relies on BuildScene having checked it. A successful return
    // with an empty pipeline handle also counts as failure.
    if (!CreatePipelineState(*m_functions, *RayTracingProgramOf(m_globalMaterial), localPrograms,
                             m_pipelineProperties.maxRayRecursionDepth, tracedCount, m_pipelineState) ||
        !m_pipelineState.pipeline)
    {
        Logger::LogError("Ray tracing: could not create the scene's ray-tracing pipeline");
        return false;
    }
    const ShaderBindingTableDevice tableDevice{m_bufferFactory.get(), m_pipelineProperties};
    // Takes the whole material list, not just the local programs, and needs the finished pipeline,
    // from which shader group handles are read.
    if (!BuildShaderBindingTable(tableDevice, *m_globalMaterial, materials, m_pipelineState, m_table))
    {
        Logger::LogError("Ray tracing: could not create the scene's shader binding table");
        return false;
    }
    m_materials.Build(m_pipelineState, m_table,
                      m_assetManager ? m_assetManager->GetFallbackTexture() : nullptr);
    return true;
}

bool VulkanRayTracingPipelineModule::BindSceneData(VkBuffer cameraBuffer, VkBuffer lightBuffer,
                                                   VkBuffer objectTransformBuffer)
{
    if (!m_descriptorSets.Create(m_device, m_pipelineState.layout,
                                 m_pipelineState.layoutObjects.setLayoutHandles))
    {
        return false;
    }
    m_descriptorSets.BindBuffer(SceneBlocks::kCameraBindingName, cameraBuffer);
    m_descriptorSets.BindBuffer(SceneBlocks::kLightBindingName, lightBuffer);
    m_descriptorSets.BindBuffer(kObjectTransformArrayBindingName, objectTransformBuffer);
    // Refits update the top level in place and keep its handle, so binding it once per build is
    // enough.
    m_descriptorSets.BindAccelerationStructure(kTopLevelBindingName, m_topLevel.Get());
    std::vector<VkBuffer> vertexBuffers;
    std::vector<VkBuffer> indexBuffers;
    // Element i of both arrays must belong to instance i, so shared meshes are not merged:
    // instances using meshes A, B, A give the buffers of A, B, A.
    for (const std::shared_ptr<VulkanMeshController>& mesh : m_instanceMeshes)
    {
        vertexBuffers.push_back(mesh->GetVertexBuffer().Get());
        indexBuffers.push_back(mesh->GetIndexBuffer().Get());
    }
    m_descriptorSets.BindBufferArray(kVertexBufferArrayName, vertexBuffers);
    m_descriptorSets.BindBufferArray(kIndexBufferArrayName, indexBuffers);
    m_materials.Write(m_descriptorSets);
    return true;
}

void VulkanRayTracingPipelineModule::BindSceneImage(const std::string& name, VkImageView view)
{
    m_descriptorSets.BindImage(name, view);
}

bool VulkanRayTracingPipelineModule::IsStale() const
{
    // Compares program identity, not content. Before the first BuildScene the global material is
    // null and its half of the test is false.
    return (m_globalMaterial && m_globalMaterial->program != m_globalProgram) || m_materials.IsStale();
}

void VulkanRayTracingPipelineModule::TraceRays(VkCommandBuffer commandBuffer)
{
    if (!m_pipelineState.pipeline)
    {
        return;
    }
    // Done before the sets are bound: without update-after-bind flags, Vulkan invalidates a
    // command buffer whose bound set is changed afterwards.
    m_materials.Write(m_descriptorSets);
    vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_RAY_TRACING_KHR, m_pipelineState.pipeline.Get());
    const std::vector<VkDescriptorSet>& sets = m_descriptorSets.Get();
    // Vulkan requires at least one set in a bind call, so an empty list skips it. Element i is
    // bound as set i.
    if (!sets.empty())
    {
        vkCmdBindDescriptorSets(commandBuffer, VK_PIPELINE_BIND_POINT_RAY_TRACING_KHR,
                                m_pipelineState.layoutObjects.pipelineLayout.Get(), 0,
                                static_cast<uint32_t>(sets.size()), sets.data(), 0, nullptr);
    }
    // A zeroed region means there are no callable shaders; the command still expects a pointer to
    // one.
    const VkStridedDeviceAddressRegionKHR callable{};
    // Launches one ray-generation invocation per pixel of the extent: 1920 x 1080 x 1 gives
    // 2,073,600.
    m_functions->cmdTraceRays(commandBuffer, &m_table.rayGeneration, &m_table.miss, &m_table.hit, &callable,
                              m_traceExtent.width, m_traceExtent.height, 1);
}
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
