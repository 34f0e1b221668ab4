// The acceleration structures of a ray-traced scene: one bottom level per distinct mesh, built
// together in one submission, and one top level whose instances place those meshes where the
// traced entities are. The top level is built to allow updates and is refitted every frame
// from the entities' current transforms, so moving entities never cause a rebuild. Around them
// sit one pipeline over the scene's libraries, its shader binding table, the descriptor sets and
// the materials' data; every frame it refits the top level, copies material edits and traces.
#pragma once

#include "Core/ContextDevice.h"
#include "Core/Frame/CommandResources.h"
#include "Core/GPUAssets/VulkanMeshController.h"
#include "Core/Resources/AccelerationStructure.h"
#include "Core/Resources/BlasBuildInfo.h"
#include "Core/Resources/ScratchBuffer.h"
#include "Core/Resources/VulkanBuffer.h"
#include "Core/Resources/VulkanHandle.h"
#include "RayTracing/ProgramMaterials.h"
#include "RayTracing/RayTracingPipelineState.h"
#include "RayTracing/SceneDescriptorSets.h"
#include "RayTracing/ShaderBindingTable.h"
#include "RayTracing/VulkanBLAS.h"

#include <ZelvarEngine/Rendering/Material.h>
#include <ZelvarEngine/Scene/GameEntity.h>

#include <vulkan/vulkan.h>

#include <map>
#include <memory>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
class VulkanBuffer;
}

namespace ZelvarEngine::Rendering::Vulkan::RayTracing
{
class VulkanRayTracingPipelineModule
{
public:
    explicit VulkanRayTracingPipelineModule(const ContextDevice& device);
    VulkanRayTracingPipelineModule(const VulkanRayTracingPipelineModule&) = delete;
    VulkanRayTracingPipelineModule& operator=(const VulkanRayTracingPipelineModule&) = delete;

    // Everything a trace of `entities` needs: the pipeline over `globalMaterial`'s library and
    // the entities' material libraries, the shader binding table, the acceleration structures and
    // the descriptor sets with the engine's buffers bound. False, with the reason logged, when the
    // global material is not a ray-tracing library with a ray-generation shader or when any
    // object cannot be made; nothing is traced then.
    bool BuildScene(const std::vector<std::shared_ptr<GameEntity>>& entities,
                    const std::shared_ptr<Material>& globalMaterial, VkBuffer cameraBuffer,
                    VkBuffer lightBuffer, VkBuffer objectTransformBuffer, VkExtent2D extent);
    // Copies the materials' edits since the last frame, then records the trace over the extent.
    void TraceRays(VkCommandBuffer commandBuffer);
    // A traced material or the global material took another program since BuildScene: the scene
    // must be built again to trace with it.
    bool IsStale() const;
    // Binds a storage image (the trace's output) by its descriptor's name.
    void BindSceneImage(const std::string& name, VkImageView view);
    void SetTraceExtent(VkExtent2D extent) { m_traceExtent = extent; }

    // Builds the bottom levels, the top level and the shaders' views of the geometry for the
    // traced entities among `entities`, whose meshes must already be on the GPU. Entities
    // whose ray-tracing component lacks a mesh on the GPU, a material or a program are left
    // out with a warning; a scene without traced entities gives an empty top level. False (with
    // the reason logged) when a structure or buffer cannot be made.
    bool BuildAccelerationStructures(const std::vector<std::shared_ptr<GameEntity>>& entities);
    // Refits the top level to the entities' current transforms, into the frame's command
    // buffer, followed by the barrier that makes the result visible to ray-tracing shaders;
    // records nothing when no entity moved since the last build or refit.
    void UpdateTopLevel(VkCommandBuffer commandBuffer);

    const std::vector<std::shared_ptr<GameEntity>>& GetInstanceEntities() const { return m_instanceEntities; }
    const std::vector<VkAccelerationStructureInstanceKHR>& GetInstances() const { return m_instances; }
    size_t GetBottomLevelCount() const { return m_blasByMesh.size(); }
    VkAccelerationStructureKHR GetTopLevel() const { return m_topLevel.Get(); }
    VkDeviceAddress GetTopLevelDeviceAddress() const { return m_topLevel.GetDeviceAddress(); }
    // Element i is the GPU copy of instance i's mesh, whose buffers the shaders read the hit
    // triangle's vertices and indices from.
    const std::vector<std::shared_ptr<VulkanMeshController>>& GetInstanceMeshes() const
    {
        return m_instanceMeshes;
    }

private:
    // The steps of BuildAccelerationStructures, in order.
    bool BuildBottomLevels(const std::vector<std::shared_ptr<GameEntity>>& entities);
    bool BuildTopLevel();
    // The steps of BuildScene before and after the acceleration structures.
    bool CreatePipeline(const std::vector<std::shared_ptr<GameEntity>>& entities);
    bool BindSceneData(VkBuffer cameraBuffer, VkBuffer lightBuffer, VkBuffer objectTransformBuffer);

    bool CollectInstance(const std::shared_ptr<GameEntity>& entity,
                         std::map<std::shared_ptr<VulkanMeshController>, BlasBuildInfo>& buildInfos);
    // The top level's build info over m_topLevelGeometry, building or refitting in place.
    VkAccelerationStructureBuildGeometryInfoKHR TopLevelBuildInfo(
        VkBuildAccelerationStructureModeKHR mode) const;
    // Copies the entities' transforms into the instances and their buffer; false when none moved.
    bool WriteInstanceTransforms();

    VkDevice m_device;
    std::shared_ptr<VulkanBufferFactory> m_bufferFactory;
    std::shared_ptr<VulkanAssetManager> m_assetManager;
    VkPhysicalDeviceAccelerationStructurePropertiesKHR m_properties;
    VkPhysicalDeviceRayTracingPipelinePropertiesKHR m_pipelineProperties;
    // Most elements a runtime-sized descriptor array may have on this device.
    uint32_t m_descriptorArrayLimit = 0;
    VkQueue m_graphicsQueue = VK_NULL_HANDLE;
    std::shared_ptr<const DeviceFunctions> m_functions;
    CommandResources m_commands;

    std::vector<std::shared_ptr<GameEntity>> m_instanceEntities;
    std::vector<std::shared_ptr<VulkanMeshController>> m_instanceMeshes;
    std::map<std::shared_ptr<VulkanMeshController>, std::shared_ptr<VulkanBLAS>> m_blasByMesh;
    AccelerationStructure m_topLevel;
    std::vector<VkAccelerationStructureInstanceKHR> m_instances;
    VulkanBuffer m_instanceBuffer;
    ScratchBuffer m_scratch;
    VkAccelerationStructureGeometryKHR m_topLevelGeometry{};

    VkExtent2D m_traceExtent{};
    std::shared_ptr<Material> m_globalMaterial;
    std::shared_ptr<ShaderProgram> m_globalProgram;
    RayTracingPipelineState m_pipelineState;
    ShaderBindingTable m_table;
    SceneMaterials m_materials;
    SceneDescriptorSets m_descriptorSets;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::RayTracing
