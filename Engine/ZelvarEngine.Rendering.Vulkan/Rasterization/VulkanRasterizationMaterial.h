// Draws with a material: owns the material's descriptor sets (allocated from a context's
// pool), binds engine-provided buffers and images into them by name, and pushes the
// material's values as push constants before each draw. Values are pushed straight from the
// material's value buffer, so an edit shows in the next frame without any upload. Textures are
// compared with what this wrapper last wrote before each frame, so every view of a shared
// material follows a texture change or reload; the material itself is only read.
#pragma once

#include "Core/GPUAssets/SlotTexture.h"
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
    // Null when the material has no rasterization program. Texture slots without an image on
    // the GPU are drawn with `fallback`.
    static std::shared_ptr<VulkanRasterizationMaterial> Create(
        std::shared_ptr<Material> material, VkDevice device,
        std::shared_ptr<const VulkanTexture2DController> fallback);

    VulkanRasterizationMaterial(std::shared_ptr<Material> material,
                                std::shared_ptr<SPIRVRasterizationProgram> program, VkDevice device,
                                std::shared_ptr<const VulkanTexture2DController> fallback);

    // One set per set layout of the program, then the material's textures.
    bool AllocateDescriptorSets(VkDescriptorPool pool);
    // Names the program does not declare are ignored.
    void BindBuffer(const std::string& name, VkBuffer buffer, VkDeviceSize range);
    void BindImage(const std::string& name, VkImageView view);
    // Writes the texture slots whose image changed since this wrapper last wrote them. Called
    // between frames, never while a command buffer that bound the sets is being recorded.
    void UpdateTextures();
    // Pushes the material's values.
    void PushValues(VkCommandBuffer commandBuffer) const;
    // The material took another program since this wrapper was made: it must be made again.
    bool IsStale() const { return m_material->program != m_program; }
    // Binds every set from set 0 for graphics with one offset per dynamic binding, in order.
    void BindDescriptorSets(VkCommandBuffer commandBuffer, const std::vector<uint32_t>& dynamicOffsets) const;

    const std::shared_ptr<Material>& GetMaterial() const { return m_material; }
    const std::shared_ptr<SPIRVRasterizationProgram>& GetProgram() const { return m_program; }
    VkPipelineLayout GetPipelineLayout() const { return m_pipelineLayout; }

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
        std::string slotName;
        WrittenSlotTexture written;
    };

    void CollectPushRanges();
    void CollectTextureDescriptors();
    void WriteImage(uint32_t set, uint32_t binding, VkDescriptorType type, VkImageView view);

    std::shared_ptr<Material> m_material;
    VkDevice m_device;
    std::shared_ptr<SPIRVRasterizationProgram> m_program;
    std::shared_ptr<const VulkanTexture2DController> m_fallback;
    VkPipelineLayout m_pipelineLayout;
    std::vector<PushRange> m_pushRanges;
    std::vector<VkDescriptorSet> m_descriptorSets;
    std::vector<TextureDescriptor> m_textureDescriptors;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
