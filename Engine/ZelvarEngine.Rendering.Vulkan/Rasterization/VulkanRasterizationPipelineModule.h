// One drawn mesh: a graphics pipeline for a material's program and a render pass, bound to
// the mesh's GPU buffers and to the material's descriptor sets with this module's own dynamic
// offsets (its slice of the shared per-object buffers). The pipeline comes from the context's
// pipeline cache, so every module of the same program and render pass draws with one pipeline.
#pragma once

#include "Core/Frame/ViewFrustum.h"
#include "Core/GPUAssets/VulkanMeshController.h"
#include "Core/PipelineCache.h"
#include "Rasterization/VulkanRasterizationMaterial.h"

#include <ZelvarEngine/Assets/Mesh.h>
#include <ZelvarEngine/Math/Transform.h>

#include <vulkan/vulkan.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
// What the command buffer has bound, so that consecutive draws skip binding it again.
struct BoundDrawState
{
    VkPipeline pipeline = VK_NULL_HANDLE;
    const VulkanRasterizationMaterial* material = nullptr;
    const VulkanMeshController* mesh = nullptr;
};

class VulkanRasterizationPipelineModule
{
public:
    // `pipelines` must outlive the calls to Create.
    VulkanRasterizationPipelineModule(VkDevice device, PipelineCache& pipelines)
        : m_device(device), m_pipelines(&pipelines)
    {
    }
    VulkanRasterizationPipelineModule(const VulkanRasterizationPipelineModule&) = delete;
    VulkanRasterizationPipelineModule& operator=(const VulkanRasterizationPipelineModule&) = delete;

    // False when the mesh or material is missing, the mesh has no drawable GPU copy, or the
    // pipeline cannot be created. The render pass's subpass writes `colorAttachmentCount`
    // colour attachments.
    bool Create(std::shared_ptr<Mesh> mesh, std::shared_ptr<VulkanRasterizationMaterial> material,
                VkRenderPass renderPass, uint32_t colorAttachmentCount = 1);
    // Sets the dynamic offset of the named binding; names without a dynamic binding are ignored.
    void SetDynamicOffset(const std::string& bindingName, uint32_t value);
    // The transform that places the mesh (its entity's); a module without one is always in view.
    void SetTransform(std::shared_ptr<const Transform> transform) { m_transform = std::move(transform); }
    // Whether the mesh, where its transform puts it now, may show in `frustum`.
    bool IsInView(const ViewFrustum& frustum) const;
    // Binds everything and draws.
    void Draw(VkCommandBuffer commandBuffer);
    // Draws, binding only the pipeline, material values and mesh buffers that differ from `bound`.
    void Draw(VkCommandBuffer commandBuffer, BoundDrawState& bound);

    const std::shared_ptr<Mesh>& GetMesh() const { return m_mesh; }
    VkPipeline GetPipeline() const { return m_pipeline ? m_pipeline->Get() : VK_NULL_HANDLE; }
    const VulkanRasterizationMaterial* GetMaterial() const { return m_material.get(); }
    const VulkanMeshController* GetMeshController() const { return m_meshController.get(); }

private:
    VkDevice m_device;
    PipelineCache* m_pipelines;
    PipelineCache::SharedPipeline m_pipeline;
    std::shared_ptr<Mesh> m_mesh;
    std::shared_ptr<VulkanMeshController> m_meshController;
    std::shared_ptr<VulkanRasterizationMaterial> m_material;
    std::shared_ptr<SPIRVRasterizationProgram> m_program;
    std::vector<uint32_t> m_dynamicOffsets;
    std::shared_ptr<const Transform> m_transform;
};

// Draws those of `modules` that may show in `frustum`, all of them without one; returns how
// many it drew.
size_t DrawInView(VkCommandBuffer commandBuffer,
                  const std::vector<std::shared_ptr<VulkanRasterizationPipelineModule>>& modules,
                  const ViewFrustum* frustum, BoundDrawState& bound);
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
