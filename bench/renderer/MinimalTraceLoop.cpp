#include "MinimalTraceLoop.h"

// SPIR-V of shaders/minimal_trace.*, compiled by the build.
#include "minimal_trace_rchit.h"
#include "minimal_trace_rgen.h"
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
constexpr VkFormat kOutputFormat = VK_FORMAT_R32G32B32A32_SFLOAT;
constexpr VkBufferUsageFlags kBuildInput =
    VK_BUFFER_USAGE_ACCELERATION_STRUCTURE_BUILD_INPUT_READ_ONLY_BIT_KHR |
    VK_BUFFER_USAGE_SHADER_DEVICE_ADDRESS_BIT;

VkDeviceSize RoundUp(VkDeviceSize size, VkDeviceSize alignment)
{
    return (size + alignment - 1) / alignment * alignment;
}

template <typename Function>
Function DeviceFunction(VkDevice device, const char* name)
{
    const auto function = reinterpret_cast<Function>(vkGetDeviceProcAddr(device, name));
    if (function == nullptr)
    {
        throw std::runtime_error(std::string("minimal trace loop: no ") + name);
    }
    return function;
}

void ImageBarrier(VkCommandBuffer commandBuffer, VkImage image, VkImageLayout from, VkImageLayout to,
                  VkAccessFlags srcAccess, VkAccessFlags dstAccess, VkPipelineStageFlags srcStage,
                  VkPipelineStageFlags dstStage)
{
    const VkImageMemoryBarrier barrier{
        .sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER,
        .srcAccessMask = srcAccess,
        .dstAccessMask = dstAccess,
        .oldLayout = from,
        .newLayout = to,
        .srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
        .dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
        .image = image,
        .subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1},
    };
    vkCmdPipelineBarrier(commandBuffer, srcStage, dstStage, 0, 0, nullptr, 0, nullptr, 1, &barrier);
}
}  // namespace

MinimalTraceLoop::MinimalTraceLoop(const MinimalDevice& device, VkExtent2D extent,
                                   std::vector<MinimalDraw> instances,
                                   std::shared_ptr<const ZelvarEngine::Camera> camera)
    : m_device(device),
      m_extent(extent),
      m_instances(std::move(instances)),
      m_camera(std::move(camera)),
      m_presenter(device, extent, VK_IMAGE_USAGE_TRANSFER_DST_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT)
{
    LoadFunctions();
    BuildStructures();
    m_output =
        CreateImage(m_device, m_extent, kOutputFormat,
                    VK_IMAGE_USAGE_STORAGE_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT, VK_IMAGE_ASPECT_COLOR_BIT);
    CreatePipeline();
    CreateShaderBindingTable();
}

MinimalTraceLoop::~MinimalTraceLoop()
{
    vkQueueWaitIdle(m_presenter.GetQueue());
    m_destroyStructure(m_device.device, m_topLevel.handle, nullptr);
    for (const Structure& bottomLevel : m_bottomLevels)
    {
        m_destroyStructure(m_device.device, bottomLevel.handle, nullptr);
    }
}

void MinimalTraceLoop::LoadFunctions()
{
    m_pipelineProperties.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_RAY_TRACING_PIPELINE_PROPERTIES_KHR;
    m_structureProperties.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ACCELERATION_STRUCTURE_PROPERTIES_KHR;
    m_pipelineProperties.pNext = &m_structureProperties;
    VkPhysicalDeviceProperties2 properties{.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2,
                                           .pNext = &m_pipelineProperties};
    vkGetPhysicalDeviceProperties2(m_device.physicalDevice, &properties);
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

MinimalTraceLoop::Structure MinimalTraceLoop::RecordBuild(VkCommandBuffer commandBuffer,
                                                          VkAccelerationStructureTypeKHR type,
                                                          const VkAccelerationStructureGeometryKHR& geometry,
                                                          uint32_t primitiveCount,
                                                          std::vector<MinimalBuffer>& scratch)
{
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
    Check(m_createStructure(m_device.device, &info, nullptr, &structure.handle), "acceleration structure");
    const VkAccelerationStructureDeviceAddressInfoKHR addressInfo{
        .sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_DEVICE_ADDRESS_INFO_KHR,
        .accelerationStructure = structure.handle,
    };
    structure.address = m_getStructureAddress(m_device.device, &addressInfo);

    const VkDeviceSize alignment = m_structureProperties.minAccelerationStructureScratchOffsetAlignment;
    scratch.push_back(
        CreateHostBuffer(m_device, sizes.buildScratchSize + alignment,
                         VK_BUFFER_USAGE_STORAGE_BUFFER_BIT | VK_BUFFER_USAGE_SHADER_DEVICE_ADDRESS_BIT));
    build.dstAccelerationStructure = structure.handle;
    build.scratchData.deviceAddress = RoundUp(scratch.back().address, alignment);
    const VkAccelerationStructureBuildRangeInfoKHR range{.primitiveCount = primitiveCount};
    const VkAccelerationStructureBuildRangeInfoKHR* ranges = &range;
    m_cmdBuild(commandBuffer, 1, &build, &ranges);
    return structure;
}

void MinimalTraceLoop::BuildStructures()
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
    std::vector<MinimalBuffer> scratch;

    // One bottom level per distinct mesh.
    std::map<const ZelvarEngine::Mesh*, VkDeviceAddress> bottomLevelOf;
    for (const MinimalDraw& instance : m_instances)
    {
        const ZelvarEngine::Mesh& mesh = *instance.mesh;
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
        m_bottomLevels.push_back(RecordBuild(commandBuffer, VK_ACCELERATION_STRUCTURE_TYPE_BOTTOM_LEVEL_KHR,
                                             geometry, mesh.GetIndexCount() / 3, scratch));
        bottomLevelOf[&mesh] = m_bottomLevels.back().address;
    }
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
        m_device, m_instances.size() * sizeof(VkAccelerationStructureInstanceKHR), kBuildInput);
    auto* instances = static_cast<VkAccelerationStructureInstanceKHR*>(m_instanceBuffer.mapped);
    for (size_t i = 0; i < m_instances.size(); ++i)
    {
        instances[i] = {
            .instanceCustomIndex = 0,
            .mask = 0xFF,
            .instanceShaderBindingTableRecordOffset = 0,
            .flags = VK_GEOMETRY_INSTANCE_TRIANGLE_FACING_CULL_DISABLE_BIT_KHR,
            .accelerationStructureReference = bottomLevelOf.at(m_instances[i].mesh.get()),
        };
        // The first three rows of the row-major model matrix.
        std::memcpy(&instances[i].transform, m_instances[i].transform->Matrix().Data(),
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
    m_topLevel = RecordBuild(commandBuffer, VK_ACCELERATION_STRUCTURE_TYPE_TOP_LEVEL_KHR, geometry,
                             static_cast<uint32_t>(m_instances.size()), scratch);
    vkEndCommandBuffer(commandBuffer);
    const VkSubmitInfo submit{
        .sType = VK_STRUCTURE_TYPE_SUBMIT_INFO, .commandBufferCount = 1, .pCommandBuffers = &commandBuffer};
    Check(vkQueueSubmit(m_presenter.GetQueue(), 1, &submit, VK_NULL_HANDLE), "structure build");
    Check(vkQueueWaitIdle(m_presenter.GetQueue()), "structure build wait");
}

void MinimalTraceLoop::CreatePipeline()
{
    // The camera's clip-to-world matrix and position are the push constants.
    m_layout = CreateLayout(
        m_device,
        {{0, VK_DESCRIPTOR_TYPE_ACCELERATION_STRUCTURE_KHR, 1, VK_SHADER_STAGE_RAYGEN_BIT_KHR, nullptr},
         {1, VK_DESCRIPTOR_TYPE_STORAGE_IMAGE, 1, VK_SHADER_STAGE_RAYGEN_BIT_KHR, nullptr}},
        {VK_SHADER_STAGE_RAYGEN_BIT_KHR, 0, 80});
    const VkWriteDescriptorSetAccelerationStructureKHR structure{
        .sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET_ACCELERATION_STRUCTURE_KHR,
        .accelerationStructureCount = 1,
        .pAccelerationStructures = &m_topLevel.handle,
    };
    const VkDescriptorImageInfo image{.imageView = m_output.view.Get(),
                                      .imageLayout = VK_IMAGE_LAYOUT_GENERAL};
    const std::array<VkWriteDescriptorSet, 2> writes{{
        {.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET,
         .pNext = &structure,
         .dstSet = m_layout.set,
         .dstBinding = 0,
         .descriptorCount = 1,
         .descriptorType = VK_DESCRIPTOR_TYPE_ACCELERATION_STRUCTURE_KHR},
        {.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET,
         .dstSet = m_layout.set,
         .dstBinding = 1,
         .descriptorCount = 1,
         .descriptorType = VK_DESCRIPTOR_TYPE_STORAGE_IMAGE,
         .pImageInfo = &image},
    }};
    vkUpdateDescriptorSets(m_device.device, static_cast<uint32_t>(writes.size()), writes.data(), 0, nullptr);

    const MinimalStages stages = CreateStages(
        m_device, {{kMinimalTraceRayGen, sizeof kMinimalTraceRayGen, "main", VK_SHADER_STAGE_RAYGEN_BIT_KHR},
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

void MinimalTraceLoop::CreateShaderBindingTable()
{
    // One record per region (ray generation, miss, hit), each region at a base-aligned offset.
    const uint32_t handleSize = m_pipelineProperties.shaderGroupHandleSize;
    const VkDeviceSize recordSize = RoundUp(handleSize, m_pipelineProperties.shaderGroupHandleAlignment);
    const VkDeviceSize baseAlignment = m_pipelineProperties.shaderGroupBaseAlignment;
    const VkDeviceSize regionSize = RoundUp(recordSize, baseAlignment);
    std::vector<uint8_t> handles(3 * handleSize);
    Check(m_getGroupHandles(m_device.device, m_pipeline.Get(), 0, 3, handles.size(), handles.data()),
          "group handles");
    m_bindingTable = CreateHostBuffer(
        m_device, 3 * regionSize + baseAlignment,
        VK_BUFFER_USAGE_SHADER_BINDING_TABLE_BIT_KHR | VK_BUFFER_USAGE_SHADER_DEVICE_ADDRESS_BIT);
    const VkDeviceAddress start = RoundUp(m_bindingTable.address, baseAlignment);
    auto* table = static_cast<uint8_t*>(m_bindingTable.mapped) + (start - m_bindingTable.address);
    for (uint32_t group = 0; group < 3; ++group)
    {
        std::memcpy(table + group * regionSize, handles.data() + group * handleSize, handleSize);
    }
    m_rayGenRegion = {start, regionSize, regionSize};
    m_missRegion = {start + regionSize, recordSize, recordSize};
    m_hitRegion = {start + 2 * regionSize, recordSize, recordSize};
}

void MinimalTraceLoop::Record(VkCommandBuffer commandBuffer, uint32_t imageIndex)
{
    const ZelvarEngine::Transform& eye = *m_camera->GetTransform();
    struct
    {
        ZelvarEngine::Matrix4 clipToWorld;
        float position[4];
    } camera{eye.Matrix() * m_camera->GetInverseProjectionMatrix(),
             {eye.GetPosition().x, eye.GetPosition().y, eye.GetPosition().z, 1.0f}};
    static_assert(sizeof camera == 80);

    const VkImage output = m_output.image.Get();
    ImageBarrier(commandBuffer, output, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_GENERAL,
                 VK_ACCESS_TRANSFER_READ_BIT, VK_ACCESS_SHADER_WRITE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
                 VK_PIPELINE_STAGE_RAY_TRACING_SHADER_BIT_KHR);
    vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_RAY_TRACING_KHR, m_pipeline.Get());
    vkCmdBindDescriptorSets(commandBuffer, VK_PIPELINE_BIND_POINT_RAY_TRACING_KHR,
                            m_layout.pipelineLayout.Get(), 0, 1, &m_layout.set, 0, nullptr);
    vkCmdPushConstants(commandBuffer, m_layout.pipelineLayout.Get(), VK_SHADER_STAGE_RAYGEN_BIT_KHR, 0,
                       sizeof camera, &camera);
    m_cmdTraceRays(commandBuffer, &m_rayGenRegion, &m_missRegion, &m_hitRegion, &m_callableRegion,
                   m_extent.width, m_extent.height, 1);

    const VkImage target = m_presenter.GetImages()[imageIndex];
    ImageBarrier(commandBuffer, output, VK_IMAGE_LAYOUT_GENERAL, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                 VK_ACCESS_SHADER_WRITE_BIT, VK_ACCESS_TRANSFER_READ_BIT,
                 VK_PIPELINE_STAGE_RAY_TRACING_SHADER_BIT_KHR, VK_PIPELINE_STAGE_TRANSFER_BIT);
    ImageBarrier(commandBuffer, target, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 0,
                 VK_ACCESS_TRANSFER_WRITE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
                 VK_PIPELINE_STAGE_TRANSFER_BIT);
    const auto width = static_cast<int32_t>(m_extent.width);
    const auto height = static_cast<int32_t>(m_extent.height);
    const VkImageBlit blit{
        .srcSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1},
        .srcOffsets = {{0, 0, 0}, {width, height, 1}},
        .dstSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1},
        .dstOffsets = {{0, 0, 0}, {width, height, 1}},
    };
    vkCmdBlitImage(commandBuffer, output, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, target,
                   VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &blit, VK_FILTER_NEAREST);
    ImageBarrier(commandBuffer, target, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR,
                 VK_ACCESS_TRANSFER_WRITE_BIT, 0, VK_PIPELINE_STAGE_TRANSFER_BIT,
                 VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT);
}

void MinimalTraceLoop::RenderFrame()
{
    m_presenter.Frame([this](VkCommandBuffer commandBuffer, uint32_t imageIndex)
                      { Record(commandBuffer, imageIndex); });
}
}  // namespace RendererBenchmarks
