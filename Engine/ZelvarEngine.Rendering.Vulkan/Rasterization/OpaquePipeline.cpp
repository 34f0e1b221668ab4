/*
 * Turns a shader program and a small shape description into a complete graphics pipeline for
 * subpass 0 of a render pass. Each fixed-function state is filled in as a local structure, partly
 * from the shape and partly with constants, and a single creation call reads them all together.
 * Stages and layout come from the program, while viewport and scissor are left for the command
 * buffer to supply.
 */
#include "Rasterization/OpaquePipeline.h"

#include <array>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
OwnedPipeline CreateOpaquePipeline(VkDevice device, const SPIRVRasterizationProgram& program,
                                   VkRenderPass renderPass, const OpaquePipelineShape& shape)
{
    // There is a single vertex binding, so every attribute must refer to its binding number. The
    // structure points into the shape, whose attribute array has to stay alive until the pipeline
    // is created.
    const VkPipelineVertexInputStateCreateInfo vertexInput{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO,
        .vertexBindingDescriptionCount = 1,
        .pVertexBindingDescriptions = &shape.vertexBinding,
        .vertexAttributeDescriptionCount = static_cast<uint32_t>(shape.vertexAttributes.size()),
        .pVertexAttributeDescriptions = shape.vertexAttributes.data(),
    };
    const VkPipelineInputAssemblyStateCreateInfo inputAssembly{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO,
        .topology = shape.topology,
        .primitiveRestartEnable = VK_FALSE,
    };
    // The counts are required, but the viewport and scissor pointers may stay null only because
    // both states are declared dynamic below.
    const VkPipelineViewportStateCreateInfo viewport{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO,
        .viewportCount = 1,
        .scissorCount = 1,
    };
    // With culling off, both sides of a triangle are drawn and the winding discards nothing. A
    // line width other than 1 would need the wideLines device feature.
    const VkPipelineRasterizationStateCreateInfo rasterization{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO,
        .polygonMode = VK_POLYGON_MODE_FILL,
        .cullMode = VK_CULL_MODE_NONE,
        .frontFace = VK_FRONT_FACE_COUNTER_CLOCKWISE,
        .depthBiasEnable = VK_FALSE,
        .lineWidth = 1.0f,
    };
    const VkPipelineMultisampleStateCreateInfo multisample{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO,
        .rasterizationSamples = VK_SAMPLE_COUNT_1_BIT,
        .sampleShadingEnable = VK_FALSE,
        .minSampleShading = 1.0f,
    };
    // With "less", a fragment at exactly the stored depth is rejected, so of two equal surfaces
    // the one drawn first stays. Vulkan writes no depth while the depth test is off, so depthWrite
    // has an effect only together with depthTest.
    const VkPipelineDepthStencilStateCreateInfo depthStencil{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO,
        .depthTestEnable = shape.depthTest ? VK_TRUE : VK_FALSE,
        .depthWriteEnable = shape.depthWrite ? VK_TRUE : VK_FALSE,
        .depthCompareOp = VK_COMPARE_OP_LESS,
        .depthBoundsTestEnable = VK_FALSE,
        .stencilTestEnable = VK_FALSE,
        .minDepthBounds = -1.0f,
        .maxDepthBounds = 1.0f,
    };
    // With blending on, a source of 0.8 at alpha 0.25 over a target of 0.4 gives 0.8 * 0.25 + 0.4
    // * 0.75 = 0.5. With blending off, the source replaces the target.
    const VkPipelineColorBlendAttachmentState opaque{
        .blendEnable = shape.blendByAlpha ? VK_TRUE : VK_FALSE,
        .srcColorBlendFactor = shape.blendByAlpha ? VK_BLEND_FACTOR_SRC_ALPHA : VK_BLEND_FACTOR_ONE,
        .dstColorBlendFactor =
            shape.blendByAlpha ? VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA : VK_BLEND_FACTOR_ZERO,
        .colorBlendOp = VK_BLEND_OP_ADD,
        // A blended colour leaves the target's alpha as it was.
        .srcAlphaBlendFactor = shape.blendByAlpha ? VK_BLEND_FACTOR_ZERO : VK_BLEND_FACTOR_ONE,
        .dstAlphaBlendFactor = shape.blendByAlpha ? VK_BLEND_FACTOR_ONE : VK_BLEND_FACTOR_ZERO,
        .alphaBlendOp = VK_BLEND_OP_ADD,
        .colorWriteMask = VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT |
                          VK_COLOR_COMPONENT_A_BIT,
    };
    // Every colour attachment gets the same state, so the independentBlend feature is not needed.
    // The count must equal the number of colour references in the subpass.
    const std::vector<VkPipelineColorBlendAttachmentState> blendAttachments(shape.colorAttachmentCount,
                                                                            opaque);
    const VkPipelineColorBlendStateCreateInfo colorBlend{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO,
        .logicOpEnable = VK_FALSE,
        .logicOp = VK_LOGIC_OP_COPY,
        .attachmentCount = static_cast<uint32_t>(blendAttachments.size()),
        .pAttachments = blendAttachments.data(),
    };
    // A command buffer must set both before drawing with this pipeline, as BeginPassOverExtent
    // does.
    const std::array<VkDynamicState, 2> dynamicStates{VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR};
    const VkPipelineDynamicStateCreateInfo dynamicState{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO,
        .dynamicStateCount = static_cast<uint32_t>(dynamicStates.size()),
        .pDynamicStates = dynamicStates.data(),
    };
    const std::vector<VkPipelineShaderStageCreateInfo>& stages = program.GetStageCreateInfos();
    // Everything this refers to is a local, the shape or the program, and all of it is needed only
    // until the creation call returns. The pipeline also works with any render pass compatible
    // with the one given.
    const VkGraphicsPipelineCreateInfo info{
        .sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO,
        .stageCount = static_cast<uint32_t>(stages.size()),
        .pStages = stages.data(),
        .pVertexInputState = &vertexInput,
        .pInputAssemblyState = &inputAssembly,
        .pTessellationState = nullptr,
        .pViewportState = &viewport,
        .pRasterizationState = &rasterization,
        .pMultisampleState = &multisample,
        .pDepthStencilState = &depthStencil,
        .pColorBlendState = &colorBlend,
        .pDynamicState = &dynamicState,
        .layout = program.GetPipelineLayout(),
        .renderPass = renderPass,
        .subpass = 0,
        .basePipelineHandle = VK_NULL_HANDLE,
        .basePipelineIndex = -1,
    };
    VkPipeline pipeline = VK_NULL_HANDLE;
    // No Vulkan pipeline cache is passed, so repeated calls with the same shape each create a
    // separate pipeline.
    if (vkCreateGraphicsPipelines(device, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline) != VK_SUCCESS)
    {
        return OwnedPipeline();
    }
    return OwnedPipeline(device, pipeline);
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
