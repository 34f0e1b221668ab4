/*
 * Creates the linear, repeating sampler that a program keeps in m_sampler. The base constructor
 * leaves that member empty, so a derived program that needs the sampler must call CreateSampler
 * itself.
 */
#include "Core/Shaders/SPIRVShaderProgram.h"

namespace ZelvarEngine::Rendering::Vulkan
{
void SPIRVShaderProgram::CreateSampler()
{
    m_sampler = CreateProgramSampler(m_device);
}

OwnedSampler CreateProgramSampler(VkDevice device)
{
    // With minLod and maxLod both 0, sampling stays at the view's base level, whatever mipmapMode
    // says.
    const VkSamplerCreateInfo samplerInfo{
        .sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO,
        .magFilter = VK_FILTER_LINEAR,
        .minFilter = VK_FILTER_LINEAR,
        .mipmapMode = VK_SAMPLER_MIPMAP_MODE_LINEAR,
        .addressModeU = VK_SAMPLER_ADDRESS_MODE_REPEAT,
        .addressModeV = VK_SAMPLER_ADDRESS_MODE_REPEAT,
        .addressModeW = VK_SAMPLER_ADDRESS_MODE_REPEAT,
        .mipLodBias = 0.0f,
        .anisotropyEnable = VK_FALSE,
        .compareEnable = VK_FALSE,
        .compareOp = VK_COMPARE_OP_ALWAYS,
        .minLod = 0.0f,
        .maxLod = 0.0f,
        .borderColor = VK_BORDER_COLOR_INT_OPAQUE_BLACK,
        .unnormalizedCoordinates = VK_FALSE,
    };
    return MakeOwned<OwnedSampler>(vkCreateSampler, device, samplerInfo);
}
}  // namespace ZelvarEngine::Rendering::Vulkan
