// One drawn mesh: a graphics pipeline built from a material's program for a render pass,
// bound to the mesh's GPU buffers and to the material's descriptor sets with this module's
// own dynamic offsets (its slice of the shared per-object buffers).
#pragma once

#include "Core/GPUAssets/VulkanMeshController.h"
#include "Core/Resources/VulkanHandle.h"
#include "Rasterization/VulkanRasterizationMaterial.h"

#include <ZelvarEngine/Assets/Mesh.h>

#include <vulkan/vulkan.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
class VulkanRasterizationPipelineModule
{
public:
    explicit VulkanRasterizationPipelineModule(VkDevice device) : m_device(device) {}
    VulkanRasterizationPipelineModule(const VulkanRasterizationPipelineModule&) = delete;
    VulkanRasterizationPipelineModule& operator=(const VulkanRasterizationPipelineModule&) = delete;

    // False when the mesh or material is missing, the mesh has no drawable GPU copy, or the
    // pipeline cannot be created.
    bool Create(std::shared_ptr<Mesh> mesh, std::shared_ptr<VulkanRasterizationMaterial> material,
                VkRenderPass renderPass);
    // Sets the dynamic offset of the named binding; names without a dynamic binding are ignored.
    void SetDynamicOffset(const std::string& bindingName, uint32_t value);
    void Draw(VkCommandBuffer commandBuffer);

    const std::shared_ptr<Mesh>& GetMesh() const { return m_mesh; }
    const std::vector<uint32_t>& GetDynamicOffsets() const { return m_dynamicOffsets; }

private:
    VkResult CreatePipeline(VkRenderPass renderPass);

    VkDevice m_device;
    OwnedPipeline m_pipeline;
    std::shared_ptr<Mesh> m_mesh;
    std::shared_ptr<VulkanMeshController> m_meshController;
    std::shared_ptr<VulkanRasterizationMaterial> m_material;
    std::shared_ptr<SPIRVRasterizationProgram> m_program;
    std::vector<uint32_t> m_dynamicOffsets;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
