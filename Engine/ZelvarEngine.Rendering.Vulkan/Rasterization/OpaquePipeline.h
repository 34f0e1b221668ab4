// The opaque graphics pipeline the rasterizing modules draw with: depth test and write with
// "less", no culling, no blending, dynamic viewport and scissor, one sample. What differs
// between the modules is the shape: the vertex layout, the topology, how many colour
// attachments the render pass writes, whether the depth test and write are on, and whether the
// colour is laid over what is there by its alpha (fading overlay lines).
#pragma once

#include "Core/Resources/VulkanHandle.h"
#include "Rasterization/SPIRVRasterizationProgram.h"

#include <vulkan/vulkan.h>

#include <cstdint>
#include <span>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
struct OpaquePipelineShape
{
    VkVertexInputBindingDescription vertexBinding{};
    std::span<const VkVertexInputAttributeDescription> vertexAttributes;
    VkPrimitiveTopology topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
    uint32_t colorAttachmentCount = 1;
    // Overlays test against the scene's depth without changing it, or ignore it.
    bool depthTest = true;
    bool depthWrite = true;
    bool blendByAlpha = false;
};

// Empty when the device refuses the pipeline.
OwnedPipeline CreateOpaquePipeline(VkDevice device, const SPIRVRasterizationProgram& program,
                                   VkRenderPass renderPass, const OpaquePipelineShape& shape);
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
