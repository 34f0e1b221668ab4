/*
 * Turns raw Vulkan calls into small building blocks for hand-written render loops: buffers,
 * images, layouts, pipelines, packed mesh data and a frame loop on a headless surface. The
 * creation functions return structs or handles that own what they made, and failures detected by
 * Check or the memory search become exceptions. Mesh drawing fits together by convention:
 * CreateMeshBuffers packs the data, CreateMeshPipeline describes the same vertex layout, and
 * BeginMeshPass binds both. MinimalPresenter runs one frame at a time, calling back to the user to
 * record the commands between acquiring an image and presenting it.
 */
#include "MinimalVulkan.h"

#include <array>
#include <limits>
#include <map>
#include <stdexcept>

namespace RendererBenchmarks
{
using namespace ZelvarEngine::Rendering::Vulkan;

namespace
{
// The largest 64-bit value makes Vulkan wait without a time limit.
constexpr uint64_t kNoTimeout = std::numeric_limits<uint64_t>::max();
}  // namespace

// Anything but VK_SUCCESS throws, including positive status codes such as VK_SUBOPTIMAL_KHR. The
// message carries the numeric result, for example "minimal loop: mapping failed (-1)".
void Check(VkResult result, const char* what)
{
    if (result != VK_SUCCESS)
    {
        throw std::runtime_error(std::string("minimal loop: ") + what + " failed (" + std::to_string(result) +
                                 ")");
    }
}

// Returns the first memory type that the resource allows and that has every requested property.
// Extra properties do not rule a type out.
uint32_t MemoryType(VkPhysicalDevice physicalDevice, uint32_t typeBits, VkMemoryPropertyFlags flags)
{
    VkPhysicalDeviceMemoryProperties properties{};
    vkGetPhysicalDeviceMemoryProperties(physicalDevice, &properties);
    for (uint32_t i = 0; i < properties.memoryTypeCount; ++i)
    {
        // Bit i of typeBits says whether type i is allowed. With typeBits 0b1010, types 0 and 2
        // are skipped, and type 3 is chosen if type 1 lacks one of the flags. Comparing with
        // flags, not with zero, demands all of them together.
        if ((typeBits & (1u << i)) && (properties.memoryTypes[i].propertyFlags & flags) == flags)
        {
            return i;
        }
    }
    throw std::runtime_error("minimal loop: no suitable memory type");
}

// Creates a buffer with memory of its own that stays mapped, so callers can write through `mapped`
// at any time. Vulkan does not accept a size of zero.
MinimalBuffer CreateHostBuffer(const MinimalDevice& device, VkDeviceSize size, VkBufferUsageFlags usage)
{
    MinimalBuffer created;
    const VkBufferCreateInfo info{
        .sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO, .size = size, .usage = usage};
    created.buffer = Created<OwnedBuffer>(vkCreateBuffer, device.device, info, "buffer creation");
    VkMemoryRequirements requirements{};
    vkGetBufferMemoryRequirements(device.device, created.buffer.Get(), &requirements);
    // Whether a device address is wanted follows from the usage alone, and it affects both the
    // allocation and the lookup at the end.
    const bool addressed = (usage & VK_BUFFER_USAGE_SHADER_DEVICE_ADDRESS_BIT) != 0;
    const VkMemoryAllocateFlagsInfo addressFlags{
        .sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_FLAGS_INFO,
        .flags = VK_MEMORY_ALLOCATE_DEVICE_ADDRESS_BIT,
    };
    // The allocation uses the driver's required size, which can exceed the requested one. Memory
    // behind a buffer with the address usage must itself be allocated with the address flag.
    // Coherent memory is requested so that host writes need no explicit flush.
    const VkMemoryAllocateInfo allocation{
        .sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO,
        .pNext = addressed ? &addressFlags : nullptr,
        .allocationSize = requirements.size,
        .memoryTypeIndex =
            MemoryType(device.physicalDevice, requirements.memoryTypeBits,
                       VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT),
    };
    created.memory = Created<OwnedMemory>(vkAllocateMemory, device.device, allocation, "buffer memory");
    // Memory has to be bound before the address lookup below, because the address belongs to the
    // bound range.
    vkBindBufferMemory(device.device, created.buffer.Get(), created.memory.Get(), 0);
    // The mapping is not undone here: freeing the memory ends it.
    Check(vkMapMemory(device.device, created.memory.Get(), 0, VK_WHOLE_SIZE, 0, &created.mapped), "mapping");
    if (addressed)
    {
        const VkBufferDeviceAddressInfo addressInfo{.sType = VK_STRUCTURE_TYPE_BUFFER_DEVICE_ADDRESS_INFO,
                                                    .buffer = created.buffer.Get()};
        created.address = vkGetBufferDeviceAddress(device.device, &addressInfo);
    }
    return created;
}

// Creates a two-dimensional image with one mip level and one layer, its memory and a view of the
// whole image. `aspect` must suit the format, colour for colour formats and depth for depth
// formats.
MinimalImage CreateImage(const MinimalDevice& device, VkExtent2D extent, VkFormat format,
                         VkImageUsageFlags usage, VkImageAspectFlags aspect)
{
    MinimalImage created;
    // The initial layout is left at zero, which is undefined, so the image has to be moved to
    // another layout before its first use. Optimal tiling leaves the texel order to the driver, so
    // the contents cannot be written through a plain mapping.
    const VkImageCreateInfo imageInfo{
        .sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO,
        .imageType = VK_IMAGE_TYPE_2D,
        .format = format,
        .extent = {extent.width, extent.height, 1},
        .mipLevels = 1,
        .arrayLayers = 1,
        .samples = VK_SAMPLE_COUNT_1_BIT,
        .tiling = VK_IMAGE_TILING_OPTIMAL,
        .usage = usage,
    };
    created.image = Created<OwnedImage>(vkCreateImage, device.device, imageInfo, "image creation");
    VkMemoryRequirements requirements{};
    vkGetImageMemoryRequirements(device.device, created.image.Get(), &requirements);
    // Device-local memory is requested without asking for host access, so no mapped pointer is
    // offered for images.
    const VkMemoryAllocateInfo allocation{
        .sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO,
        .allocationSize = requirements.size,
        .memoryTypeIndex = MemoryType(device.physicalDevice, requirements.memoryTypeBits,
                                      VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT),
    };
    created.memory = Created<OwnedMemory>(vkAllocateMemory, device.device, allocation, "image memory");
    vkBindImageMemory(device.device, created.image.Get(), created.memory.Get(), 0);
    // The view is created after binding, since Vulkan requires the image to have memory by then.
    const VkImageViewCreateInfo viewInfo{
        .sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO,
        .image = created.image.Get(),
        .viewType = VK_IMAGE_VIEW_TYPE_2D,
        .format = format,
        .subresourceRange = {.aspectMask = aspect, .levelCount = 1, .layerCount = 1},
    };
    created.view = Created<OwnedImageView>(vkCreateImageView, device.device, viewInfo, "image view creation");
    return created;
}

// Creates everything a pipeline needs to reach its resources: a set layout, a pool holding exactly
// one set, that set, and a pipeline layout with one push constant range. The set comes back
// unwritten, so the caller has to fill it before it is used.
MinimalLayout CreateLayout(const MinimalDevice& device,
                           const std::vector<VkDescriptorSetLayoutBinding>& bindings,
                           const VkPushConstantRange& pushRange)
{
    MinimalLayout created;
    const VkDescriptorSetLayoutCreateInfo setInfo{
        .sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO,
        .bindingCount = static_cast<uint32_t>(bindings.size()),
        .pBindings = bindings.data(),
    };
    created.setLayout =
        Created<OwnedDescriptorSetLayout>(vkCreateDescriptorSetLayout, device.device, setInfo, "set layout");
    // One pool entry is made per binding, even when types repeat, because Vulkan adds up entries
    // of the same type. Two storage image bindings with one descriptor each therefore reserve room
    // for two.
    std::vector<VkDescriptorPoolSize> sizes;
    for (const VkDescriptorSetLayoutBinding& binding : bindings)
    {
        sizes.push_back({binding.descriptorType, binding.descriptorCount});
    }
    const VkDescriptorPoolCreateInfo poolInfo{
        .sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO,
        .maxSets = 1,
        .poolSizeCount = static_cast<uint32_t>(sizes.size()),
        .pPoolSizes = sizes.data(),
    };
    created.pool =
        Created<OwnedDescriptorPool>(vkCreateDescriptorPool, device.device, poolInfo, "descriptor pool");
    const VkDescriptorSetAllocateInfo allocation{
        .sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO,
        .descriptorPool = created.pool.Get(),
        .descriptorSetCount = 1,
        .pSetLayouts = created.setLayout.GetAddress(),
    };
    // The set belongs to the pool and is freed along with it, so it needs no owner of its own.
    Check(vkAllocateDescriptorSets(device.device, &allocation, &created.set), "descriptor set");
    const VkPipelineLayoutCreateInfo layoutInfo{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO,
        .setLayoutCount = 1,
        .pSetLayouts = created.setLayout.GetAddress(),
        .pushConstantRangeCount = 1,
        .pPushConstantRanges = &pushRange,
    };
    created.pipelineLayout =
        Created<OwnedPipelineLayout>(vkCreatePipelineLayout, device.device, layoutInfo, "pipeline layout");
    return created;
}

// Makes a shader module per stage and the matching stage description, in the order given. Ray
// tracing groups refer to stages by that position.
MinimalStages CreateStages(const MinimalDevice& device, const std::vector<MinimalStageCode>& stages)
{
    MinimalStages created;
    for (const MinimalStageCode& stage : stages)
    {
        const VkShaderModuleCreateInfo moduleInfo{
            .sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO,
            .codeSize = stage.size,
            .pCode = stage.code,
        };
        created.modules.push_back(
            Created<OwnedShaderModule>(vkCreateShaderModule, device.device, moduleInfo, "shader module"));
        // The description holds the raw module handle and borrows the entry name pointer. The
        // returned modules and the name strings therefore have to stay alive until the pipeline
        // has been created.
        created.infos.push_back({.sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO,
                                 .stage = stage.stage,
                                 .module = created.modules.back().Get(),
                                 .pName = stage.entry});
    }
    return created;
}

// Builds a pipeline for indexed triangles in the engine's vertex format with depth testing. It has
// to be used with a compatible render pass whose subpass has `colorAttachments` colour
// attachments.
OwnedPipeline CreateMeshPipeline(const MinimalDevice& device, const std::vector<MinimalStageCode>& stages,
                                 VkPipelineLayout layout, VkRenderPass renderPass, uint32_t colorAttachments)
{
    // The modules are needed during creation alone, so this local may release them when the
    // function returns.
    const MinimalStages created = CreateStages(device, stages);
    const VkVertexInputBindingDescription binding{0, sizeof(ZelvarEngine::Vertex),
                                                  VK_VERTEX_INPUT_RATE_VERTEX};
    // Each entry is location, binding, format and byte offset. Three floats take 12 bytes and the
    // next two take 8, which puts the last attribute at 20. These offsets must follow the field
    // order of ZelvarEngine::Vertex, as nothing here checks it.
    const std::array<VkVertexInputAttributeDescription, 3> attributes{{
        {0, 0, VK_FORMAT_R32G32B32_SFLOAT, 0},
        {1, 0, VK_FORMAT_R32G32_SFLOAT, 12},
        {2, 0, VK_FORMAT_R32G32B32_SFLOAT, 20},
    }};
    const VkPipelineVertexInputStateCreateInfo vertexInput{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO,
        .vertexBindingDescriptionCount = 1,
        .pVertexBindingDescriptions = &binding,
        .vertexAttributeDescriptionCount = static_cast<uint32_t>(attributes.size()),
        .pVertexAttributeDescriptions = attributes.data(),
    };
    const VkPipelineInputAssemblyStateCreateInfo inputAssembly{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO,
        .topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST,
    };
    // Just the counts are given. The rectangles are dynamic state, which BeginMeshPass sets, so
    // one pipeline serves targets of any size.
    const VkPipelineViewportStateCreateInfo viewport{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO,
        .viewportCount = 1,
        .scissorCount = 1,
    };
    // Without culling both sides of a triangle are drawn, so the winding of the meshes does not
    // decide what is visible.
    const VkPipelineRasterizationStateCreateInfo rasterization{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO,
        .polygonMode = VK_POLYGON_MODE_FILL,
        .cullMode = VK_CULL_MODE_NONE,
        .frontFace = VK_FRONT_FACE_COUNTER_CLOCKWISE,
        .lineWidth = 1.0f,
    };
    const VkPipelineMultisampleStateCreateInfo multisample{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO,
        .rasterizationSamples = VK_SAMPLE_COUNT_1_BIT,
        .minSampleShading = 1.0f,
    };
    // A fragment passes when it is strictly nearer than the stored depth. The depth attachment
    // should be cleared to the far value 1.0, since a clear to 0.0 would reject everything.
    const VkPipelineDepthStencilStateCreateInfo depthStencil{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO,
        .depthTestEnable = VK_TRUE,
        .depthWriteEnable = VK_TRUE,
        .depthCompareOp = VK_COMPARE_OP_LESS,
        .maxDepthBounds = 1.0f,
    };
    // One identical state per colour attachment, with blending off. The write mask has to be
    // spelled out because a zeroed one would discard all colour output.
    const std::vector<VkPipelineColorBlendAttachmentState> blendAttachments(
        colorAttachments, {.colorWriteMask = VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT |
                                             VK_COLOR_COMPONENT_B_BIT | VK_COLOR_COMPONENT_A_BIT});
    const VkPipelineColorBlendStateCreateInfo colorBlend{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO,
        .attachmentCount = colorAttachments,
        .pAttachments = blendAttachments.data(),
    };
    const std::array<VkDynamicState, 2> dynamicStates{VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR};
    const VkPipelineDynamicStateCreateInfo dynamicState{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO,
        .dynamicStateCount = static_cast<uint32_t>(dynamicStates.size()),
        .pDynamicStates = dynamicStates.data(),
    };
    const VkGraphicsPipelineCreateInfo info{
        .sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO,
        .stageCount = static_cast<uint32_t>(created.infos.size()),
        .pStages = created.infos.data(),
        .pVertexInputState = &vertexInput,
        .pInputAssemblyState = &inputAssembly,
        .pViewportState = &viewport,
        .pRasterizationState = &rasterization,
        .pMultisampleState = &multisample,
        .pDepthStencilState = &depthStencil,
        .pColorBlendState = &colorBlend,
        .pDynamicState = &dynamicState,
        .layout = layout,
        .renderPass = renderPass,
        .basePipelineIndex = -1,
    };
    VkPipeline pipeline = VK_NULL_HANDLE;
    Check(vkCreateGraphicsPipelines(device.device, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline),
          "pipeline creation");
    return OwnedPipeline(device.device, pipeline);
}

// Packs the distinct meshes into one vertex and one index buffer and returns an offset pair for
// each draw. Suppose mesh A has 24 vertices and 36 indices and mesh B has 4 and 6. Draws A, B, A
// then give vertex offsets 0, 24, 0 and first indices 0, 36, 0, with 28 vertices and 42 indices
// stored.
MinimalMeshBuffers CreateMeshBuffers(const MinimalDevice& device, const std::vector<MinimalDraw>& draws)
{
    MinimalMeshBuffers created;
    // Maps a mesh to the first draw that uses it. The first loop needs it to count sizes, and the
    // second to find offsets already assigned.
    std::map<const ZelvarEngine::Mesh*, size_t> firstDrawOf;
    VkDeviceSize vertexBytes = 0;
    VkDeviceSize indexBytes = 0;
    for (size_t i = 0; i < draws.size(); ++i)
    {
        // emplace reports true just for the first insertion of a mesh, so a repeated mesh adds no
        // bytes.
        if (firstDrawOf.emplace(draws[i].mesh.get(), i).second)
        {
            vertexBytes += draws[i].mesh->GetVertexCount() * sizeof(ZelvarEngine::Vertex);
            indexBytes += draws[i].mesh->GetIndexCount() * sizeof(uint32_t);
        }
    }
    created.vertices = CreateHostBuffer(device, vertexBytes, VK_BUFFER_USAGE_VERTEX_BUFFER_BIT);
    created.indices = CreateHostBuffer(device, indexBytes, VK_BUFFER_USAGE_INDEX_BUFFER_BIT);
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    for (size_t i = 0; i < draws.size(); ++i)
    {
        const ZelvarEngine::Mesh& mesh = *draws[i].mesh;
        // A later draw of a known mesh copies the offsets of its first draw. That entry already
        // exists because the draws are visited in the same order as before and every draw adds one
        // entry.
        if (const size_t first = firstDrawOf.at(&mesh); first != i)
        {
            created.vertexOffsets.push_back(created.vertexOffsets[first]);
            created.firstIndices.push_back(created.firstIndices[first]);
            continue;
        }
        // The pointers are typed before adding, so the counts advance by whole elements and not by
        // bytes.
        mesh.CopyVertexData(static_cast<ZelvarEngine::Vertex*>(created.vertices.mapped) + vertexCount);
        mesh.CopyIndexData(static_cast<uint32_t*>(created.indices.mapped) + indexCount);
        // Indices are copied unchanged and still count from the mesh's own first vertex. The draw
        // call has to add this offset, which Vulkan takes as a signed number.
        created.vertexOffsets.push_back(static_cast<int32_t>(vertexCount));
        created.firstIndices.push_back(indexCount);
        vertexCount += mesh.GetVertexCount();
        indexCount += mesh.GetIndexCount();
    }
    return created;
}

// Builds a render pass with a single graphics subpass that writes the given colours and a depth
// attachment. Load operations, layouts and outside dependencies are left to the caller.
OwnedRenderPass CreateMeshRenderPass(const MinimalDevice& device,
                                     std::span<const VkAttachmentDescription> attachments,
                                     std::span<const VkAttachmentReference> colors,
                                     const VkAttachmentReference& depth,
                                     std::span<const VkSubpassDependency> dependencies)
{
    // The references index into `attachments`, so their numbers have to match the order of that
    // span.
    const VkSubpassDescription subpass{
        .pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS,
        .colorAttachmentCount = static_cast<uint32_t>(colors.size()),
        .pColorAttachments = colors.data(),
        .pDepthStencilAttachment = &depth,
    };
    const VkRenderPassCreateInfo info{
        .sType = VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO,
        .attachmentCount = static_cast<uint32_t>(attachments.size()),
        .pAttachments = attachments.data(),
        .subpassCount = 1,
        .pSubpasses = &subpass,
        .dependencyCount = static_cast<uint32_t>(dependencies.size()),
        .pDependencies = dependencies.data(),
    };
    return Created<OwnedRenderPass>(vkCreateRenderPass, device.device, info, "render pass creation");
}

// The views must be listed in the order of the render pass attachments, and each must be at least
// as large as `extent`. The framebuffer does not own them, so they have to outlive its use.
OwnedFramebuffer CreateFramebuffer(const MinimalDevice& device, VkRenderPass renderPass,
                                   std::span<const VkImageView> attachments, VkExtent2D extent)
{
    const VkFramebufferCreateInfo info{
        .sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO,
        .renderPass = renderPass,
        .attachmentCount = static_cast<uint32_t>(attachments.size()),
        .pAttachments = attachments.data(),
        .width = extent.width,
        .height = extent.height,
        .layers = 1,
    };
    return Created<OwnedFramebuffer>(vkCreateFramebuffer, device.device, info, "framebuffer creation");
}

// Opens the render pass and sets up everything the mesh draws share. It returns with the pass
// still open: the caller records the draws and then ends it.
void BeginMeshPass(VkCommandBuffer commandBuffer, const MinimalTarget& target,
                   std::span<const VkClearValue> clear, VkPipeline pipeline, const MinimalMeshBuffers& meshes)
{
    // Clear values are matched to attachments by index, so the span has to reach up to the last
    // attachment that is cleared on load.
    const VkRenderPassBeginInfo pass{
        .sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO,
        .renderPass = target.renderPass,
        .framebuffer = target.framebuffer,
        .renderArea = {{0, 0}, target.extent},
        .clearValueCount = static_cast<uint32_t>(clear.size()),
        .pClearValues = clear.data(),
    };
    vkCmdBeginRenderPass(commandBuffer, &pass, VK_SUBPASS_CONTENTS_INLINE);
    const VkViewport viewport{
        0.0f, 0.0f, static_cast<float>(target.extent.width), static_cast<float>(target.extent.height),
        0.0f, 1.0f};
    const VkRect2D scissor{{0, 0}, target.extent};
    // The pipeline declares viewport and scissor as dynamic, so both have to be set before the
    // first draw. They cover the full target.
    vkCmdSetViewport(commandBuffer, 0, 1, &viewport);
    vkCmdSetScissor(commandBuffer, 0, 1, &scissor);
    vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
    // Buffers are bound once from their start. Draws pick their mesh through the offsets in
    // `meshes`, which avoids rebinding between meshes.
    const VkDeviceSize offset = 0;
    vkCmdBindVertexBuffers(commandBuffer, 0, 1, meshes.vertices.buffer.GetAddress(), &offset);
    vkCmdBindIndexBuffer(commandBuffer, meshes.indices.buffer.Get(), 0, VK_INDEX_TYPE_UINT32);
}

// Records a layout change for a colour image together with the memory dependency around it. Work
// in `srcStage` finishes, and its `srcAccess` writes become available, before `dstStage`
// continues.
void ImageBarrier(VkCommandBuffer commandBuffer, VkImage image, VkImageLayout from, VkImageLayout to,
                  VkAccessFlags srcAccess, VkAccessFlags dstAccess, VkPipelineStageFlags srcStage,
                  VkPipelineStageFlags dstStage)
{
    // The range covers the first mip level and first layer of the colour aspect, so depth images
    // and further levels are not handled. Ignoring the queue families means no ownership transfer
    // takes place.
    const VkImageMemoryBarrier barrier{
        .sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER,
        .srcAccessMask = srcAccess,
        .dstAccessMask = dstAccess,
        .oldLayout = from,
        .newLayout = to,
        .srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
        .dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
        .image = image,
        .subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1},
    };
    vkCmdPipelineBarrier(commandBuffer, srcStage, dstStage, 0, 0, nullptr, 0, nullptr, 1, &barrier);
}

// Sets up a swapchain on a surface without a window, plus one command buffer and one set of
// synchronisation objects. `imageWaitStage` should be the first stage that touches the swapchain
// image, since earlier stages may run before the image is available.
MinimalPresenter::MinimalPresenter(const MinimalDevice& device, VkExtent2D extent,
                                   VkImageUsageFlags imageUsage, VkPipelineStageFlags imageWaitStage)
    : m_device(device), m_imageWaitStage(imageWaitStage)
{
    vkGetDeviceQueue(m_device.device, m_device.queueFamily, 0, &m_queue);
    // The function belongs to an instance extension, so it is looked up through the instance and
    // is null when that extension is not available.
    const auto createHeadless = reinterpret_cast<PFN_vkCreateHeadlessSurfaceEXT>(
        vkGetInstanceProcAddr(m_device.instance, "vkCreateHeadlessSurfaceEXT"));
    if (createHeadless == nullptr)
    {
        throw std::runtime_error("minimal loop: no headless surfaces");
    }
    const VkHeadlessSurfaceCreateInfoEXT surfaceInfo{.sType =
                                                         VK_STRUCTURE_TYPE_HEADLESS_SURFACE_CREATE_INFO_EXT};
    m_surface = Created<OwnedSurface>(createHeadless, m_device.instance, surfaceInfo, "surface creation");
    VkBool32 presentable = VK_FALSE;
    vkGetPhysicalDeviceSurfaceSupportKHR(m_device.physicalDevice, m_device.queueFamily, m_surface.Get(),
                                         &presentable);

    // The usual two calls: the first gets the number of formats and the second fills an array of
    // that size.
    uint32_t count = 0;
    vkGetPhysicalDeviceSurfaceFormatsKHR(m_device.physicalDevice, m_surface.Get(), &count, nullptr);
    std::vector<VkSurfaceFormatKHR> formats(count);
    vkGetPhysicalDeviceSurfaceFormatsKHR(m_device.physicalDevice, m_surface.Get(), &count, formats.data());
    if (!presentable || formats.empty())
    {
        throw std::runtime_error("minimal loop: the headless surface cannot be presented");
    }
    // The first offered format is the fallback. It is replaced when 8-bit RGBA with the sRGB
    // colour space is on offer, and m_format records the choice.
    VkSurfaceFormatKHR format = formats.front();
    for (const VkSurfaceFormatKHR& offered : formats)
    {
        if (offered.format == VK_FORMAT_R8G8B8A8_UNORM &&
            offered.colorSpace == VK_COLOR_SPACE_SRGB_NONLINEAR_KHR)
        {
            format = offered;
        }
    }
    m_format = format.format;
    VkSurfaceCapabilitiesKHR capabilities{};
    vkGetPhysicalDeviceSurfaceCapabilitiesKHR(m_device.physicalDevice, m_surface.Get(), &capabilities);

    // The smallest image count suffices because Frame finishes one image before it acquires the
    // next. FIFO is the present mode that every implementation supports. `imageUsage` has to be
    // among the usages the surface allows.
    const VkSwapchainCreateInfoKHR info{
        .sType = VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR,
        .surface = m_surface.Get(),
        .minImageCount = capabilities.minImageCount,
        .imageFormat = format.format,
        .imageColorSpace = format.colorSpace,
        .imageExtent = extent,
        .imageArrayLayers = 1,
        .imageUsage = imageUsage,
        .imageSharingMode = VK_SHARING_MODE_EXCLUSIVE,
        .preTransform = capabilities.currentTransform,
        .compositeAlpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR,
        .presentMode = VK_PRESENT_MODE_FIFO_KHR,
        .clipped = VK_TRUE,
    };
    m_swapchain = Created<OwnedSwapchain>(vkCreateSwapchainKHR, m_device.device, info, "swapchain creation");
    // The driver may create more images than the minimum, so the real number is asked for. The
    // images belong to the swapchain and are not destroyed separately.
    vkGetSwapchainImagesKHR(m_device.device, m_swapchain.Get(), &count, nullptr);
    m_images.resize(count);
    vkGetSwapchainImagesKHR(m_device.device, m_swapchain.Get(), &count, m_images.data());

    // The reset flag permits the single command buffer to be reset by itself, which Frame does
    // each time.
    const VkCommandPoolCreateInfo poolInfo{
        .sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO,
        .flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT,
        .queueFamilyIndex = m_device.queueFamily,
    };
    m_commandPool = Created<OwnedCommandPool>(vkCreateCommandPool, m_device.device, poolInfo, "command pool");
    const VkCommandBufferAllocateInfo bufferInfo{
        .sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO,
        .commandPool = m_commandPool.Get(),
        .level = VK_COMMAND_BUFFER_LEVEL_PRIMARY,
        .commandBufferCount = 1,
    };
    Check(vkAllocateCommandBuffers(m_device.device, &bufferInfo, &m_commandBuffer), "command buffer");
    const VkSemaphoreCreateInfo semaphoreInfo{.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO};
    // The fence starts unsignalled, and Frame resets it before submitting.
    const VkFenceCreateInfo fenceInfo{.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
    m_imageAvailable =
        Created<OwnedSemaphore>(vkCreateSemaphore, m_device.device, semaphoreInfo, "semaphore");
    m_renderFinished =
        Created<OwnedSemaphore>(vkCreateSemaphore, m_device.device, semaphoreInfo, "semaphore");
    m_fence = Created<OwnedFence>(vkCreateFence, m_device.device, fenceInfo, "fence");
}

MinimalPresenter::~MinimalPresenter()
{
    // The members are released after this body, so queued work that uses them has to finish first.
    vkQueueWaitIdle(m_queue);
}

// Runs a whole frame and returns once the GPU is done with it. `record` gets a command buffer that
// has already begun and the index of the acquired image, and it must leave that image in the
// layout needed for presenting.
void MinimalPresenter::Frame(const std::function<void(VkCommandBuffer, uint32_t)>& record)
{
    uint32_t imageIndex = 0;
    // The call may return before the image is ready to be written. The semaphore tells the GPU
    // when it is, so the index can be used for recording right away.
    Check(vkAcquireNextImageKHR(m_device.device, m_swapchain.Get(), kNoTimeout, m_imageAvailable.Get(),
                                VK_NULL_HANDLE, &imageIndex),
          "image acquisition");
    // A fence must be unsignalled when it is submitted, and the previous frame left it signalled.
    vkResetFences(m_device.device, 1, m_fence.GetAddress());
    vkResetCommandBuffer(m_commandBuffer, 0);
    const VkCommandBufferBeginInfo begin{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
    vkBeginCommandBuffer(m_commandBuffer, &begin);
    record(m_commandBuffer, imageIndex);
    vkEndCommandBuffer(m_commandBuffer);
    // The semaphores chain the frame together: drawing waits for the acquired image at
    // m_imageWaitStage, then signals renderFinished when the command buffer completes. Stages
    // before the wait stage are not held back.
    const VkSubmitInfo submit{
        .sType = VK_STRUCTURE_TYPE_SUBMIT_INFO,
        .waitSemaphoreCount = 1,
        .pWaitSemaphores = m_imageAvailable.GetAddress(),
        .pWaitDstStageMask = &m_imageWaitStage,
        .commandBufferCount = 1,
        .pCommandBuffers = &m_commandBuffer,
        .signalSemaphoreCount = 1,
        .pSignalSemaphores = m_renderFinished.GetAddress(),
    };
    Check(vkQueueSubmit(m_queue, 1, &submit, m_fence.Get()), "submission");
    // Presentation waits for renderFinished, so the image is not shown before its rendering is
    // complete.
    const VkPresentInfoKHR present{
        .sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR,
        .waitSemaphoreCount = 1,
        .pWaitSemaphores = m_renderFinished.GetAddress(),
        .swapchainCount = 1,
        .pSwapchains = m_swapchain.GetAddress(),
        .pImageIndices = &imageIndex,
    };
    Check(vkQueuePresentKHR(m_queue, &present), "presentation");
    // There is just one command buffer and one fence for all frames. Waiting here means the
    // command buffer is no longer in use when the next call resets it, at the price of no overlap
    // between CPU and GPU work.
    vkQueueWaitIdle(m_queue);
    Check(vkWaitForFences(m_device.device, 1, m_fence.GetAddress(), VK_TRUE, kNoTimeout), "frame wait");
}
}  // namespace RendererBenchmarks
