/*
 * Prepares one mesh for drawing and records its draw with as few binds as possible. Create takes
 * the program from the material and the buffers from the mesh's GPU copy, then asks the cache for
 * a pipeline; Draw relies on all of these without checking, so it may follow only a Create that
 * returned true. DrawInView passes one BoundDrawState from module to module, so neighbours that
 * share a pipeline, mesh or material skip those binds.
 */
#include "Rasterization/VulkanRasterizationPipelineModule.h"

#include "Rasterization/OpaquePipeline.h"

#include <array>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
namespace
{
// Engine vertices: position (3 floats) at byte 0, texture coordinates (2) at 12, normal (3) at 20.
static_assert(sizeof(ZelvarEngine::Vertex) == 32);
constexpr VkVertexInputBindingDescription kVertexBinding{0, sizeof(ZelvarEngine::Vertex),
                                                         VK_VERTEX_INPUT_RATE_VERTEX};
// The assertion above notices only a change of the vertex's size. Members that swap places within
// the 32 bytes need new offsets here by hand.
constexpr std::array<VkVertexInputAttributeDescription, 3> kVertexAttributes{{
    {0, 0, VK_FORMAT_R32G32B32_SFLOAT, 0},
    {1, 0, VK_FORMAT_R32G32_SFLOAT, 12},
    {2, 0, VK_FORMAT_R32G32B32_SFLOAT, 20},
}};
// The engine vertex layout with the opaque, depth-tested states below.
constexpr const char* kRecipe = "engine vertices, opaque, depth test less-than, ";
}  // namespace

bool VulkanRasterizationPipelineModule::Create(std::shared_ptr<Mesh> mesh,
                                               std::shared_ptr<VulkanRasterizationMaterial> material,
                                               VkRenderPass renderPass, uint32_t colorAttachmentCount)
{
    m_mesh = std::move(mesh);
    if (!m_mesh || !material)
    {
        return false;
    }
    m_program = material->GetProgram();
    // One zero per dynamic binding. SetDynamicOffset must therefore come after Create: before it
    // there is no program to look names up in, and a later Create clears the offsets again.
    m_dynamicOffsets.assign(m_program->GetLayout().GetDynamicOffsetCount(), 0);
    m_meshController = std::dynamic_pointer_cast<VulkanMeshController>(m_mesh->GetGPUHandle());
    m_material = std::move(material);
    if (!m_meshController || !m_meshController->IsDrawable())
    {
        return false;
    }
    // The recipe is part of the cache key, so whatever may differ between two shapes must show in
    // it; otherwise both would share one pipeline.
    const std::string recipe = kRecipe + std::to_string(colorAttachmentCount) + " colour attachment(s)";
    const OpaquePipelineShape shape{
        .vertexBinding = kVertexBinding,
        .vertexAttributes = kVertexAttributes,
        .topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST,
        .colorAttachmentCount = colorAttachmentCount,
    };
    m_pipeline =
        m_pipelines->GetOrCreate({m_program, recipe, renderPass, 0}, [&]
                                 { return CreateOpaquePipeline(m_device, *m_program, renderPass, shape); });
    return m_pipeline != nullptr;
}

// Tests the bounding sphere under the transform's current matrix, so a moved entity is judged by
// its present place.
bool VulkanRasterizationPipelineModule::IsInView(const ViewFrustum& frustum) const
{
    return !m_transform || !m_meshController ||
           frustum.MaySee(TransformedSphere(m_meshController->GetBoundingSphere(), m_transform->Matrix()));
}

// Modules are drawn in the order given. The caller owns `bound` and may carry it over several
// calls for one command buffer, but a new command buffer needs a fresh one, because bindings do
// not pass from one to the next.
size_t DrawInView(VkCommandBuffer commandBuffer,
                  const std::vector<std::shared_ptr<VulkanRasterizationPipelineModule>>& modules,
                  const ViewFrustum* frustum, BoundDrawState& bound)
{
    size_t drawn = 0;
    for (const std::shared_ptr<VulkanRasterizationPipelineModule>& module : modules)
    {
        if (frustum == nullptr || module->IsInView(*frustum))
        {
            module->Draw(commandBuffer, bound);
            ++drawn;
        }
    }
    return drawn;
}

void VulkanRasterizationPipelineModule::SetDynamicOffset(const std::string& bindingName, uint32_t value)
{
    if (m_program)
    {
        m_program->GetLayout().SetDynamicOffset(m_dynamicOffsets, bindingName, value);
    }
}

void VulkanRasterizationPipelineModule::Draw(VkCommandBuffer commandBuffer)
{
    // An empty state matches no created pipeline, mesh or material, so everything is bound.
    BoundDrawState nothingBound;
    Draw(commandBuffer, nothingBound);
}

void VulkanRasterizationPipelineModule::Draw(VkCommandBuffer commandBuffer, BoundDrawState& bound)
{
    const VkPipeline pipeline = GetPipeline();
    if (bound.pipeline != pipeline)
    {
        vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
        bound.pipeline = pipeline;
    }
    if (bound.mesh != m_meshController.get())
    {
        const VkBuffer vertexBuffer = m_meshController->GetVertexBuffer().Get();
        const VkDeviceSize offset = 0;
        vkCmdBindVertexBuffers(commandBuffer, 0, 1, &vertexBuffer, &offset);
        vkCmdBindIndexBuffer(commandBuffer, m_meshController->GetIndexBuffer().Get(), 0,
                             VK_INDEX_TYPE_UINT32);
        bound.mesh = m_meshController.get();
    }
    // Push constants stay bound across pipelines of one layout, and one material has one layout.
    if (bound.material != m_material.get())
    {
        m_material->PushValues(commandBuffer);
        bound.material = m_material.get();
    }
    // Bound for every draw, since modules that share the sets still differ in their offsets, such
    // as 0 for one and 256 for the next.
    m_material->BindDescriptorSets(commandBuffer, m_dynamicOffsets);
    vkCmdDrawIndexed(commandBuffer, m_meshController->GetIndexCount(), 1, 0, 0, 0);
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
