// One spline drawn as a line strip: a compute pass with the built-in curve program writes the
// curve's vertices into a device-local buffer whenever the spline renderer is marked changed,
// and the main pass draws that buffer with the renderer's material. The buffer follows the
// renderer's segment count (limited to 1 to 10000 segments), so a raised count never writes
// past it.
#pragma once

#include "Compute/SPIRVComputeProgram.h"
#include "Core/PipelineCache.h"
#include "Core/Resources/VulkanBuffer.h"
#include "Core/Resources/VulkanBufferFactory.h"
#include "Rasterization/VulkanRasterizationMaterial.h"

#include <ZelvarEngine/Scene/Renderer.h>

#include <vulkan/vulkan.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::Hybrid
{
// The curve program's push block: the control points with the tile factor and curve length in
// the padding after the first two.
struct CurvePushBlock
{
    std::array<float, 3> controlPoint1{};
    float tileFactor = 1.0f;
    std::array<float, 3> controlPoint2{};
    float curveLength = 0.0f;
    std::array<float, 3> controlPoint3{};
};
static_assert(sizeof(CurvePushBlock) == 44);

class VulkanSplinePipelineModule
{
public:
    static constexpr int32_t kMinSegments = 1;
    static constexpr int32_t kMaxSegments = 10000;
    // Position, uv, normal and tangent of one curve vertex.
    static constexpr uint32_t kVertexSize = 44;

    // `factory` and `pipelines` must outlive the module.
    VulkanSplinePipelineModule(VkDevice device, const VulkanBufferFactory& factory, PipelineCache& pipelines);
    VulkanSplinePipelineModule(const VulkanSplinePipelineModule&) = delete;
    VulkanSplinePipelineModule& operator=(const VulkanSplinePipelineModule&) = delete;

    // False when the renderer, its material wrapper or the curve program is missing, the curve
    // program has no "_vertexBuffer", or a buffer, descriptor set or pipeline cannot be made.
    bool Create(std::shared_ptr<SplineRenderer> renderer,
                std::shared_ptr<Rasterization::VulkanRasterizationMaterial> material,
                std::shared_ptr<Compute::SPIRVComputeProgram> computeProgram, VkRenderPass renderPass,
                VkDescriptorPool pool);
    // Sets the graphics dynamic offset of the named binding; other names are ignored.
    void SetDynamicOffset(const std::string& bindingName, uint32_t value);

    // Outside any render pass: when the renderer is marked changed, clears the mark, regenerates
    // the curve and makes the writes visible to the vertex input. Returns whether it did.
    bool RecordCurveGeneration(VkCommandBuffer commandBuffer);
    // Inside the main pass (viewport and scissor set).
    void Draw(VkCommandBuffer commandBuffer) const;

private:
    // Makes the buffer hold the renderer's current (limited) vertex count; false when a new
    // buffer cannot be made (the old one stays).
    bool FitVertexBuffer();
    void WriteComputeDescriptor();
    bool CreateComputePipeline();
    bool AllocateComputeSet(VkDescriptorPool pool);
    bool CreateGraphicsPipeline(VkRenderPass renderPass);

    VkDevice m_device;
    const VulkanBufferFactory* m_factory;
    PipelineCache* m_pipelines;
    VulkanBuffer m_vertexBuffer;
    uint32_t m_vertexCount = 0;
    std::shared_ptr<Compute::SPIRVComputeProgram> m_computeProgram;
    OwnedPipeline m_computePipeline;
    VkDescriptorSet m_computeSet = VK_NULL_HANDLE;
    CurvePushBlock m_pushBlock;
    std::optional<uint32_t> m_widthOffset;
    std::shared_ptr<SplineRenderer> m_renderer;
    PipelineCache::SharedPipeline m_graphicsPipeline;
    std::shared_ptr<Rasterization::VulkanRasterizationMaterial> m_material;
    std::shared_ptr<Rasterization::SPIRVRasterizationProgram> m_rasterProgram;
    std::vector<uint32_t> m_graphicsDynamicOffsets;
    std::vector<uint32_t> m_computeDynamicOffsets;
    float m_width = 1.0f;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::Hybrid
