#include "Rasterization/VulkanRasterizationPipelineModule.h"

#include <array>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
namespace
{
// Engine vertices: position (3 floats) at byte 0, texture coordinates (2) at 12, normal (3) at 20.
// Spelled out: the shader-stage enumerator "Vertex" hides the vertex struct in this namespace.
static_assert(sizeof(ZelvarEngine::Vertex) == 32);
constexpr VkVertexInputBindingDescription kVertexBinding{0, sizeof(ZelvarEngine::Vertex),
                                                         VK_VERTEX_INPUT_RATE_VERTEX};
constexpr std::array<VkVertexInputAttributeDescription, 3> kVertexAttributes{{
    {0, 0, VK_FORMAT_R32G32B32_SFLOAT, 0},
    {1, 0, VK_FORMAT_R32G32_SFLOAT, 12},
    {2, 0, VK_FORMAT_R32G32B32_SFLOAT, 20},
}};
// The engine vertex layout with the opaque, depth-tested states below.
constexpr const char* kRecipe = "engine vertices, opaque, depth test less-than";
}  // namespace

bool VulkanRasterizationPipelineModule::Create(std::shared_ptr<Mesh> mesh,
                                               std::shared_ptr<VulkanRasterizationMaterial> material,
                                               VkRenderPass renderPass)
{
    m_mesh = std::move(mesh);
    if (!m_mesh || !material)
    {
        return false;
    }
    m_program = material->GetProgram();
    m_dynamicOffsets.assign(m_program->GetLayout().GetDynamicOffsetCount(), 0);
    m_meshController = std::dynamic_pointer_cast<VulkanMeshController>(m_mesh->GetGPUHandle());
    m_material = std::move(material);
    if (!m_meshController || !m_meshController->IsDrawable())
    {
        return false;
    }
    m_pipeline = m_pipelines->GetOrCreate({m_program, kRecipe, renderPass, 0},
                                          [&] { return CreatePipeline(renderPass); });
    return m_pipeline != nullptr;
}

OwnedPipeline VulkanRasterizationPipelineModule::CreatePipeline(VkRenderPass renderPass) const
{
    const VkPipelineVertexInputStateCreateInfo vertexInput{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO,
        .vertexBindingDescriptionCount = 1,
        .pVertexBindingDescriptions = &kVertexBinding,
        .vertexAttributeDescriptionCount = static_cast<uint32_t>(kVertexAttributes.size()),
        .pVertexAttributeDescriptions = kVertexAttributes.data(),
    };
    const VkPipelineInputAssemblyStateCreateInfo inputAssembly{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO,
        .topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST,
        .primitiveRestartEnable = VK_FALSE,
    };
    const VkPipelineViewportStateCreateInfo viewport{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO,
        .viewportCount = 1,
        .scissorCount = 1,
    };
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
    const VkPipelineDepthStencilStateCreateInfo depthStencil{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO,
        .depthTestEnable = VK_TRUE,
        .depthWriteEnable = VK_TRUE,
        .depthCompareOp = VK_COMPARE_OP_LESS,
        .depthBoundsTestEnable = VK_FALSE,
        .stencilTestEnable = VK_FALSE,
        .minDepthBounds = -1.0f,
        .maxDepthBounds = 1.0f,
    };
    const VkPipelineColorBlendAttachmentState blendAttachment{
        .blendEnable = VK_FALSE,
        .srcColorBlendFactor = VK_BLEND_FACTOR_ONE,
        .dstColorBlendFactor = VK_BLEND_FACTOR_ZERO,
        .colorBlendOp = VK_BLEND_OP_ADD,
        .srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE,
        .dstAlphaBlendFactor = VK_BLEND_FACTOR_ZERO,
        .alphaBlendOp = VK_BLEND_OP_ADD,
        .colorWriteMask = VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT |
                          VK_COLOR_COMPONENT_A_BIT,
    };
    const VkPipelineColorBlendStateCreateInfo colorBlend{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO,
        .logicOpEnable = VK_FALSE,
        .logicOp = VK_LOGIC_OP_COPY,
        .attachmentCount = 1,
        .pAttachments = &blendAttachment,
    };
    const std::array<VkDynamicState, 2> dynamicStates{VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR};
    const VkPipelineDynamicStateCreateInfo dynamicState{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO,
        .dynamicStateCount = static_cast<uint32_t>(dynamicStates.size()),
        .pDynamicStates = dynamicStates.data(),
    };
    const std::vector<VkPipelineShaderStageCreateInfo>& stages = m_program->GetStageCreateInfos();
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
        .layout = m_program->GetPipelineLayout(),
        .renderPass = renderPass,
        .subpass = 0,
        .basePipelineHandle = VK_NULL_HANDLE,
        .basePipelineIndex = -1,
    };
    VkPipeline pipeline = VK_NULL_HANDLE;
    if (vkCreateGraphicsPipelines(m_device, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline) != VK_SUCCESS)
    {
        return OwnedPipeline();
    }
    return OwnedPipeline(m_device, pipeline);
}

void VulkanRasterizationPipelineModule::SetDynamicOffset(const std::string& bindingName, uint32_t value)
{
    const BindingRecord* record = m_program ? m_program->GetLayout().FindBinding(bindingName) : nullptr;
    if (record != nullptr && record->dynamicOffsetIndex >= 0 &&
        static_cast<size_t>(record->dynamicOffsetIndex) < m_dynamicOffsets.size())
    {
        m_dynamicOffsets[record->dynamicOffsetIndex] = value;
    }
}

void VulkanRasterizationPipelineModule::Draw(VkCommandBuffer commandBuffer)
{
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
        m_material->UpdateAndPush(commandBuffer);
        bound.material = m_material.get();
    }
    const std::vector<VkDescriptorSet>& sets = m_material->GetDescriptorSets();
    if (!sets.empty())
    {
        vkCmdBindDescriptorSets(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS,
                                m_material->GetPipelineLayout(), 0, static_cast<uint32_t>(sets.size()),
                                sets.data(), static_cast<uint32_t>(m_dynamicOffsets.size()),
                                m_dynamicOffsets.data());
    }
    vkCmdDrawIndexed(commandBuffer, m_meshController->GetIndexCount(), 1, 0, 0, 0);
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
