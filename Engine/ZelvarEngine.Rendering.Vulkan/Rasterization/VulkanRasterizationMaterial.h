// Draws with a material: owns the material's descriptor sets (allocated from a context's
// pool), binds engine-provided buffers and images into them by name, and pushes the
// material's values as push constants before each draw. Values are pushed straight from the
// material's value buffer, so an edit shows in the next frame without any upload.
#pragma once

#include "Rasterization/SPIRVRasterizationProgram.h"

#include <ZelvarEngine/Rendering/Material.h>

#include <vulkan/vulkan.h>

#include <memory>
#include <string>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
class VulkanRasterizationMaterial
{
public:
    // Null when the material has no rasterization program.
    static std::shared_ptr<VulkanRasterizationMaterial> Create(std::shared_ptr<Material> material,
                                                               VkDevice device);

    VulkanRasterizationMaterial(std::shared_ptr<Material> material,
                                std::shared_ptr<SPIRVRasterizationProgram> program, VkDevice device);

    // One set per set layout of the program, then the textures the material already holds.
    bool AllocateDescriptorSets(VkDescriptorPool pool);
    // Names the program does not declare are ignored.
    void BindBuffer(const std::string& name, VkBuffer buffer, VkDeviceSize range);
    void BindImage(const std::string& name, VkImageView view);
    // Writes newly assigned textures, clears the material's change sets and pushes its values.
    void UpdateAndPush(VkCommandBuffer commandBuffer);
    // Binds every set from set 0 for graphics with one offset per dynamic binding, in order.
    void BindDescriptorSets(VkCommandBuffer commandBuffer, const std::vector<uint32_t>& dynamicOffsets) const;

    const std::shared_ptr<Material>& GetMaterial() const { return m_material; }
    const std::shared_ptr<SPIRVRasterizationProgram>& GetProgram() const { return m_program; }
    VkPipelineLayout GetPipelineLayout() const { return m_pipelineLayout; }
    const std::vector<VkDescriptorSet>& GetDescriptorSets() const { return m_descriptorSets; }

private:
    struct PushRange
    {
        uint32_t offset;
        const uint8_t* data;
        uint32_t size;
    };
    struct TextureDescriptor
    {
        uint32_t set = 0;
        uint32_t binding = 0;
        VkDescriptorType type = VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE;
        VkImageView view = VK_NULL_HANDLE;
    };

    void CollectPushRanges();
    void CollectTextureDescriptors();
    void WriteImage(uint32_t set, uint32_t binding, VkDescriptorType type, VkImageView view);

    std::shared_ptr<Material> m_material;
    VkDevice m_device;
    std::shared_ptr<SPIRVRasterizationProgram> m_program;
    VkPipelineLayout m_pipelineLayout;
    std::vector<PushRange> m_pushRanges;
    std::vector<VkDescriptorSet> m_descriptorSets;
    std::vector<TextureDescriptor> m_textureDescriptors;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
