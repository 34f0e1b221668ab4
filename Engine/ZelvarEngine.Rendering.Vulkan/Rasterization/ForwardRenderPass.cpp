/*
 * Builds the Vulkan objects a forward pass needs: the depth image, the render pass, a framebuffer
 * for each colour view, and the commands that open the pass. The pieces rely on one attachment
 * order, colour at index 0 and depth at index 1, which the render pass, the framebuffers and the
 * caller's clear values have to share. Creation failures come back as empty objects. A pass begun
 * here is left open, with viewport and scissor already set.
 */
#include "Rasterization/ForwardRenderPass.h"

#include <array>
#include <utility>

namespace ZelvarEngine::Rendering::Vulkan::Rasterization
{
VulkanImage CreateDepthAttachment(const VulkanBufferFactory& factory, VkExtent2D extent)
{
    // The usage names the depth attachment role alone, so sampling or copying this image would
    // need further usage flags here. Neither side of the extent may be zero.
    const VkImageCreateInfo info{
        .sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO,
        .imageType = VK_IMAGE_TYPE_2D,
        .format = kDepthFormat,
        .extent = {extent.width, extent.height, 1},
        .mipLevels = 1,
        .arrayLayers = 1,
        .samples = VK_SAMPLE_COUNT_1_BIT,
        .tiling = VK_IMAGE_TILING_OPTIMAL,
        .usage = VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT,
        .sharingMode = VK_SHARING_MODE_EXCLUSIVE,
        .initialLayout = VK_IMAGE_LAYOUT_UNDEFINED,
    };
    VulkanImage depth = factory.CreateImage(info);
    // The test for the image comes first, so a view is requested only when there is an image to
    // view. Without a view the image is of no use to a framebuffer, so both failures give the same
    // empty result.
    if (!depth || !depth.CreateView(VK_IMAGE_ASPECT_DEPTH_BIT))
    {
        return {};
    }
    return depth;
}

// Describes depth that lives for one pass: cleared at the start and undefined afterwards. A pass
// whose depth must survive has to change the store operation, as CreateForwardRenderPass does for
// split frames.
VkAttachmentDescription DepthAttachmentDescription()
{
    // An undefined initial layout lets the driver discard the old contents, which is harmless only
    // because the load operation clears. Loading instead requires the real layout here too.
    return {
        .format = kDepthFormat,
        .samples = VK_SAMPLE_COUNT_1_BIT,
        .loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR,
        .storeOp = VK_ATTACHMENT_STORE_OP_DONT_CARE,
        .stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE,
        .stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE,
        .initialLayout = VK_IMAGE_LAYOUT_UNDEFINED,
        .finalLayout = VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL,
    };
}

OwnedRenderPass CreateSingleSubpassRenderPass(VkDevice device,
                                              std::span<const VkAttachmentDescription> attachments,
                                              std::span<const VkAttachmentReference> colorReferences,
                                              const VkAttachmentReference& depthReference)
{
    // The attachment references are borrowed, not copied, so the caller's arrays have to live
    // until this function returns. Each reference holds an index into the attachments span.
    const VkSubpassDescription subpass{
        .pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS,
        .colorAttachmentCount = static_cast<uint32_t>(colorReferences.size()),
        .pColorAttachments = colorReferences.data(),
        .pDepthStencilAttachment = &depthReference,
    };
    // The pass's layout transitions and clears wait for earlier attachment writes of the frame (a
    // pass before it sharing the depth image) and for the swapchain image's acquire, whose
    // semaphore wait sits at the colour-output stage. Its writes and final layout transitions
    // come before whatever follows (a barrier, a sampling pass, a copy or the present).
    constexpr VkPipelineStageFlags kAttachmentStages = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT |
                                                       VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT |
                                                       VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT;
    // Only writes appear as source accesses, because earlier reads leave nothing to flush and the
    // stage masks alone order them.
    constexpr VkAccessFlags kAttachmentWrites =
        VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT | VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
    // The first dependency includes read accesses on its destination side because depth testing,
    // blending and loading read the attachments. The second makes the writes available but, with a
    // destination access of 0, not visible to any particular reader. A later pass or copy that
    // reads the results therefore still needs a barrier or dependency naming its own access.
    const std::array<VkSubpassDependency, 2> dependencies{{
        {
            .srcSubpass = VK_SUBPASS_EXTERNAL,
            .dstSubpass = 0,
            .srcStageMask = kAttachmentStages,
            .dstStageMask = kAttachmentStages,
            .srcAccessMask = kAttachmentWrites,
            .dstAccessMask = kAttachmentWrites | VK_ACCESS_COLOR_ATTACHMENT_READ_BIT |
                             VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_READ_BIT,
        },
        {
            .srcSubpass = 0,
            .dstSubpass = VK_SUBPASS_EXTERNAL,
            .srcStageMask = kAttachmentStages,
            .dstStageMask = VK_PIPELINE_STAGE_ALL_COMMANDS_BIT,
            .srcAccessMask = kAttachmentWrites,
            .dstAccessMask = 0,
        },
    }};
    const VkRenderPassCreateInfo info{
        .sType = VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO,
        .attachmentCount = static_cast<uint32_t>(attachments.size()),
        .pAttachments = attachments.data(),
        .subpassCount = 1,
        .pSubpasses = &subpass,
        .dependencyCount = static_cast<uint32_t>(dependencies.size()),
        .pDependencies = dependencies.data(),
    };
    return MakeOwned<OwnedRenderPass>(vkCreateRenderPass, device, info);
}

OwnedRenderPass CreateForwardRenderPass(VkDevice device, VkFormat colorFormat, ForwardPassPart part)
{
    const bool continued = part == ForwardPassPart::Continued;
    VkAttachmentDescription depth = DepthAttachmentDescription();
    // The last continued part stores its depth as well, since nothing here tells it that no other
    // part follows.
    if (part != ForwardPassPart::Whole)
    {
        // Depth stays for the part after, and a continued part starts from what the one before left.
        depth.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    }
    // Load operation and initial layout change together: loading from an undefined layout would
    // not preserve the depth. The layout named here is the one the part before ended in.
    if (continued)
    {
        depth.loadOp = VK_ATTACHMENT_LOAD_OP_LOAD;
        depth.initialLayout = VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL;
    }
    // Positions matter: colour is 0 and depth is 1, as in the references below and the views in
    // CreateFramebuffers. Every part leaves colour in the present layout, so a continued part
    // starts from that layout, and a frame can be presented after whichever part comes last.
    const std::array<VkAttachmentDescription, 2> attachments{{
        {
            .format = colorFormat,
            .samples = VK_SAMPLE_COUNT_1_BIT,
            .loadOp = continued ? VK_ATTACHMENT_LOAD_OP_LOAD : VK_ATTACHMENT_LOAD_OP_CLEAR,
            .storeOp = VK_ATTACHMENT_STORE_OP_STORE,
            .stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE,
            .stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE,
            .initialLayout = continued ? VK_IMAGE_LAYOUT_PRESENT_SRC_KHR : VK_IMAGE_LAYOUT_UNDEFINED,
            .finalLayout = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR,
        },
        depth,
    }};
    // Every part carries the same dependencies (a continued part reads and writes the attachments
    // only after the part before wrote them), since render passes differing in their dependencies
    // are not compatible: framebuffers and pipelines serve all of them.
    const VkAttachmentReference colorReference{0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
    return CreateSingleSubpassRenderPass(device, attachments, std::span(&colorReference, 1),
                                         {1, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL});
}

// The result follows the order of the colour views, so framebuffer 2 draws to view 2. All of them
// share one depth view, which works because the render pass dependencies order the depth writes of
// successive passes.
std::vector<OwnedFramebuffer> CreateFramebuffers(VkDevice device, VkRenderPass renderPass,
                                                 const std::vector<OwnedImageView>& colorViews,
                                                 VkImageView depthView, VkExtent2D extent)
{
    std::vector<OwnedFramebuffer> framebuffers;
    for (const OwnedImageView& colorView : colorViews)
    {
        // The order has to match the attachment descriptions of the render pass: colour first,
        // then depth.
        const std::array<VkImageView, 2> attachments{colorView.Get(), depthView};
        const VkFramebufferCreateInfo info{
            .sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO,
            .renderPass = renderPass,
            .attachmentCount = static_cast<uint32_t>(attachments.size()),
            .pAttachments = attachments.data(),
            .width = extent.width,
            .height = extent.height,
            .layers = 1,
        };
        OwnedFramebuffer framebuffer = MakeOwned<OwnedFramebuffer>(vkCreateFramebuffer, device, info);
        // One failure drops the framebuffers already made, so the caller gets a full list or none.
        // An empty list of views also gives an empty result, without any failure.
        if (!framebuffer)
        {
            return {};
        }
        framebuffers.push_back(std::move(framebuffer));
    }
    return framebuffers;
}

// The caller records its draws after this and ends the render pass itself. The command buffer must
// be recording and outside any other render pass.
void BeginPassOverExtent(VkCommandBuffer commandBuffer, VkRenderPass renderPass, VkFramebuffer framebuffer,
                         VkExtent2D extent, std::span<const VkClearValue> clearValues)
{
    // Clear values are matched to attachments by index, so depth's value is the second one in the
    // forward pass. Values for attachments that are loaded, as in a continued part, are ignored.
    const VkRenderPassBeginInfo begin{
        .sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO,
        .renderPass = renderPass,
        .framebuffer = framebuffer,
        .renderArea = {{0, 0}, extent},
        .clearValueCount = static_cast<uint32_t>(clearValues.size()),
        .pClearValues = clearValues.data(),
    };
    // Inline contents mean that the draws are recorded straight into this command buffer, not
    // through secondary ones.
    vkCmdBeginRenderPass(commandBuffer, &begin, VK_SUBPASS_CONTENTS_INLINE);
    // For an extent of 1920 by 1080 the viewport runs from 0 to 1920 and 0 to 1080 with depth 0 to
    // 1. The height is positive, so clip-space y points down the image.
    const VkViewport viewport{0.0f, 0.0f, static_cast<float>(extent.width), static_cast<float>(extent.height),
                              0.0f, 1.0f};
    const VkRect2D scissor{{0, 0}, extent};
    // Pipelines from CreateOpaquePipeline leave both states dynamic and hold no values of their
    // own, so they have to be set before the first draw.
    vkCmdSetViewport(commandBuffer, 0, 1, &viewport);
    vkCmdSetScissor(commandBuffer, 0, 1, &scissor);
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Rasterization
