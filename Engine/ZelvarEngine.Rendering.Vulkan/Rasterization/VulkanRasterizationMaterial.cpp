/*
 * Turns a material's reflected program layout into the descriptor writes and push-constant
 * commands that its draws need. The constructor works out from the layout which values to push and
 * which texture slots to fill. AllocateDescriptorSets must come next: until then the binding and
 * texture methods return without effect, so engine buffers and images have to be bound after it,
 * and again after each new allocation. PushValues and BindDescriptorSets then record the result
 * into a command buffer.
 */
#include "Rasterization/VulkanRasterizationMaterial.h"

#include <algorithm>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
namespace
{
// Passed with each push. Vulkan requires these flags to agree with the stages of the pipeline
// layout's range that covers the pushed bytes, so a change here has to go together with the
// layout.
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
    std::shared_ptr<Material> material, VkDevice device,
    std::shared_ptr<const VulkanTexture2DController> fallback)
{
    // A null material, a material without a program and a program of another kind all end up as a
    // null pointer here.
    auto program =
        material ? std::dynamic_pointer_cast<SPIRVRasterizationProgram>(material->program) : nullptr;
    if (!program)
    {
        return nullptr;
    }
    return std::make_shared<VulkanRasterizationMaterial>(std::move(material), std::move(program), device,
                                                         std::move(fallback));
}

// The parameters are moved from, so the pipeline layout is read through m_program. This works
// because m_program is declared before m_pipelineLayout and is therefore initialised first.
VulkanRasterizationMaterial::VulkanRasterizationMaterial(
    std::shared_ptr<Material> material, std::shared_ptr<SPIRVRasterizationProgram> program, VkDevice device,
    std::shared_ptr<const VulkanTexture2DController> fallback)
    : m_material(std::move(material)),
      m_device(device),
      m_program(std::move(program)),
      m_fallback(std::move(fallback)),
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
            // A member without a matching property gets no range, so PushValues leaves its bytes
            // in the block untouched.
            if (property != m_material->properties.end() && property->second.data != nullptr)
            {
                // The range keeps a pointer to the value and not a copy, so the material's storage
                // must stay in place while this wrapper pushes. The smaller size wins, to read no
                // further than the property and write no further than the member: a 16-byte member
                // with a 12-byte property pushes 12 bytes.
                m_pushRanges.push_back(
                    {member.offset, property->second.data, std::min(member.size, property->second.size)});
            }
        }
    }
}

void VulkanRasterizationMaterial::CollectTextureDescriptors()
{
    // Every sampled image a material may fill; engine images are bound by the context.
    for (const BindingRecord& record : m_program->GetLayout().bindings)
    {
        if (!IsEngineName(record.name) && record.type == VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE)
        {
            m_textureDescriptors.push_back({record.set, record.binding, record.name, {}});
        }
    }
}

// After a false return the wrapper must not be bound or written: the vector already has its full
// size, but the set that failed and those after it are null.
bool VulkanRasterizationMaterial::AllocateDescriptorSets(VkDescriptorPool pool)
{
    const std::vector<VkDescriptorSetLayout>& layouts = m_program->GetSetLayouts();
    m_descriptorSets.assign(layouts.size(), VK_NULL_HANDLE);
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
    for (TextureDescriptor& texture : m_textureDescriptors)
    {
        // The new sets hold no images yet. Without forgetting the earlier writes, UpdateTextures
        // would take unchanged textures as done and leave their bindings unwritten.
        texture.written.Reset();
    }
    UpdateTextures();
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
    // For a dynamic descriptor the offset given at bind time is added to this zero, and the range
    // counts from there: range 64 with dynamic offset 256 shows the shader bytes 256 to 319.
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
    // The reflected type decides between sampled and storage image; WriteImage drops a name that
    // was declared as anything else, such as a buffer.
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

void VulkanRasterizationMaterial::UpdateTextures()
{
    // Has to come before TakeChange, which would otherwise hand out a changed view that WriteImage
    // then drops for lack of a set.
    if (m_descriptorSets.empty())
    {
        return;
    }
    for (TextureDescriptor& texture : m_textureDescriptors)
    {
        // A null view means that there is nothing new to write for this slot.
        if (const VkImageView view = texture.written.TakeChange(m_material, texture.slotName, m_fallback))
        {
            WriteImage(texture.set, texture.binding, VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE, view);
        }
    }
}

void VulkanRasterizationMaterial::PushValues(VkCommandBuffer commandBuffer) const
{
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
        // Vulkan consumes the offsets by set and then by binding number, and their count must
        // equal the number of dynamic descriptors in all the sets. Dynamic bindings 0 and 3 in set
        // 0 and 1 in set 1 take three offsets, in that order.
        vkCmdBindDescriptorSets(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, m_pipelineLayout, 0,
                                static_cast<uint32_t>(m_descriptorSets.size()), m_descriptorSets.data(),
                                static_cast<uint32_t>(dynamicOffsets.size()), dynamicOffsets.data());
    }
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
