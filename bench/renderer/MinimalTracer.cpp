/*
 * Builds a ray tracing scene once, then records traces of it into command buffers supplied by the
 * caller. Meshes and instances become acceleration structures, whose top level goes with the
 * output images into one descriptor set. A three-group pipeline is created over that set's layout,
 * and its group handles are copied into a shader binding table. Recording reuses the pipeline, the
 * set and the table regions, and adds the camera as push constants. The constructor submits the
 * structure build and waits for it, so later changes to the instances or their transforms do not
 * reach the traced scene.
 */
#include "MinimalTracer.h"

// SPIR-V of the shared miss and closest-hit shaders, compiled by the build.
#include "minimal_trace_rchit.h"
#include "minimal_trace_rmiss.h"

#include <array>
#include <cstring>
#include <map>
#include <stdexcept>

namespace RendererBenchmarks
{
using namespace ZelvarEngine::Rendering::Vulkan;

namespace
{
// Usage of the vertex, index and instance buffers that a build reads. A device build takes its
// inputs as device addresses, and CreateHostBuffer looks up an address just for buffers with the
// address flag.
constexpr VkBufferUsageFlags kBuildInput =
    VK_BUFFER_USAGE_ACCELERATION_STRUCTURE_BUILD_INPUT_READ_ONLY_BIT_KHR |
    VK_BUFFER_USAGE_SHADER_DEVICE_ADDRESS_BIT;

// Rounds up by integer division, so the alignment may be any non-zero number, not just a power of
// two. RoundUp(32, 64) gives 95 / 64 * 64 = 64, and a size that is already a multiple stays put:
// RoundUp(64, 64) gives 127 / 64 * 64 = 64.
VkDeviceSize RoundUp(VkDeviceSize size, VkDeviceSize alignment)
{
    return (size + alignment - 1) / alignment * alignment;
}

// Looks an extension entry point up for this device and casts it to the pointer type the caller
// names. The cast checks nothing, so the type argument has to belong to the same function as the
// string.
template <typename Function>
Function DeviceFunction(VkDevice device, const char* name)
{
    const auto function = reinterpret_cast<Function>(vkGetDeviceProcAddr(device, name));
    // Null means the device does not provide the function, for example because its extension was
    // not enabled. Throwing here names the function, where a null pointer would crash later at its
    // first call.
    if (function == nullptr)
    {
        throw std::runtime_error(std::string("minimal tracer: no ") + name);
    }
    return function;
}

}  // namespace

// The descriptor set keeps referring to the image views, which are not owned here, so they must
// stay alive as long as traces are recorded and run. The instance list is read during construction
// and not kept.
MinimalTracer::MinimalTracer(const MinimalDevice& device, const std::vector<MinimalDraw>& instances,
                             const MinimalStageCode& rayGeneration, const std::vector<VkImageView>& images)
    : m_device(device)
{
    // The build is submitted to queue 0 of the family, and the destructor waits on that same
    // queue. Traces submitted to a different queue would not be covered by that wait.
    vkGetDeviceQueue(m_device.device, m_device.queueFamily, 0, &m_queue);
    // The order of these four steps is fixed. The builds need the loaded functions and the scratch
    // alignment, the descriptor set needs the finished top-level handle, and the binding table
    // needs the pipeline to ask for its group handles.
    LoadFunctions();
    BuildStructures(instances);
    CreatePipeline(rayGeneration, images);
    CreateShaderBindingTable();
}

MinimalTracer::~MinimalTracer()
{
    // Submitted traces may still read the structures, the table and the descriptor set, so the
    // queue must be idle before anything is released.
    vkQueueWaitIdle(m_queue);
    // Structure handles are raw and need an explicit destroy call. Their storage buffers are
    // members, which are released after this body has run, so a handle goes before the memory it
    // lives in.
    m_destroyStructure(m_device.device, m_topLevel.handle, nullptr);
    for (const Structure& bottomLevel : m_bottomLevels)
    {
        m_destroyStructure(m_device.device, bottomLevel.handle, nullptr);
    }
}

// Fills the device limits and function pointers that the later steps read. It must run before any
// structure is built.
void MinimalTracer::LoadFunctions()
{
    m_pipelineProperties.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_RAY_TRACING_PIPELINE_PROPERTIES_KHR;
    m_structureProperties.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ACCELERATION_STRUCTURE_PROPERTIES_KHR;
    // One query fills both structs because they are chained: the general properties point to the
    // pipeline properties, which point to the structure properties. Each sType must be set
    // beforehand so that the driver recognises the struct.
    m_pipelineProperties.pNext = &m_structureProperties;
    VkPhysicalDeviceProperties2 properties{.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2,
                                           .pNext = &m_pipelineProperties};
    vkGetPhysicalDeviceProperties2(m_device.physicalDevice, &properties);
    // The chain is needed for the query alone, so the link between the two members is cut again.
    m_pipelineProperties.pNext = nullptr;

    const VkDevice device = m_device.device;
    m_getBuildSizes = DeviceFunction<PFN_vkGetAccelerationStructureBuildSizesKHR>(
        device, "vkGetAccelerationStructureBuildSizesKHR");
    m_createStructure =
        DeviceFunction<PFN_vkCreateAccelerationStructureKHR>(device, "vkCreateAccelerationStructureKHR");
    m_destroyStructure =
        DeviceFunction<PFN_vkDestroyAccelerationStructureKHR>(device, "vkDestroyAccelerationStructureKHR");
    m_getStructureAddress = DeviceFunction<PFN_vkGetAccelerationStructureDeviceAddressKHR>(
        device, "vkGetAccelerationStructureDeviceAddressKHR");
    m_cmdBuild = DeviceFunction<PFN_vkCmdBuildAccelerationStructuresKHR>(
        device, "vkCmdBuildAccelerationStructuresKHR");
    m_createPipelines =
        DeviceFunction<PFN_vkCreateRayTracingPipelinesKHR>(device, "vkCreateRayTracingPipelinesKHR");
    m_getGroupHandles = DeviceFunction<PFN_vkGetRayTracingShaderGroupHandlesKHR>(
        device, "vkGetRayTracingShaderGroupHandlesKHR");
    m_cmdTraceRays = DeviceFunction<PFN_vkCmdTraceRaysKHR>(device, "vkCmdTraceRaysKHR");
}

// Sizes and creates a structure, then records its build without submitting it. The returned handle
// and address exist at once, but the contents do not until the command buffer has run. For a
// bottom level a primitive is a triangle, for a top level it is an instance.
MinimalTracer::Structure MinimalTracer::RecordBuild(VkCommandBuffer commandBuffer,
                                                    VkAccelerationStructureTypeKHR type,
                                                    const VkAccelerationStructureGeometryKHR& geometry,
                                                    uint32_t primitiveCount,
                                                    std::vector<MinimalBuffer>& scratch)
{
    // Destination and scratch address are still unset because the size query does not read them.
    // They are filled in below, once the sizes have allowed both to be allocated.
    VkAccelerationStructureBuildGeometryInfoKHR build{
        .sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_BUILD_GEOMETRY_INFO_KHR,
        .type = type,
        .flags = VK_BUILD_ACCELERATION_STRUCTURE_PREFER_FAST_TRACE_BIT_KHR,
        .mode = VK_BUILD_ACCELERATION_STRUCTURE_MODE_BUILD_KHR,
        .geometryCount = 1,
        .pGeometries = &geometry,
    };
    VkAccelerationStructureBuildSizesInfoKHR sizes{
        .sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_BUILD_SIZES_INFO_KHR};
    m_getBuildSizes(m_device.device, VK_ACCELERATION_STRUCTURE_BUILD_TYPE_DEVICE_KHR, &build, &primitiveCount,
                    &sizes);

    Structure structure;
    structure.storage = CreateHostBuffer(
        m_device, sizes.accelerationStructureSize,
        VK_BUFFER_USAGE_ACCELERATION_STRUCTURE_STORAGE_BIT_KHR | VK_BUFFER_USAGE_SHADER_DEVICE_ADDRESS_BIT);
    const VkAccelerationStructureCreateInfoKHR info{
        .sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_CREATE_INFO_KHR,
        .buffer = structure.storage.buffer.Get(),
        .size = sizes.accelerationStructureSize,
        .type = type,
    };
    // The structure is created inside the storage buffer, which therefore has to live as long as
    // the handle. Keeping both in one Structure ties them together.
    Check(m_createStructure(m_device.device, &info, nullptr, &structure.handle), "acceleration structure");
    const VkAccelerationStructureDeviceAddressInfoKHR addressInfo{
        .sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_DEVICE_ADDRESS_INFO_KHR,
        .accelerationStructure = structure.handle,
    };
    structure.address = m_getStructureAddress(m_device.device, &addressInfo);

    // The scratch address must be a multiple of this limit, but a buffer's own address need not
    // be. One extra alignment of space covers the shift: with 1000 bytes of scratch, alignment 128
    // and a buffer at 0x1040, the build starts at 0x1080, 64 bytes in, and ends at byte 1064 of
    // 1128.
    const VkDeviceSize alignment = m_structureProperties.minAccelerationStructureScratchOffsetAlignment;
    scratch.push_back(
        CreateHostBuffer(m_device, sizes.buildScratchSize + alignment,
                         VK_BUFFER_USAGE_STORAGE_BUFFER_BIT | VK_BUFFER_USAGE_SHADER_DEVICE_ADDRESS_BIT));
    build.dstAccelerationStructure = structure.handle;
    build.scratchData.deviceAddress = RoundUp(scratch.back().address, alignment);
    // The offsets stay zero because the geometry's addresses already point at the first element.
    const VkAccelerationStructureBuildRangeInfoKHR range{.primitiveCount = primitiveCount};
    const VkAccelerationStructureBuildRangeInfoKHR* ranges = &range;
    // The command takes an array of range pointers, one per build, hence the pointer to a pointer.
    // The local structs are read while recording and may go out of scope afterwards.
    m_cmdBuild(commandBuffer, 1, &build, &ranges);
    return structure;
}

// Records every build into one command buffer, submits it once and waits. The pool and the scratch
// buffers are local, so that wait must come before the function returns.
void MinimalTracer::BuildStructures(const std::vector<MinimalDraw>& instances)
{
    const VkCommandPoolCreateInfo poolInfo{
        .sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO,
        .queueFamilyIndex = m_device.queueFamily,
    };
    const auto pool =
        Created<OwnedCommandPool>(vkCreateCommandPool, m_device.device, poolInfo, "command pool");
    const VkCommandBufferAllocateInfo bufferInfo{
        .sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO,
        .commandPool = pool.Get(),
        .level = VK_COMMAND_BUFFER_LEVEL_PRIMARY,
        .commandBufferCount = 1,
    };
    VkCommandBuffer commandBuffer = VK_NULL_HANDLE;
    Check(vkAllocateCommandBuffers(m_device.device, &bufferInfo, &commandBuffer), "command buffer");
    const VkCommandBufferBeginInfo begin{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO,
                                         .flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT};
    vkBeginCommandBuffer(commandBuffer, &begin);
    // Each build gets a scratch buffer of its own, so the bottom-level builds share no scratch
    // memory and need no barriers between them.
    std::vector<MinimalBuffer> scratch;

    // One bottom level per distinct mesh.
    std::map<const ZelvarEngine::Mesh*, VkDeviceAddress> bottomLevelOf;
    for (const MinimalDraw& instance : instances)
    {
        const ZelvarEngine::Mesh& mesh = *instance.mesh;
        // Meshes are told apart by address, not by content. Instances using meshes A, B, A lead to
        // two bottom levels, and the third instance reuses the first one's address.
        if (bottomLevelOf.contains(&mesh))
        {
            continue;
        }
        MinimalBuffer& vertices = m_geometry.emplace_back(
            CreateHostBuffer(m_device, mesh.GetVertexCount() * sizeof(ZelvarEngine::Vertex), kBuildInput));
        mesh.CopyVertexData(static_cast<ZelvarEngine::Vertex*>(vertices.mapped));
        MinimalBuffer& indices = m_geometry.emplace_back(
            CreateHostBuffer(m_device, mesh.GetIndexCount() * sizeof(uint32_t), kBuildInput));
        mesh.CopyIndexData(static_cast<uint32_t*>(indices.mapped));
        // Positions are read as three floats at the start of a vertex, and the stride skips the
        // rest. maxVertex is the highest index, not a count, so 24 vertices give 23. The opaque
        // flag lets hits be accepted without an any-hit shader, and the pipeline has none.
        const VkAccelerationStructureGeometryKHR geometry{
            .sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_GEOMETRY_KHR,
            .geometryType = VK_GEOMETRY_TYPE_TRIANGLES_KHR,
            .geometry = {.triangles =
                             {
                                 .sType =
                                     VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_GEOMETRY_TRIANGLES_DATA_KHR,
                                 .vertexFormat = VK_FORMAT_R32G32B32_SFLOAT,
                                 .vertexData = {.deviceAddress = vertices.address},
                                 .vertexStride = sizeof(ZelvarEngine::Vertex),
                                 .maxVertex = mesh.GetVertexCount() - 1,
                                 .indexType = VK_INDEX_TYPE_UINT32,
                                 .indexData = {.deviceAddress = indices.address},
                             }},
            .flags = VK_GEOMETRY_OPAQUE_BIT_KHR,
        };
        // Three indices make a triangle, so 36 indices give 12 primitives.
        m_bottomLevels.push_back(RecordBuild(commandBuffer, VK_ACCELERATION_STRUCTURE_TYPE_BOTTOM_LEVEL_KHR,
                                             geometry, mesh.GetIndexCount() / 3, scratch));
        bottomLevelOf[&mesh] = m_bottomLevels.back().address;
    }
    // The top-level build reads the bottom levels recorded above. Without this barrier it could
    // start before their writes are finished and visible.
    const VkMemoryBarrier built{
        .sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER,
        .srcAccessMask = VK_ACCESS_ACCELERATION_STRUCTURE_WRITE_BIT_KHR,
        .dstAccessMask = VK_ACCESS_ACCELERATION_STRUCTURE_READ_BIT_KHR,
    };
    vkCmdPipelineBarrier(commandBuffer, VK_PIPELINE_STAGE_ACCELERATION_STRUCTURE_BUILD_BIT_KHR,
                         VK_PIPELINE_STAGE_ACCELERATION_STRUCTURE_BUILD_BIT_KHR, 0, 1, &built, 0, nullptr, 0,
                         nullptr);

    // The top level places each instance's bottom level with its entity's transform.
    m_instanceBuffer = CreateHostBuffer(
        m_device, instances.size() * sizeof(VkAccelerationStructureInstanceKHR), kBuildInput);
    // The records are written straight into mapped host memory. This happens before the submission
    // below, which makes the host writes visible to the build.
    auto* records = static_cast<VkAccelerationStructureInstanceKHR*>(m_instanceBuffer.mapped);
    for (size_t i = 0; i < instances.size(); ++i)
    {
        // The assignment zeroes the transform, so the matrix has to be copied in after it. A mask
        // of 0xFF lets any non-zero ray mask hit the instance, and a record offset of 0 sends it
        // to the single hit record of the binding table. With culling disabled, triangles are hit
        // from both sides.
        records[i] = {
            .instanceCustomIndex = 0,
            .mask = 0xFF,
            .instanceShaderBindingTableRecordOffset = 0,
            .flags = VK_GEOMETRY_INSTANCE_TRIANGLE_FACING_CULL_DISABLE_BIT_KHR,
            .accelerationStructureReference = bottomLevelOf.at(instances[i].mesh.get()),
        };
        // The first three rows of the row-major model matrix.
        std::memcpy(&records[i].transform, instances[i].transform->Matrix().Data(),
                    sizeof(VkTransformMatrixKHR));
    }
    const VkAccelerationStructureGeometryKHR geometry{
        .sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_GEOMETRY_KHR,
        .geometryType = VK_GEOMETRY_TYPE_INSTANCES_KHR,
        .geometry = {.instances = {.sType =
                                       VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_GEOMETRY_INSTANCES_DATA_KHR,
                                   .data = {.deviceAddress = m_instanceBuffer.address}}},
        .flags = VK_GEOMETRY_OPAQUE_BIT_KHR,
    };
    // The primitive count here is the number of instances, repeated meshes included.
    m_topLevel = RecordBuild(commandBuffer, VK_ACCELERATION_STRUCTURE_TYPE_TOP_LEVEL_KHR, geometry,
                             static_cast<uint32_t>(instances.size()), scratch);
    vkEndCommandBuffer(commandBuffer);
    const VkSubmitInfo submit{
        .sType = VK_STRUCTURE_TYPE_SUBMIT_INFO, .commandBufferCount = 1, .pCommandBuffers = &commandBuffer};
    Check(vkQueueSubmit(m_queue, 1, &submit, VK_NULL_HANDLE), "structure build");
    // After this wait the structures are complete, and the scratch buffers and the command pool
    // can be released on return.
    Check(vkQueueWaitIdle(m_queue), "structure build wait");
}

// Writes the descriptor set once and builds the pipeline against its layout. The top-level handle
// must already exist.
void MinimalTracer::CreatePipeline(const MinimalStageCode& rayGeneration,
                                   const std::vector<VkImageView>& images)
{
    // The top level, then the storage images in order; the camera is the push constants.
    std::vector<VkDescriptorSetLayoutBinding> bindings{
        {0, VK_DESCRIPTOR_TYPE_ACCELERATION_STRUCTURE_KHR, 1, VK_SHADER_STAGE_RAYGEN_BIT_KHR, nullptr}};
    // Binding 0 is taken by the top level, so image i sits at binding i + 1: two images use
    // bindings 1 and 2. The writes below repeat this shift.
    for (uint32_t image = 1; image <= images.size(); ++image)
    {
        bindings.push_back(
            {image, VK_DESCRIPTOR_TYPE_STORAGE_IMAGE, 1, VK_SHADER_STAGE_RAYGEN_BIT_KHR, nullptr});
    }
    m_layout = CreateLayout(m_device, bindings, {VK_SHADER_STAGE_RAYGEN_BIT_KHR, 0, sizeof(CameraBlock)});
    const VkWriteDescriptorSetAccelerationStructureKHR structure{
        .sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET_ACCELERATION_STRUCTURE_KHR,
        .accelerationStructureCount = 1,
        .pAccelerationStructures = &m_topLevel.handle,
    };
    // Filled completely before the writes are made, because each write keeps a pointer to an
    // element and a growing vector would move them.
    std::vector<VkDescriptorImageInfo> imageInfos;
    for (VkImageView view : images)
    {
        imageInfos.push_back({.imageView = view, .imageLayout = VK_IMAGE_LAYOUT_GENERAL});
    }
    // A structure has no field of its own in the write, so its handle is passed through the pNext
    // chain. Both descriptor counts, here and in the chained struct, have to be equal.
    std::vector<VkWriteDescriptorSet> writes{
        {.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET,
         .pNext = &structure,
         .dstSet = m_layout.set,
         .dstBinding = 0,
         .descriptorCount = 1,
         .descriptorType = VK_DESCRIPTOR_TYPE_ACCELERATION_STRUCTURE_KHR}};
    for (uint32_t image = 0; image < imageInfos.size(); ++image)
    {
        writes.push_back({.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET,
                          .dstSet = m_layout.set,
                          .dstBinding = image + 1,
                          .descriptorCount = 1,
                          .descriptorType = VK_DESCRIPTOR_TYPE_STORAGE_IMAGE,
                          .pImageInfo = &imageInfos[image]});
    }
    vkUpdateDescriptorSets(m_device.device, static_cast<uint32_t>(writes.size()), writes.data(), 0, nullptr);

    // The order sets the stage indices used by the groups: 0 is ray generation, 1 is miss and 2 is
    // closest hit. The modules live in this local until the pipeline has been created.
    const MinimalStages stages = CreateStages(
        m_device, {rayGeneration,
                   {kMinimalTraceMiss, sizeof kMinimalTraceMiss, "main", VK_SHADER_STAGE_MISS_BIT_KHR},
                   {kMinimalTraceClosestHit, sizeof kMinimalTraceClosestHit, "main",
                    VK_SHADER_STAGE_CLOSEST_HIT_BIT_KHR}});
    const auto general = [](uint32_t stage)
    {
        return VkRayTracingShaderGroupCreateInfoKHR{
            .sType = VK_STRUCTURE_TYPE_RAY_TRACING_SHADER_GROUP_CREATE_INFO_KHR,
            .type = VK_RAY_TRACING_SHADER_GROUP_TYPE_GENERAL_KHR,
            .generalShader = stage,
            .closestHitShader = VK_SHADER_UNUSED_KHR,
            .anyHitShader = VK_SHADER_UNUSED_KHR,
            .intersectionShader = VK_SHADER_UNUSED_KHR,
        };
    };
    // Group order matches the order of the regions in the binding table. Moving a group here means
    // moving its region in CreateShaderBindingTable as well.
    const std::array<VkRayTracingShaderGroupCreateInfoKHR, 3> groups{{
        general(0),
        general(1),
        {.sType = VK_STRUCTURE_TYPE_RAY_TRACING_SHADER_GROUP_CREATE_INFO_KHR,
         .type = VK_RAY_TRACING_SHADER_GROUP_TYPE_TRIANGLES_HIT_GROUP_KHR,
         .generalShader = VK_SHADER_UNUSED_KHR,
         .closestHitShader = 2,
         .anyHitShader = VK_SHADER_UNUSED_KHR,
         .intersectionShader = VK_SHADER_UNUSED_KHR},
    }};
    // A recursion depth of 1 lets the ray generation shader trace rays but forbids the miss and
    // hit shaders from tracing further ones.
    const VkRayTracingPipelineCreateInfoKHR info{
        .sType = VK_STRUCTURE_TYPE_RAY_TRACING_PIPELINE_CREATE_INFO_KHR,
        .stageCount = static_cast<uint32_t>(stages.infos.size()),
        .pStages = stages.infos.data(),
        .groupCount = static_cast<uint32_t>(groups.size()),
        .pGroups = groups.data(),
        .maxPipelineRayRecursionDepth = 1,
        .layout = m_layout.pipelineLayout.Get(),
        .basePipelineIndex = -1,
    };
    VkPipeline pipeline = VK_NULL_HANDLE;
    Check(m_createPipelines(m_device.device, VK_NULL_HANDLE, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline),
          "pipeline creation");
    m_pipeline = OwnedPipeline(m_device.device, pipeline);
}

void MinimalTracer::CreateShaderBindingTable()
{
    // One record per region (ray generation, miss, hit), each region at a base-aligned offset.
    const uint32_t handleSize = m_pipelineProperties.shaderGroupHandleSize;
    // Handle size and handle alignment are separate limits. With a 32-byte handle, handle
    // alignment 32 and base alignment 64, a record takes 32 bytes and a region 64.
    const VkDeviceSize recordSize = RoundUp(handleSize, m_pipelineProperties.shaderGroupHandleAlignment);
    const VkDeviceSize baseAlignment = m_pipelineProperties.shaderGroupBaseAlignment;
    const VkDeviceSize regionSize = RoundUp(recordSize, baseAlignment);
    // The handles come back tightly packed, without the padding the table needs, so they are
    // fetched into a temporary array and spread out below.
    std::vector<uint8_t> handles(3 * handleSize);
    Check(m_getGroupHandles(m_device.device, m_pipeline.Get(), 0, 3, handles.size(), handles.data()),
          "group handles");
    m_bindingTable = CreateHostBuffer(
        m_device, 3 * regionSize + baseAlignment,
        VK_BUFFER_USAGE_SHADER_BINDING_TABLE_BIT_KHR | VK_BUFFER_USAGE_SHADER_DEVICE_ADDRESS_BIT);
    // The table's first region must start at a base-aligned address, and the spare baseAlignment
    // bytes make room for that. For a buffer at 0x1010 and alignment 64 the start is 0x1040, and
    // the mapped pointer moves by the same 48 bytes so that host and device agree.
    const VkDeviceAddress start = RoundUp(m_bindingTable.address, baseAlignment);
    auto* table = static_cast<uint8_t*>(m_bindingTable.mapped) + (start - m_bindingTable.address);
    for (uint32_t group = 0; group < 3; ++group)
    {
        std::memcpy(table + group * regionSize, handles.data() + group * handleSize, handleSize);
    }
    // The ray generation region must have equal size and stride, so both are the full region size.
    // The miss and hit regions hold one record each and use the record size.
    m_rayGenRegion = {start, regionSize, regionSize};
    m_missRegion = {start + regionSize, recordSize, recordSize};
    m_hitRegion = {start + 2 * regionSize, recordSize, recordSize};
}

void MinimalTracer::Record(VkCommandBuffer commandBuffer, VkExtent2D extent,
                           const ZelvarEngine::Camera& camera)
{
    // The camera's transform takes view space to world space, so multiplying it with the inverse
    // projection takes clip space to world space in one matrix.
    const ZelvarEngine::Transform& eye = *camera.GetTransform();
    const CameraBlock block{eye.Matrix() * camera.GetInverseProjectionMatrix(),
                            {eye.GetPosition().x, eye.GetPosition().y, eye.GetPosition().z, 1.0f}};
    vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_RAY_TRACING_KHR, m_pipeline.Get());
    vkCmdBindDescriptorSets(commandBuffer, VK_PIPELINE_BIND_POINT_RAY_TRACING_KHR,
                            m_layout.pipelineLayout.Get(), 0, 1, &m_layout.set, 0, nullptr);
    // The values are copied into the command buffer while recording. Moving the camera afterwards
    // has no effect until this is recorded again.
    vkCmdPushConstants(commandBuffer, m_layout.pipelineLayout.Get(), VK_SHADER_STAGE_RAYGEN_BIT_KHR, 0,
                       sizeof block, &block);
    // Must be recorded outside a render pass, with the storage images in the general layout. The
    // callable region stays zeroed because the pipeline has no callable shaders.
    m_cmdTraceRays(commandBuffer, &m_rayGenRegion, &m_missRegion, &m_hitRegion, &m_callableRegion,
                   extent.width, extent.height, 1);
}
}  // namespace RendererBenchmarks
