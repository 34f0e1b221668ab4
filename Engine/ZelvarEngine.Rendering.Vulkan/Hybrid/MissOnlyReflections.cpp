/*
 * Supplies constant images where traced reflections would be. The constructor settles which images
 * are wanted by asking the wrappers what their programs declare, Resize creates and binds them,
 * and the first Record after that clears each one to its value. Two flags link the calls: one says
 * the images exist, the other that their clears have been recorded.
 */
#include "Hybrid/MissOnlyReflections.h"

#include "Core/Frame/ImageBarrier.h"
#include "Hybrid/ReflectionPass.h"
#include "Hybrid/VulkanGBufferPipelineModule.h"
#include "RayTracing/TraceOutputImage.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <string>

namespace ZelvarEngine::Rendering::Vulkan::Hybrid
{
MissOnlyReflections::MissOnlyReflections(const VulkanBufferFactory& factory,
                                         const SceneMaterialWrappers& materials, const Color& missColor)
    : m_factory(&factory)
{
    const auto addIfRead = [&](const char* name, VkFormat format, const VkClearColorValue& value)
    {
        // The list is built only here, so the wrappers must already be added. When no program
        // declares a name, it stays empty and IsNeeded returns false.
        if (materials.AnyDeclares(name))
        {
            m_images.push_back({name, format, value, {}});
        }
    };
    // A trace writes the miss colour with full alpha.
    addIfRead(RayTracing::kOutputImageName, RayTracing::TraceOutputImage::kFormat,
              {.float32 = {missColor.r, missColor.g, missColor.b, 1.0f}});
    // Zero reads as zero in every format, the mask's unsigned one included.
    using GBuffer = VulkanGBufferPipelineModule;
    addIfRead(GBuffer::kImageNames[0], GBuffer::kPositionFormat, {});
    addIfRead(GBuffer::kImageNames[1], GBuffer::kNormalFormat, {});
    addIfRead(GBuffer::kImageNames[2], GBuffer::kMaskFormat, {});
}

bool MissOnlyReflections::Resize(VkExtent2D extent, const SceneMaterialWrappers& materials)
{
    // Both flags drop first, so after a zero extent or a failure halfway through the list, Record
    // does nothing, even if some images were made.
    m_hasTargets = false;
    m_filled = false;
    for (Image& image : m_images)
    {
        image.image.Reset();
    }
    // A window without a size has nothing to draw into yet.
    if (extent.width == 0 || extent.height == 0)
    {
        return true;
    }
    for (Image& image : m_images)
    {
        image.image = m_factory->CreateSampledImage(image.format, extent);
        if (!image.image)
        {
            Logger::LogError(std::string("Hybrid renderer: could not create the image \"") + image.name +
                             "\" of the reflections that miss");
            return false;
        }
        // A new image has a new view, so the materials must be bound again after each resize.
        materials.BindImage(image.name, image.image.GetView());
    }
    m_hasTargets = true;
    return true;
}

void MissOnlyReflections::Record(VkCommandBuffer commandBuffer)
{
    if (m_filled || !m_hasTargets)
    {
        return;
    }
    const VkImageSubresourceRange range{VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    for (const Image& image : m_images)
    {
        // UNDEFINED discards the old contents, which costs nothing because the clear overwrites
        // the whole image.
        RecordImageBarrier(
            commandBuffer, image.image.Get(), VK_IMAGE_ASPECT_COLOR_BIT,
            {VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 0, VK_ACCESS_TRANSFER_WRITE_BIT,
             VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT});
        vkCmdClearColorImage(commandBuffer, image.image.Get(), VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                             &image.value, 1, &range);
        RecordImageBarrier(commandBuffer, image.image.Get(), VK_IMAGE_ASPECT_COLOR_BIT,
                           {VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
                            VK_ACCESS_TRANSFER_WRITE_BIT, VK_ACCESS_SHADER_READ_BIT,
                            VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_ALL_GRAPHICS_BIT});
    }
    // Set when the clears are recorded, not when they run: this command buffer must be submitted,
    // or the images stay unfilled until the next Resize.
    m_filled = true;
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Hybrid
