// A hand-written ray tracer to measure the ray-tracing context against: one bottom level per
// distinct mesh and one top level over the scene's instances, built once; one pipeline whose
// ray generation casts a camera ray per pixel, whose miss shader returns the background and
// whose closest hit returns one colour; trace into a float image, blit it onto the swapchain
// image and present, waiting for every frame. It uses no renderer code besides the handle
// owners.
#pragma once

#include "MinimalVulkan.h"

#include "Core/Resources/VulkanHandle.h"

#include <ZelvarEngine/Math/Camera.h>

#include <vulkan/vulkan.h>

#include <memory>
#include <vector>

namespace RendererBenchmarks
{
class MinimalTraceLoop
{
public:
    MinimalTraceLoop(const MinimalDevice& device, VkExtent2D extent, std::vector<MinimalDraw> instances,
                     std::shared_ptr<const ZelvarEngine::Camera> camera);
    ~MinimalTraceLoop();
    MinimalTraceLoop(const MinimalTraceLoop&) = delete;
    MinimalTraceLoop& operator=(const MinimalTraceLoop&) = delete;

    // Traces one frame, presents it and waits for it.
    void RenderFrame();

private:
    struct Structure
    {
        MinimalBuffer storage;
        VkAccelerationStructureKHR handle = VK_NULL_HANDLE;
        VkDeviceAddress address = 0;
    };

    void LoadFunctions();
    void BuildStructures();
    // A structure of `type` over `geometry`, its build recorded into `commandBuffer` with
    // `scratch` (kept until the build has run).
    Structure RecordBuild(VkCommandBuffer commandBuffer, VkAccelerationStructureTypeKHR type,
                          const VkAccelerationStructureGeometryKHR& geometry, uint32_t primitiveCount,
                          std::vector<MinimalBuffer>& scratch);
    void CreatePipeline();
    void CreateShaderBindingTable();
    void Record(VkCommandBuffer commandBuffer, uint32_t imageIndex);

    MinimalDevice m_device;
    VkExtent2D m_extent;
    std::vector<MinimalDraw> m_instances;
    std::shared_ptr<const ZelvarEngine::Camera> m_camera;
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

    MinimalPresenter m_presenter;
    std::vector<MinimalBuffer> m_geometry;  // vertices and indices of each distinct mesh
    std::vector<Structure> m_bottomLevels;
    MinimalBuffer m_instanceBuffer;
    Structure m_topLevel;

    MinimalImage m_output;

    MinimalLayout m_layout;
    ZelvarEngine::Rendering::Vulkan::OwnedPipeline m_pipeline;

    MinimalBuffer m_bindingTable;
    VkStridedDeviceAddressRegionKHR m_rayGenRegion{};
    VkStridedDeviceAddressRegionKHR m_missRegion{};
    VkStridedDeviceAddressRegionKHR m_hitRegion{};
    VkStridedDeviceAddressRegionKHR m_callableRegion{};
};
}  // namespace RendererBenchmarks
