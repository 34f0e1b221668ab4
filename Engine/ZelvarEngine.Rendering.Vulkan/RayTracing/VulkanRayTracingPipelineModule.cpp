/*
 * Builds the acceleration structures of a scene and keeps the top one in step with moving
 * entities. Entities are first filtered into a list of instances, then each distinct mesh gets one
 * bottom level, and after the GPU has finished those the top level is built over all instances.
 * `m_instanceEntities`, `m_instanceMeshes` and `m_instances` run in parallel, so index i means the
 * same entity in each. UpdateTopLevel relies on that each frame to compare transforms and refit
 * only after a change. Builds and refits share one scratch buffer.
 */
#include "RayTracing/VulkanRayTracingPipelineModule.h"

#include "Core/Frame/OneTimeCommands.h"
#include "Core/Resources/DebugName.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <algorithm>
#include <cstring>

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
namespace
{
// The array is copied to the GPU as it is, and Vulkan reads instances 64 bytes apart.
static_assert(sizeof(VkAccelerationStructureInstanceKHR) == 64);
// Shared by build and refit because Vulkan requires an update to use the flags of the original
// build. Without the allow-update flag no refit would be permitted.
constexpr VkBuildAccelerationStructureFlagsKHR kTopLevelFlags =
    VK_BUILD_ACCELERATION_STRUCTURE_ALLOW_UPDATE_BIT_KHR |
    VK_BUILD_ACCELERATION_STRUCTURE_PREFER_FAST_TRACE_BIT_KHR;

// An alignment of 0 leaves the size as it is and avoids a division by zero. Otherwise 300 with
// alignment 128 gives 427 / 128 * 128 = 384.
VkDeviceSize AlignUp(VkDeviceSize size, VkDeviceSize alignment)
{
    return alignment == 0 ? size : (size + alignment - 1) / alignment * alignment;
}

// Copies the first 12 floats, the 3x4 row-major matrix Vulkan expects. This needs Matrix4 to store
// its rows one after another with the translation in the fourth column.
VkTransformMatrixKHR FirstThreeRows(const Matrix4& matrix)
{
    VkTransformMatrixKHR transform{};
    std::memcpy(transform.matrix, matrix.Data(), sizeof(transform.matrix));
    return transform;
}

// The shaders bind two storage-buffer arrays (vertices, indices) and one sampled-image array per
// texture slot, each with an element per traced entity, beside a few single descriptors.
uint32_t DescriptorArrayLimit(VkPhysicalDevice physicalDevice)
{
    constexpr uint32_t kStorageBufferArrays = 2;
    constexpr uint32_t kSingleDescriptors = 8;
    VkPhysicalDeviceProperties properties{};
    vkGetPhysicalDeviceProperties(physicalDevice, &properties);
    const VkPhysicalDeviceLimits& limits = properties.limits;
    const uint32_t storageBuffers =
        std::min(limits.maxPerStageDescriptorStorageBuffers, limits.maxDescriptorSetStorageBuffers);
    const uint32_t sampledImages =
        std::min(limits.maxPerStageDescriptorSampledImages, limits.maxDescriptorSetSampledImages);
    // The scarcer resource decides. With 96 storage buffers and 1000 sampled images the result is
    // min((96 - 8) / 2, 1000) = 44. The comparison with the reserved count keeps the unsigned
    // subtraction from wrapping and yields 0 instead.
    return std::min(storageBuffers > kSingleDescriptors
                        ? (storageBuffers - kSingleDescriptors) / kStorageBufferArrays
                        : 0,
                    sampledImages);
}
}  // namespace

// Command resources may fail to be created here; BuildAccelerationStructures checks for that
// before recording.
VulkanRayTracingPipelineModule::VulkanRayTracingPipelineModule(const ContextDevice& device)
    : m_device(device.device),
      m_bufferFactory(device.bufferFactory),
      m_assetManager(device.assetManager),
      m_properties(device.accelerationStructureProperties),
      m_pipelineProperties(device.rayTracingPipelineProperties),
      m_descriptorArrayLimit(DescriptorArrayLimit(device.physicalDevice)),
      m_functions(device.functions),
      m_commands(MakeCommandResources(device.device, device.graphicsQueueFamily))
{
    vkGetDeviceQueue(m_device, device.graphicsQueueFamily, 0, &m_graphicsQueue);
}

bool VulkanRayTracingPipelineModule::BuildAccelerationStructures(
    const std::vector<std::shared_ptr<GameEntity>>& entities)
{
    if (!m_commands)
    {
        Logger::LogError("Ray tracing: no command buffer for the acceleration-structure builds");
        return false;
    }
    // Bottom levels come first because each instance stores the device address of its mesh's
    // structure.
    return BuildBottomLevels(entities) && BuildTopLevel();
}

// Adds the entity to the instance lists, or logs why it cannot be traced and returns false. The
// caller has already checked that the entity has a ray-tracing component. Entities sharing a mesh
// share one entry in `buildInfos` but each get their own instance.
bool VulkanRayTracingPipelineModule::CollectInstance(
    const std::shared_ptr<GameEntity>& entity,
    std::map<std::shared_ptr<VulkanMeshController>, BlasBuildInfo>& buildInfos)
{
    const RayTracingComponent& component = *entity->rayTracingComponent;
    auto controller = component.mesh
                          ? std::dynamic_pointer_cast<VulkanMeshController>(component.mesh->GetGPUHandle())
                          : nullptr;
    // The order matters: each test may rely on the earlier ones having passed, and the first one
    // that fails supplies the logged reason.
    const char* missing = !component.mesh                            ? "no mesh"
                          : !controller || !controller->IsDrawable() ? "no mesh on the GPU"
                          : !component.material                      ? "no material"
                          : !component.material->program             ? "a material without a program"
                                                                     : nullptr;
    // The build info is asked for only the first time a mesh appears. Indexing the map creates the
    // entry being filled, so a failure has to erase it again or the mesh would still be built.
    if (missing == nullptr && !buildInfos.contains(controller) &&
        !controller->GetBlasBuildInfo(*m_functions, buildInfos[controller]))
    {
        buildInfos.erase(controller);
        missing = "a mesh without triangles to trace";
    }
    if (missing != nullptr)
    {
        Logger::LogWarning("Ray tracing: entity \"" + entity->name +
                           "\" is not traced: its ray-tracing component has " + missing);
        return false;
    }
    m_instanceEntities.push_back(entity);
    m_instanceMeshes.push_back(std::move(controller));
    return true;
}

bool VulkanRayTracingPipelineModule::BuildBottomLevels(
    const std::vector<std::shared_ptr<GameEntity>>& entities)
{
    std::map<std::shared_ptr<VulkanMeshController>, BlasBuildInfo> buildInfos;
    for (const std::shared_ptr<GameEntity>& entity : entities)
    {
        if (entity && entity->rayTracingComponent)
        {
            // The result is ignored on purpose: an entity that cannot be traced is left out and
            // the rest of the scene is still built.
            CollectInstance(entity, buildInfos);
        }
    }
    if (buildInfos.empty())
    {
        // Not an error: the top level is then built without instances and creates its own scratch
        // buffer.
        return true;
    }
    const VkDeviceSize alignment = m_properties.minAccelerationStructureScratchOffsetAlignment;
    VkDeviceSize scratchSize = 0;
    for (const auto& [controller, info] : buildInfos)
    {
        // All builds go into one submission with no barriers between them, so each needs its own
        // part of the scratch memory. Sizes 300 and 500 with alignment 128 take 384 + 512 = 896
        // bytes, at offsets 0 and 384.
        scratchSize += AlignUp(info.sizes.buildScratchSize, alignment);
    }
    m_scratch = ScratchBuffer::Create(*m_bufferFactory, scratchSize, m_properties);
    if (!m_scratch)
    {
        Logger::LogError("Ray tracing: could not create the bottom-level scratch buffer");
        return false;
    }
    // Carries a failure out of the recording callback, as the submission's own result says nothing
    // about structures that could not be created.
    bool created = true;
    const VkResult result = SubmitAndWait(
        m_commands.commandBuffer, m_graphicsQueue,
        [&](VkCommandBuffer commands)
        {
            VkDeviceAddress scratchAddress = m_scratch.GetDeviceAddress();
            for (auto& [controller, info] : buildInfos)
            {
                auto blas = std::make_shared<VulkanBLAS>();
                info.buildInfo.scratchData.deviceAddress = scratchAddress;
                // After the first failure the short circuit records no further builds.
                created = created && blas->RecordBuild(*m_bufferFactory, commands, info);
                SetDebugName(*m_functions, blas->Get(),
                             "bottom level of mesh \"" + controller->GetMesh()->GetName() + "\"");
                m_blasByMesh.emplace(controller, std::move(blas));
                // Has to advance by the same rounded size that was summed above, or the parts
                // would overlap or run past the end.
                scratchAddress += AlignUp(info.sizes.buildScratchSize, alignment);
            }
        });
    if (!created || result != VK_SUCCESS)
    {
        Logger::LogError("Ray tracing: building the bottom-level acceleration structures failed");
        return false;
    }
    return true;
}

// Describes either a full build or a refit of the one top level. An update names the structure as
// both source and destination, so it is refitted in place. The result points at the member
// `m_topLevelGeometry`, which must be filled in before the commands that use it.
VkAccelerationStructureBuildGeometryInfoKHR VulkanRayTracingPipelineModule::TopLevelBuildInfo(
    VkBuildAccelerationStructureModeKHR mode) const
{
    const bool update = mode == VK_BUILD_ACCELERATION_STRUCTURE_MODE_UPDATE_KHR;
    return {
        .sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_BUILD_GEOMETRY_INFO_KHR,
        .type = VK_ACCELERATION_STRUCTURE_TYPE_TOP_LEVEL_KHR,
        .flags = kTopLevelFlags,
        .mode = mode,
        .srcAccelerationStructure = update ? m_topLevel.Get() : VK_NULL_HANDLE,
        .dstAccelerationStructure = m_topLevel.Get(),
        .geometryCount = 1,
        .pGeometries = &m_topLevelGeometry,
        .scratchData = {.deviceAddress = m_scratch.GetDeviceAddress()},
    };
}

// Creates the instances, their buffer and the structure, then builds it and waits. Needs the lists
// and bottom levels left by BuildBottomLevels.
bool VulkanRayTracingPipelineModule::BuildTopLevel()
{
    m_instances.clear();
    m_instances.reserve(m_instanceEntities.size());
    for (size_t i = 0; i < m_instanceEntities.size(); ++i)
    {
        const InstanceRecord record =
            m_materials.RecordOf(*m_instanceEntities[i]->rayTracingComponent->material);
        m_instances.push_back({
            .transform = FirstThreeRows(m_instanceEntities[i]->transform->Matrix()),
            .instanceCustomIndex = record.customIndex,
            .mask = record.mask,
            .instanceShaderBindingTableRecordOffset = record.hitRecordOffset,
            .flags = VK_GEOMETRY_INSTANCE_TRIANGLE_FACING_CULL_DISABLE_BIT_KHR,
            .accelerationStructureReference = m_blasByMesh.at(m_instanceMeshes[i])->GetDeviceAddress(),
        });
    }
    // An empty scene still gets an instance buffer to point the geometry at.
    const VkDeviceSize instanceBytes =
        std::max<VkDeviceSize>(1, m_instances.size()) * sizeof(VkAccelerationStructureInstanceKHR);
    // Host-visible, coherent memory lets WriteInstanceTransforms rewrite the instances later
    // without a staging copy or a flush.
    m_instanceBuffer = m_bufferFactory->CreateDeviceAddressBuffer(
        instanceBytes, VK_BUFFER_USAGE_ACCELERATION_STRUCTURE_BUILD_INPUT_READ_ONLY_BIT_KHR,
        VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
    if (!m_instanceBuffer ||
        !m_instanceBuffer.Write(0, m_instances.data(),
                                m_instances.size() * sizeof(VkAccelerationStructureInstanceKHR)))
    {
        Logger::LogError("Ray tracing: could not create the instance buffer");
        return false;
    }
    // Kept as a member because every later refit describes the same geometry. The instances are
    // read as one packed array and not through an array of pointers.
    m_topLevelGeometry = {
        .sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_GEOMETRY_KHR,
        .geometryType = VK_GEOMETRY_TYPE_INSTANCES_KHR,
        .geometry = {.instances = {.sType =
                                       VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_GEOMETRY_INSTANCES_DATA_KHR,
                                   .arrayOfPointers = VK_FALSE,
                                   .data = {.deviceAddress = m_instanceBuffer.GetDeviceAddress()}}},
        .flags = VK_GEOMETRY_OPAQUE_BIT_KHR,
    };
    const auto instanceCount = static_cast<uint32_t>(m_instances.size());
    // The size query ignores structure handles and scratch addresses, so it can run before the top
    // level exists.
    VkAccelerationStructureBuildGeometryInfoKHR sizeQuery =
        TopLevelBuildInfo(VK_BUILD_ACCELERATION_STRUCTURE_MODE_BUILD_KHR);
    VkAccelerationStructureBuildSizesInfoKHR sizes{
        .sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_BUILD_SIZES_INFO_KHR};
    m_functions->getAccelerationStructureBuildSizes(m_device, VK_ACCELERATION_STRUCTURE_BUILD_TYPE_DEVICE_KHR,
                                                    &sizeQuery, &instanceCount, &sizes);
    // The refits reuse the same scratch memory as the build.
    const VkDeviceSize scratchSize = std::max(sizes.buildScratchSize, sizes.updateScratchSize);
    // The bottom-level scratch buffer is reused if it is large enough. Replacing it is possible
    // because those builds were waited for.
    if (m_scratch.GetSize() < scratchSize)
    {
        m_scratch = ScratchBuffer::Create(*m_bufferFactory, scratchSize, m_properties);
    }
    m_topLevel = AccelerationStructure::Create(*m_bufferFactory, VK_ACCELERATION_STRUCTURE_TYPE_TOP_LEVEL_KHR,
                                               sizes.accelerationStructureSize);
    if (!m_scratch || !m_topLevel)
    {
        Logger::LogError("Ray tracing: could not create the top-level acceleration structure");
        return false;
    }
    SetDebugName(*m_functions, m_topLevel.Get(), "top-level acceleration structure");
    SetDebugName(*m_functions, m_instanceBuffer, "top-level instances");
    const VkResult result = SubmitAndWait(
        m_commands.commandBuffer, m_graphicsQueue,
        [&](VkCommandBuffer commands)
        {
            // Described afresh, since the structure, and perhaps the scratch buffer, were created
            // after the size query.
            const VkAccelerationStructureBuildGeometryInfoKHR build =
                TopLevelBuildInfo(VK_BUILD_ACCELERATION_STRUCTURE_MODE_BUILD_KHR);
            const VkAccelerationStructureBuildRangeInfoKHR range{.primitiveCount = instanceCount};
            const VkAccelerationStructureBuildRangeInfoKHR* ranges = &range;
            m_functions->cmdBuildAccelerationStructures(commands, 1, &build, &ranges);
        });
    if (result != VK_SUCCESS)
    {
        Logger::LogError("Ray tracing: building the top-level acceleration structure failed");
        return false;
    }
    return true;
}

// Compares each entity's current matrix with the copy last sent and returns whether any differed.
// Only transforms are refreshed; custom index, mask and record offset keep their values from the
// build.
bool VulkanRayTracingPipelineModule::WriteInstanceTransforms()
{
    bool moved = false;
    for (size_t i = 0; i < m_instances.size(); ++i)
    {
        const VkTransformMatrixKHR transform = FirstThreeRows(m_instanceEntities[i]->transform->Matrix());
        if (std::memcmp(&transform, &m_instances[i].transform, sizeof transform) != 0)
        {
            m_instances[i].transform = transform;
            moved = true;
        }
    }
    if (moved)
    {
        // One changed entity rewrites the whole array. The previous frame's refit reads this
        // memory, so it has to be finished first; the context's Render calls FinishFrame before it
        // records.
        m_instanceBuffer.Write(0, m_instances.data(),
                               m_instances.size() * sizeof(VkAccelerationStructureInstanceKHR));
    }
    return moved;
}

// Records the refit into the frame's command buffer, ahead of the trace. Does nothing if there is
// no top level or nothing moved.
void VulkanRayTracingPipelineModule::UpdateTopLevel(VkCommandBuffer commandBuffer)
{
    // The top level still holds the instances where they are.
    if (!m_topLevel || !WriteInstanceTransforms())
    {
        return;
    }
    const VkAccelerationStructureBuildGeometryInfoKHR update =
        TopLevelBuildInfo(VK_BUILD_ACCELERATION_STRUCTURE_MODE_UPDATE_KHR);
    // An update must cover as many instances as the original build did, which holds because
    // `m_instances` changes size only in BuildTopLevel.
    const VkAccelerationStructureBuildRangeInfoKHR range{.primitiveCount =
                                                             static_cast<uint32_t>(m_instances.size())};
    const VkAccelerationStructureBuildRangeInfoKHR* ranges = &range;
    m_functions->cmdBuildAccelerationStructures(commandBuffer, 1, &update, &ranges);
    // Without this barrier the ray-tracing shaders could read the structure while the refit is
    // still writing it.
    const VkMemoryBarrier barrier{
        .sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER,
        .srcAccessMask = VK_ACCESS_ACCELERATION_STRUCTURE_WRITE_BIT_KHR,
        .dstAccessMask = VK_ACCESS_ACCELERATION_STRUCTURE_READ_BIT_KHR,
    };
    vkCmdPipelineBarrier(commandBuffer, VK_PIPELINE_STAGE_ACCELERATION_STRUCTURE_BUILD_BIT_KHR,
                         VK_PIPELINE_STAGE_RAY_TRACING_SHADER_BIT_KHR, 0, 1, &barrier, 0, nullptr, 0,
                         nullptr);
}
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
