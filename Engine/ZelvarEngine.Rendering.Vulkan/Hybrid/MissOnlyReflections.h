// The reflection images of a scene that traces nothing, for the materials that read them: the
// output holds the scene's colour (every reflection misses, as a trace of an empty scene shows)
// and the G-buffer images hold zeros (no pixel reflects). Only the images the scene's materials
// read are made, and they are filled once after each prepare or resize, so a frame costs nothing.
#pragma once

#include "Core/Resources/VulkanBufferFactory.h"
#include "Core/Resources/VulkanImage.h"
#include "Hybrid/SceneMaterialWrappers.h"

#include <ZelvarEngine/Math/Color.h>

#include <vulkan/vulkan.h>

#include <vector>

namespace ZelvarEngine::Rendering::Vulkan::Hybrid
{
class MissOnlyReflections
{
public:
    // `factory` must outlive the images.
    MissOnlyReflections(const VulkanBufferFactory& factory, const SceneMaterialWrappers& materials,
                        const Color& missColor);

    // Whether any of the scene's materials reads a reflection image.
    bool IsNeeded() const { return !m_images.empty(); }
    // New images at `extent`, bound by name on `materials` and filled by the next `Record`. False,
    // with the reason logged, when they cannot be made; a zero extent leaves none until the next.
    bool Resize(VkExtent2D extent, const SceneMaterialWrappers& materials);
    // Outside any render pass: fills images that are new and leaves them ready for the fragment
    // shaders; records nothing otherwise.
    void Record(VkCommandBuffer commandBuffer);

    bool HasTargets() const { return m_hasTargets; }

private:
    struct Image
    {
        const char* name;
        VkFormat format;
        VkClearColorValue value;
        VulkanImage image;
    };

    const VulkanBufferFactory* m_factory;
    std::vector<Image> m_images;
    bool m_hasTargets = false;
    bool m_filled = false;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::Hybrid
