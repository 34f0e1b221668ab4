/*
 * Evaluates a spline on the GPU into a vertex buffer and draws that buffer as a line strip. Create
 * has to succeed first: it sizes the buffer, builds the compute side and then the graphics side.
 * RecordCurveGeneration works only when the renderer is flagged as changed, and it ends with a
 * barrier that lets Draw read the new vertices later in the same command buffer. The buffer,
 * vertex count and width persist between frames, so an unchanged spline is redrawn from its last
 * generation.
 */
#include "Hybrid/VulkanSplinePipelineModule.h"

#include "Rasterization/OpaquePipeline.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <algorithm>

namespace ZelvarEngine::Rendering::Vulkan::Hybrid
{
namespace
{
constexpr VkVertexInputBindingDescription kCurveBinding{0, VulkanSplinePipelineModule::kVertexSize,
                                                        VK_VERTEX_INPUT_RATE_VERTEX};
// The offsets are running sums of the formats before them: 12 bytes for three floats, then 20,
// then 32, with the last attribute ending at byte 44. They must agree with what the compute
// program writes and fit within kVertexSize.
constexpr std::array<VkVertexInputAttributeDescription, 4> kCurveAttributes{{
    {0, 0, VK_FORMAT_R32G32B32_SFLOAT, 0},
    {1, 0, VK_FORMAT_R32G32_SFLOAT, 12},
    {2, 0, VK_FORMAT_R32G32B32_SFLOAT, 20},
    {3, 0, VK_FORMAT_R32G32B32_SFLOAT, 32},
}};
// Part of the pipeline cache's key. It has to change whenever the pipeline shape does, or two
// different shapes would share one cached pipeline.
constexpr const char* kCurveRecipe = "curve vertices, line strip, opaque, depth test less-than";
constexpr const char* kVertexBufferName = "_vertexBuffer";
constexpr const char* kWidthName = "_width";

std::array<float, 3> ToArray(const Vector3& vector)
{
    return {vector.x, vector.y, vector.z};
}

// Gives the byte offset of the first member with this name in any group, or nothing when the
// program has no such member.
std::optional<uint32_t> FindPushMember(const ProgramLayout& layout, const std::string& name)
{
    for (const PushConstantGroup& group : layout.pushConstantGroups)
    {
        for (const PushConstantMember& member : group.members)
        {
            if (member.name == name)
            {
                return member.offset;
            }
        }
    }
    return std::nullopt;
}
}  // namespace

VulkanSplinePipelineModule::VulkanSplinePipelineModule(VkDevice device, const VulkanBufferFactory& factory,
                                                       PipelineCache& pipelines)
    : m_device(device), m_factory(&factory), m_pipelines(&pipelines)
{
}

bool VulkanSplinePipelineModule::Create(std::shared_ptr<SplineRenderer> renderer,
                                        std::shared_ptr<Rasterization::VulkanRasterizationMaterial> material,
                                        std::shared_ptr<Compute::SPIRVComputeProgram> computeProgram,
                                        VkRenderPass renderPass, VkDescriptorPool pool)
{
    m_renderer = std::move(renderer);
    m_computeProgram = std::move(computeProgram);
    m_material = std::move(material);
    if (!m_renderer || !m_computeProgram || !m_material)
    {
        return false;
    }
    // Binding a set needs one offset for each dynamic binding in it. The compute side keeps these
    // at zero.
    m_computeDynamicOffsets.assign(m_computeProgram->GetLayout().GetDynamicOffsetCount(), 0);
    // The order matters: AllocateComputeSet checks that the buffer binding exists, and
    // WriteComputeDescriptor then uses that record without checking, along with the buffer made
    // first.
    if (!FitVertexBuffer() || !CreateComputePipeline() || !AllocateComputeSet(pool))
    {
        return false;
    }
    WriteComputeDescriptor();
    m_rasterProgram = m_material->GetProgram();
    m_graphicsDynamicOffsets.assign(m_rasterProgram->GetLayout().GetDynamicOffsetCount(), 0);
    // Stays empty for a program without this member, and Draw then skips pushing the width.
    m_widthOffset = FindPushMember(m_rasterProgram->GetLayout(), kWidthName);
    return CreateGraphicsPipeline(renderPass);
}

// True means the buffer fits the renderer's segment count, whether it was kept or replaced. The
// clamp leaves the renderer's own value alone, so an out-of-range count is warned about at each
// call.
bool VulkanSplinePipelineModule::FitVertexBuffer()
{
    const int32_t requested = m_renderer->segmentCount;
    const int32_t segments = std::clamp(requested, kMinSegments, kMaxSegments);
    if (segments != requested)
    {
        Logger::LogWarning("Spline: " + std::to_string(requested) + " segments are out of the range " +
                           std::to_string(kMinSegments) + " to " + std::to_string(kMaxSegments) +
                           "; drawn with " + std::to_string(segments));
    }
    // A strip needs one more vertex than it has segments: 10 segments take 11 vertices.
    const auto vertexCount = static_cast<uint32_t>(segments + 1);
    if (m_vertexBuffer && vertexCount == m_vertexCount)
    {
        return true;
    }
    // The compute pass writes the buffer as storage and the draw reads it as vertices. The CPU
    // never touches it, so device-local memory is enough.
    VulkanBuffer buffer =
        m_factory->CreateBuffer(static_cast<VkDeviceSize>(vertexCount) * kVertexSize,
                                VK_BUFFER_USAGE_STORAGE_BUFFER_BIT | VK_BUFFER_USAGE_VERTEX_BUFFER_BIT,
                                VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    if (!buffer)
    {
        Logger::LogError("Spline: could not create a curve buffer for " + std::to_string(vertexCount) +
                         " vertices");
        return false;
    }
    // Replaced only after the new buffer exists, so after a failure the old buffer and its count
    // still match and can be drawn.
    m_vertexBuffer = std::move(buffer);
    m_vertexCount = vertexCount;
    return true;
}

bool VulkanSplinePipelineModule::CreateComputePipeline()
{
    const VkComputePipelineCreateInfo info{
        .sType = VK_STRUCTURE_TYPE_COMPUTE_PIPELINE_CREATE_INFO,
        .stage = m_computeProgram->GetStageCreateInfo(),
        .layout = m_computeProgram->GetPipelineLayout(),
        .basePipelineHandle = VK_NULL_HANDLE,
        .basePipelineIndex = -1,
    };
    VkPipeline pipeline = VK_NULL_HANDLE;
    if (vkCreateComputePipelines(m_device, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline) != VK_SUCCESS)
    {
        return false;
    }
    m_computePipeline = OwnedPipeline(m_device, pipeline);
    return true;
}

bool VulkanSplinePipelineModule::AllocateComputeSet(VkDescriptorPool pool)
{
    const std::vector<VkDescriptorSetLayout>& layouts = m_computeProgram->GetSetLayouts();
    const BindingRecord* record = m_computeProgram->GetLayout().FindBinding(kVertexBufferName);
    // Only set 0 is allocated and bound, so a program that keeps its vertex buffer in another set
    // cannot be used.
    if (layouts.empty() || record == nullptr || record->set != 0)
    {
        return false;
    }
    const VkDescriptorSetAllocateInfo info{
        .sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO,
        .descriptorPool = pool,
        .descriptorSetCount = 1,
        .pSetLayouts = &layouts.front(),
    };
    return vkAllocateDescriptorSets(m_device, &info, &m_computeSet) == VK_SUCCESS;
}

// Points the set at the current buffer, and has to run again whenever FitVertexBuffer replaces it.
// The set must not be in use by the GPU at that time.
void VulkanSplinePipelineModule::WriteComputeDescriptor()
{
    const BindingRecord* record = m_computeProgram->GetLayout().FindBinding(kVertexBufferName);
    const VkDescriptorBufferInfo bufferInfo{
        .buffer = m_vertexBuffer.Get(), .offset = 0, .range = VK_WHOLE_SIZE};
    const VkWriteDescriptorSet write{
        .sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET,
        .dstSet = m_computeSet,
        .dstBinding = record->binding,
        .descriptorCount = 1,
        .descriptorType = record->type,
        .pBufferInfo = &bufferInfo,
    };
    vkUpdateDescriptorSets(m_device, 1, &write, 0, nullptr);
}

bool VulkanSplinePipelineModule::CreateGraphicsPipeline(VkRenderPass renderPass)
{
    const Rasterization::OpaquePipelineShape shape{
        .vertexBinding = kCurveBinding,
        .vertexAttributes = kCurveAttributes,
        .topology = VK_PRIMITIVE_TOPOLOGY_LINE_STRIP,
        .colorAttachmentCount = 1,
    };
    // Splines with the same program and render pass share one pipeline through the cache; the
    // lambda runs only when there is none yet.
    m_graphicsPipeline = m_pipelines->GetOrCreate(
        {m_rasterProgram, kCurveRecipe, renderPass, 0},
        [&] { return Rasterization::CreateOpaquePipeline(m_device, *m_rasterProgram, renderPass, shape); });
    return m_graphicsPipeline != nullptr;
}

// Has no effect before Create has set the raster program, as the offset array is not sized until
// then.
void VulkanSplinePipelineModule::SetDynamicOffset(const std::string& bindingName, uint32_t value)
{
    if (m_rasterProgram)
    {
        m_rasterProgram->GetLayout().SetDynamicOffset(m_graphicsDynamicOffsets, bindingName, value);
    }
}

// Returns whether a dispatch was recorded. It must be called outside a render pass and before Draw
// in the same command buffer.
bool VulkanSplinePipelineModule::RecordCurveGeneration(VkCommandBuffer commandBuffer)
{
    if (!m_renderer->isChanged)
    {
        return false;
    }
    m_renderer->isChanged = false;
    // A count changed since the last pass gets a buffer of its own size before it is written.
    if (FitVertexBuffer())
    {
        // Done before the set is bound below, because updating a set after binding it would
        // invalidate the command buffer. If the buffer could not be refitted, the old one is
        // regenerated at its old count.
        WriteComputeDescriptor();
    }
    const Core::BezierCurve& curve = m_renderer->curve;
    m_pushBlock = {
        .controlPoint1 = ToArray(curve.point1),
        .tileFactor = m_renderer->tileFactor,
        .controlPoint2 = ToArray(curve.point2),
        .curveLength = curve.InterpolateLength(1.0f),
        .controlPoint3 = ToArray(curve.point3),
    };
    // Copied only here, so a new width shows once the renderer is flagged as changed.
    m_width = m_renderer->width;

    vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_COMPUTE, m_computePipeline.Get());
    vkCmdPushConstants(commandBuffer, m_computeProgram->GetPipelineLayout(), VK_SHADER_STAGE_COMPUTE_BIT, 0,
                       sizeof(CurvePushBlock), &m_pushBlock);
    vkCmdBindDescriptorSets(
        commandBuffer, VK_PIPELINE_BIND_POINT_COMPUTE, m_computeProgram->GetPipelineLayout(), 0, 1,
        &m_computeSet, static_cast<uint32_t>(m_computeDynamicOffsets.size()), m_computeDynamicOffsets.data());
    // Starts one workgroup per vertex along x, so a curve of 10 segments dispatches 11.
    vkCmdDispatch(commandBuffer, m_vertexCount, 1, 1);

    // Without this barrier the vertex input stage could read the buffer while the compute shader
    // is still writing it.
    const VkBufferMemoryBarrier written{
        .sType = VK_STRUCTURE_TYPE_BUFFER_MEMORY_BARRIER,
        .srcAccessMask = VK_ACCESS_SHADER_WRITE_BIT,
        .dstAccessMask = VK_ACCESS_VERTEX_ATTRIBUTE_READ_BIT,
        .srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
        .dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
        .buffer = m_vertexBuffer.Get(),
        .offset = 0,
        .size = VK_WHOLE_SIZE,
    };
    vkCmdPipelineBarrier(commandBuffer, VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT,
                         VK_PIPELINE_STAGE_VERTEX_INPUT_BIT, 0, 0, nullptr, 1, &written, 0, nullptr);
    return true;
}

// Needs an open render pass compatible with the one given to Create, and a curve generated in this
// command buffer or an earlier frame.
void VulkanSplinePipelineModule::Draw(VkCommandBuffer commandBuffer) const
{
    vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, m_graphicsPipeline->Get());
    const VkBuffer vertexBuffer = m_vertexBuffer.Get();
    const VkDeviceSize offset = 0;
    vkCmdBindVertexBuffers(commandBuffer, 0, 1, &vertexBuffer, &offset);
    if (m_widthOffset)
    {
        vkCmdPushConstants(commandBuffer, m_material->GetPipelineLayout(), VK_SHADER_STAGE_ALL_GRAPHICS,
                           *m_widthOffset, sizeof(m_width), &m_width);
    }
    m_material->PushValues(commandBuffer);
    m_material->BindDescriptorSets(commandBuffer, m_graphicsDynamicOffsets);
    // In a line strip each vertex after the first adds a line, so 11 vertices draw the 10
    // segments.
    vkCmdDraw(commandBuffer, m_vertexCount, 1, 0, 0);
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Hybrid
