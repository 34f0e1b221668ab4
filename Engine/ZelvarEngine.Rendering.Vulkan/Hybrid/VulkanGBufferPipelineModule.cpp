/*
 * Draws the reflective entities into position, normal and mask images that the ray-tracing shaders
 * then read. Create checks the program, then makes one shared material, the render pass, the
 * targets, the descriptor sets and one draw per entity. Each frame RecordPass fills the images and
 * leaves them in GENERAL for the trace, and RecordAfterTrace returns them to a sampled layout, so
 * the two must be recorded as a pair around the trace. The attachment order, three colours and
 * then depth, is shared by the render pass, framebuffer, clear values and format tables.
 */
#include "Hybrid/VulkanGBufferPipelineModule.h"

#include "Core/Frame/ImageBarrier.h"
#include "Core/Resources/DebugName.h"
#include "Core/Scene/MaterialDescriptorPool.h"
#include "Core/Scene/ObjectTransformBuffer.h"
#include "Rasterization/ForwardRenderPass.h"

#include <ZelvarEngine/Logging/Logger.h>

namespace ZelvarEngine::Rendering::Vulkan::Hybrid
{
namespace
{
// Each draw's pipeline is created with this count, which must equal the number of colour
// references in the render pass.
constexpr uint32_t kColorAttachmentCount = 3;

// The old contents are never needed: each pass clears the image, so it can start from UNDEFINED
// whatever layout the last frame left. The results are stored because the trace reads them after
// the pass ends.
VkAttachmentDescription ColorAttachment(VkFormat format)
{
    return {
        .format = format,
        .samples = VK_SAMPLE_COUNT_1_BIT,
        .loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR,
        .storeOp = VK_ATTACHMENT_STORE_OP_STORE,
        .stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE,
        .stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE,
        .initialLayout = VK_IMAGE_LAYOUT_UNDEFINED,
        .finalLayout = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
    };
}

// Indexed together with kDebugNames and `m_images`; the order must also match the attachments in
// CreateRenderPass.
constexpr std::array<VkFormat, 3> kFormats{VulkanGBufferPipelineModule::kPositionFormat,
                                           VulkanGBufferPipelineModule::kNormalFormat,
                                           VulkanGBufferPipelineModule::kMaskFormat};
constexpr std::array<const char*, 3> kDebugNames{"G-buffer position", "G-buffer normal",
                                                 "G-buffer reflection mask"};
}  // namespace

VulkanGBufferPipelineModule::VulkanGBufferPipelineModule(VkDevice device, const VulkanBufferFactory& factory,
                                                         PipelineCache& pipelines)
    : m_device(device), m_factory(&factory), m_pipelines(&pipelines)
{
}

// Returns false only when the pass as a whole cannot work. An entity that cannot be drawn is
// skipped with a warning, so success may still mean fewer draws than entities.
bool VulkanGBufferPipelineModule::Create(const std::vector<TrackedEntity>& entities,
                                         std::shared_ptr<Rasterization::SPIRVRasterizationProgram> program,
                                         VkExtent2D extent, VkImageView depthView, uint32_t transformStride)
{
    const BindingRecord* transforms =
        program ? program->GetLayout().FindBinding(kObjectTransformBindingName) : nullptr;
    // All draws share one material and its descriptor sets, so the dynamic offset is the only
    // thing that selects an entity's transform. Without it, every draw would read the same one.
    if (transforms == nullptr || transforms->dynamicOffsetIndex < 0)
    {
        Logger::LogError(std::string("Hybrid renderer: the G-buffer program does not read \"") +
                         kObjectTransformBindingName +
                         "\" through a dynamic offset; no reflections are traced");
        return false;
    }
    // The built-in G-buffer program samples no material texture: it needs no fallback image.
    m_material = std::make_shared<Rasterization::VulkanRasterizationMaterial>(
        std::make_shared<Material>(program), program, m_device, nullptr);
    // The order matters: the framebuffer made by CreateTargets needs the render pass, and the sets
    // are laid out from the material made above.
    if (!CreateRenderPass() || !CreateTargets(extent, depthView) || !CreateDescriptorSets())
    {
        Logger::LogError("Hybrid renderer: could not create the G-buffer pass");
        return false;
    }
    for (const TrackedEntity& tracked : entities)
    {
        const auto renderer =
            std::dynamic_pointer_cast<GBufferRTReflectionRenderer>(tracked.entity->renderer);
        auto draw =
            std::make_shared<Rasterization::VulkanRasterizationPipelineModule>(m_device, *m_pipelines);
        // The null check comes first, since an entity with another kind of renderer has no mesh to
        // read here.
        if (!renderer || !draw->Create(renderer->mesh, m_material, m_renderPass.Get(), kColorAttachmentCount))
        {
            Logger::LogWarning("Hybrid renderer: entity \"" + tracked.entity->name +
                               "\" gets no reflections: its mesh cannot be drawn into the G-buffer");
            continue;
        }
        // The offset is in bytes from the buffer's start. With a stride of 256, the entity at
        // index 3 reads from byte 768. The index is the tracked one, not the position in
        // `entities`, which holds only the reflective ones.
        draw->SetDynamicOffset(kObjectTransformBindingName, tracked.index * transformStride);
        m_draws.push_back(std::move(draw));
    }
    return true;
}

bool VulkanGBufferPipelineModule::CreateRenderPass()
{
    const std::array<VkAttachmentDescription, 4> attachments{
        ColorAttachment(kPositionFormat),
        ColorAttachment(kNormalFormat),
        ColorAttachment(kMaskFormat),
        Rasterization::DepthAttachmentDescription(),
    };
    // The numbers are indices into `attachments`, and their position here is the shader's output
    // location; depth follows as index 3.
    const std::array<VkAttachmentReference, 3> colorReferences{{
        {0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL},
        {1, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL},
        {2, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL},
    }};
    m_renderPass = Rasterization::CreateSingleSubpassRenderPass(
        m_device, attachments, colorReferences, {3, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL});
    SetDebugName(m_factory->GetFunctions(), m_renderPass.Get(), "G-buffer pass");
    return static_cast<bool>(m_renderPass);
}

bool VulkanGBufferPipelineModule::CreateTargets(VkExtent2D extent, VkImageView depthView)
{
    // Also makes this usable for a resize: the render pass, sets and draws are kept, and only what
    // depends on the extent is replaced.
    DestroyTargets();
    m_extent = extent;
    std::array<VkImageView, 4> views{};
    for (size_t i = 0; i < m_images.size(); ++i)
    {
        // Colour attachment usage is for the pass, storage for access in GENERAL during the trace,
        // and sampled for the materials in the main pass.
        const VkImageCreateInfo info{
            .sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO,
            .imageType = VK_IMAGE_TYPE_2D,
            .format = kFormats[i],
            .extent = {extent.width, extent.height, 1},
            .mipLevels = 1,
            .arrayLayers = 1,
            .samples = VK_SAMPLE_COUNT_1_BIT,
            .tiling = VK_IMAGE_TILING_OPTIMAL,
            .usage =
                VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_STORAGE_BIT | VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT,
            .sharingMode = VK_SHARING_MODE_EXCLUSIVE,
            .initialLayout = VK_IMAGE_LAYOUT_UNDEFINED,
        };
        m_images[i] = m_factory->CreateImage(info);
        if (!m_images[i] || !m_images[i].CreateView(VK_IMAGE_ASPECT_COLOR_BIT))
        {
            // Images made earlier in the loop are released too, so a failure never leaves a
            // partial set behind.
            DestroyTargets();
            return false;
        }
        SetDebugName(m_factory->GetFunctions(), m_images[i], kDebugNames[i]);
        views[i] = m_images[i].GetView();
    }
    // The depth view is borrowed: DestroyTargets does not release it. It must stay valid while the
    // framebuffer is in use and be at least as large as `extent`.
    views[3] = depthView;
    const VkFramebufferCreateInfo info{
        .sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO,
        .renderPass = m_renderPass.Get(),
        .attachmentCount = static_cast<uint32_t>(views.size()),
        .pAttachments = views.data(),
        .width = extent.width,
        .height = extent.height,
        .layers = 1,
    };
    m_framebuffer = MakeOwned<OwnedFramebuffer>(vkCreateFramebuffer, m_device, info);
    SetDebugName(m_factory->GetFunctions(), m_framebuffer.Get(), "G-buffer framebuffer");
    return static_cast<bool>(m_framebuffer);
}

void VulkanGBufferPipelineModule::DestroyTargets()
{
    // The framebuffer refers to the image views, so it goes before them.
    m_framebuffer.Reset();
    for (VulkanImage& image : m_images)
    {
        image.Reset();
    }
}

bool VulkanGBufferPipelineModule::CreateDescriptorSets()
{
    const ProgramLayout& layout = m_material->GetProgram()->GetLayout();
    DescriptorPoolSizes sizes;
    sizes.AddProgram(layout);
    // The pool holds exactly one material's sets, since every draw shares them. A resize needs no
    // new ones because the targets are attachments, not descriptors of this program.
    m_descriptorPool = CreateDescriptorPool(m_device, sizes, layout.GetSetCount());
    return m_descriptorPool && m_material->AllocateDescriptorSets(m_descriptorPool.Get());
}

void VulkanGBufferPipelineModule::BindBuffer(const std::string& name, VkBuffer buffer, VkDeviceSize range)
{
    // Writes to the one shared material, so a single call serves every draw. Create must have
    // succeeded first.
    m_material->BindBuffer(name, buffer, range);
}

void VulkanGBufferPipelineModule::RecordPass(VkCommandBuffer commandBuffer, const ViewFrustum* frustum) const
{
    // Clear values are matched to attachments by index.
    std::array<VkClearValue, 4> clearValues{};
    clearValues[0].color = {{1.0f, 1.0f, 1.0f, 1.0f}};
    clearValues[1].color = {{1.0f, 1.0f, 1.0f, 1.0f}};
    // The mask has an unsigned integer format, so its clear goes through the `uint32` member.
    // Pixels no reflective entity covers keep this 0, which marks them as not reflecting.
    clearValues[2].color.uint32[0] = 0;
    clearValues[3].depthStencil = {1.0f, 0};
    Rasterization::BeginPassOverExtent(commandBuffer, m_renderPass.Get(), m_framebuffer.Get(), m_extent,
                                       clearValues);
    // Starts empty for each recording, because bindings made in another command buffer do not
    // carry over.
    Rasterization::BoundDrawState bound;
    Rasterization::DrawInView(commandBuffer, m_draws, frustum, bound);
    vkCmdEndRenderPass(commandBuffer);
    for (const VulkanImage& image : m_images)
    {
        // The render pass ends with the images in SHADER_READ_ONLY_OPTIMAL, but storage access
        // requires GENERAL. The barrier also makes the ray-tracing shaders wait for the colour
        // writes. It runs even when nothing was drawn, so the trace still finds cleared images in
        // the right layout.
        RecordImageBarrier(
            commandBuffer, image.Get(), VK_IMAGE_ASPECT_COLOR_BIT,
            {VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_IMAGE_LAYOUT_GENERAL,
             VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT | VK_ACCESS_SHADER_READ_BIT,
             VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_SHADER_WRITE_BIT, VK_PIPELINE_STAGE_ALL_GRAPHICS_BIT,
             VK_PIPELINE_STAGE_RAY_TRACING_SHADER_BIT_KHR});
    }
}

void VulkanGBufferPipelineModule::RecordAfterTrace(VkCommandBuffer commandBuffer) const
{
    for (const VulkanImage& image : m_images)
    {
        // Undoes the move to GENERAL so the main pass can sample the images. Only fragment shaders
        // are made to wait; a read in an earlier stage, such as a vertex shader, would need that
        // stage added here.
        RecordImageBarrier(
            commandBuffer, image.Get(), VK_IMAGE_ASPECT_COLOR_BIT,
            {VK_IMAGE_LAYOUT_GENERAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
             VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_SHADER_WRITE_BIT, VK_ACCESS_SHADER_READ_BIT,
             VK_PIPELINE_STAGE_RAY_TRACING_SHADER_BIT_KHR, VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT});
    }
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Hybrid
