// The ray tracing the benchmarks' hand-written loops share: one bottom level per distinct mesh and
// one top level over the instances, built once; one pipeline of a given ray generation with a
// miss shader returning the background and a closest hit returning one colour; its shader
// binding table. It uses no renderer code besides the handle owners.
#pragma once

#include "MinimalVulkan.h"

#include "Core/Resources/VulkanHandle.h"

#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Math/Matrix4.h>

#include <vulkan/vulkan.h>

#include <vector>

namespace RendererBenchmarks
{
class MinimalTracer
{
public:
    // `rayGeneration` reads the top level at binding 0 and `images`, storage images in the
    // general layout, at bindings 1, 2, ...; its push constants are the camera block.
    MinimalTracer(const MinimalDevice& device, const std::vector<MinimalDraw>& instances,
                  const MinimalStageCode& rayGeneration, const std::vector<VkImageView>& images);
    ~MinimalTracer();
    MinimalTracer(const MinimalTracer&) = delete;
    MinimalTracer& operator=(const MinimalTracer&) = delete;

    // Binds the pipeline, pushes `camera`'s block and traces one ray generation per pixel of
    // `extent`.
    void Record(VkCommandBuffer commandBuffer, VkExtent2D extent, const ZelvarEngine::Camera& camera);

private:
    // The ray generation's push constants: the camera's clip-to-world matrix and position.
    struct CameraBlock
    {
        ZelvarEngine::Matrix4 clipToWorld;
        float position[4];
    };
    static_assert(sizeof(CameraBlock) == 80);

    struct Structure
    {
        MinimalBuffer storage;
        VkAccelerationStructureKHR handle = VK_NULL_HANDLE;
        VkDeviceAddress address = 0;
    };

    void LoadFunctions();
    void BuildStructures(const std::vector<MinimalDraw>& instances);
    // A structure of `type` over `geometry`, its build recorded into `commandBuffer` with
    // `scratch` (kept until the build has run).
    Structure RecordBuild(VkCommandBuffer commandBuffer, VkAccelerationStructureTypeKHR type,
                          const VkAccelerationStructureGeometryKHR& geometry, uint32_t primitiveCount,
                          std::vector<MinimalBuffer>& scratch);
    void CreatePipeline(const MinimalStageCode& rayGeneration, const std::vector<VkImageView>& images);
    void CreateShaderBindingTable();

    MinimalDevice m_device;
    VkQueue m_queue = VK_NULL_HANDLE;
    VkPhysicalDeviceRayTracingPipelinePropertiesKHR m_pipelineProperties{};
    VkPhysicalDeviceAccelerationStructurePropertiesKHR m_structureProperties{};
    PFN_vkGetAccelerationStructureBuildSizesKHR m_getBuildSizes = nullptr;
    PFN_vkCreateAccelerationStructureKHR m_createStructure = nullptr;
    PFN_vkDestroyAccelerationStructureKHR m_destroyStructure = nullptr;
    PFN_vkGetAccelerationStructureDeviceAddressKHR m_getStructureAddress = nullptr;
    PFN_vkCmdBuildAccelerationStructuresKHR m_cmdBuild = nullptr;
    PFN_vkCreateRayTracingPipelinesKHR m_createPipelines = nullptr;
    PFN_vkGetRayTracingShaderGroupHandlesKHR m_getGroupHandles = nullptr;
    PFN_vkCmdTraceRaysKHR m_cmdTraceRays = nullptr;

    std::vector<MinimalBuffer> m_geometry;  // vertices and indices of each distinct mesh
    std::vector<Structure> m_bottomLevels;
    MinimalBuffer m_instanceBuffer;
    Structure m_topLevel;

    MinimalLayout m_layout;
    ZelvarEngine::Rendering::Vulkan::OwnedPipeline m_pipeline;

    MinimalBuffer m_bindingTable;
    VkStridedDeviceAddressRegionKHR m_rayGenRegion{};
    VkStridedDeviceAddressRegionKHR m_missRegion{};
    VkStridedDeviceAddressRegionKHR m_hitRegion{};
    VkStridedDeviceAddressRegionKHR m_callableRegion{};
};
}  // namespace RendererBenchmarks
