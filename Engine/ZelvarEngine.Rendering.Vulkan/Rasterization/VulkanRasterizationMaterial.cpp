#include "Rasterization/VulkanRasterizationMaterial.h"

#include "Core/GPUAssets/VulkanTexture2DController.h"

#include <algorithm>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
namespace
{
constexpr VkShaderStageFlags kAllGraphicsStages = VK_SHADER_STAGE_ALL_GRAPHICS;

bool IsBufferDescriptor(VkDescriptorType type)
{
    return type == VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER || type == VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC ||
           type == VK_DESCRIPTOR_TYPE_STORAGE_BUFFER || type == VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC;
}

bool IsImageDescriptor(VkDescriptorType type)
{
    return type == VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE || type == VK_DESCRIPTOR_TYPE_STORAGE_IMAGE;
}

}  // namespace

std::shared_ptr<VulkanRasterizationMaterial> VulkanRasterizationMaterial::Create(
    std::shared_ptr<Material> material, VkDevice device)
{
    auto program =
        material ? std::dynamic_pointer_cast<SPIRVRasterizationProgram>(material->program) : nullptr;
    if (!program)
    {
        return nullptr;
    }
    return std::make_shared<VulkanRasterizationMaterial>(std::move(material), std::move(program), device);
}

VulkanRasterizationMaterial::VulkanRasterizationMaterial(std::shared_ptr<Material> material,
                                                         std::shared_ptr<SPIRVRasterizationProgram> program,
                                                         VkDevice device)
    : m_material(std::move(material)),
      m_device(device),
      m_program(std::move(program)),
      m_pipelineLayout(m_program->GetPipelineLayout())
{
    CollectPushRanges();
    CollectTextureDescriptors();
}

void VulkanRasterizationMaterial::CollectPushRanges()
{
    // One range per member at its reflected offset: the value buffer is packed, the block may
    // not be (padding between members must not shift later values).
    for (const PushConstantGroup& group : m_program->GetLayout().pushConstantGroups)
    {
        if (group.isInternal)
        {
            continue;
        }
        for (const PushConstantMember& member : group.members)
        {
            const auto property = m_material->properties.find(member.name);
            if (property != m_material->properties.end() && property->second.data != nullptr)
            {
                m_pushRanges.push_back(
                    {member.offset, property->second.data, std::min(member.size, property->second.size)});
            }
        }
    }
}

void VulkanRasterizationMaterial::CollectTextureDescriptors()
{
    uint32_t slotNumber = 0;
    for (const BindingRecord& record : m_program->GetLayout().bindings)
    {
        if (IsEngineName(record.name))
        {
            continue;
        }
        VkImageView view = VK_NULL_HANDLE;
        if (const auto slot = m_material->textures.find(record.name); slot != m_material->textures.end())
        {
            slot->second.slot = slotNumber;
            view = TextureView(slot->second.texture);
        }
        m_textureDescriptors.push_back({record.set, record.binding, record.type, view});
        ++slotNumber;
    }
}

bool VulkanRasterizationMaterial::AllocateDescriptorSets(VkDescriptorPool pool)
{
    const std::vector<VkDescriptorSetLayout>& layouts = m_program->GetSetLayouts();
    m_descriptorSets.assign(layouts.size(), VK_NULL_HANDLE);
    m_textureDescriptors.resize(m_material->textures.size());
    for (size_t set = 0; set < layouts.size(); ++set)
    {
        const VkDescriptorSetAllocateInfo info{
            .sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO,
            .descriptorPool = pool,
            .descriptorSetCount = 1,
            .pSetLayouts = &layouts[set],
        };
        if (vkAllocateDescriptorSets(m_device, &info, &m_descriptorSets[set]) != VK_SUCCESS)
        {
            return false;
        }
    }
    for (const TextureDescriptor& texture : m_textureDescriptors)
    {
        if (texture.view != VK_NULL_HANDLE)
        {
            WriteImage(texture.set, texture.binding, texture.type, texture.view);
        }
    }
    return true;
}

void VulkanRasterizationMaterial::BindBuffer(const std::string& name, VkBuffer buffer, VkDeviceSize range)
{
    const BindingRecord* record = m_program->GetLayout().FindBinding(name);
    if (record == nullptr || buffer == VK_NULL_HANDLE || !IsBufferDescriptor(record->type) ||
        record->set >= m_descriptorSets.size())
    {
        return;
    }
    const VkDescriptorBufferInfo bufferInfo{.buffer = buffer, .offset = 0, .range = range};
    const VkWriteDescriptorSet write{
        .sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET,
        .dstSet = m_descriptorSets[record->set],
        .dstBinding = record->binding,
        .descriptorCount = 1,
        .descriptorType = record->type,
        .pBufferInfo = &bufferInfo,
    };
    vkUpdateDescriptorSets(m_device, 1, &write, 0, nullptr);
}

void VulkanRasterizationMaterial::BindImage(const std::string& name, VkImageView view)
{
    const BindingRecord* record = m_program->GetLayout().FindBinding(name);
    if (record == nullptr || view == VK_NULL_HANDLE)
    {
        return;
    }
    WriteImage(record->set, record->binding, record->type, view);
}

void VulkanRasterizationMaterial::WriteImage(uint32_t set, uint32_t binding, VkDescriptorType type,
                                             VkImageView view)
{
    if (!IsImageDescriptor(type) || set >= m_descriptorSets.size())
    {
        return;
    }
    // Storage images are written in the general layout; sampled ones are read in shader-read-only layout.
    const VkDescriptorImageInfo imageInfo{
        .imageView = view,
        .imageLayout = type == VK_DESCRIPTOR_TYPE_STORAGE_IMAGE ? VK_IMAGE_LAYOUT_GENERAL
                                                                : VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
    };
    const VkWriteDescriptorSet write{
        .sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET,
        .dstSet = m_descriptorSets[set],
        .dstBinding = binding,
        .descriptorCount = 1,
        .descriptorType = type,
        .pImageInfo = &imageInfo,
    };
    vkUpdateDescriptorSets(m_device, 1, &write, 0, nullptr);
}

void VulkanRasterizationMaterial::UpdateAndPush(VkCommandBuffer commandBuffer)
{
    for (TextureSlot* slot : m_material->changedTextures)
    {
        const VkImageView view = TextureView(slot->texture);
        if (view != VK_NULL_HANDLE && slot->slot < m_textureDescriptors.size())
        {
            TextureDescriptor& descriptor = m_textureDescriptors[slot->slot];
            WriteImage(descriptor.set, descriptor.binding, descriptor.type, view);
            descriptor.view = view;
        }
    }
    m_material->changedTextures.clear();
    m_material->changedProperties.clear();
    for (const PushRange& range : m_pushRanges)
    {
        vkCmdPushConstants(commandBuffer, m_pipelineLayout, kAllGraphicsStages, range.offset, range.size,
                           range.data);
    }
}

void VulkanRasterizationMaterial::BindDescriptorSets(VkCommandBuffer commandBuffer,
                                                     const std::vector<uint32_t>& dynamicOffsets) const
{
    if (!m_descriptorSets.empty())
    {
        vkCmdBindDescriptorSets(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, m_pipelineLayout, 0,
                                static_cast<uint32_t>(m_descriptorSets.size()), m_descriptorSets.data(),
                                static_cast<uint32_t>(dynamicOffsets.size()), dynamicOffsets.data());
    }
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
