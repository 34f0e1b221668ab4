// What the benchmarks' hand-written loops share, written directly against Vulkan with no
// renderer code besides the handle owners: the device they run on, the meshes they draw and
// their buffers and pipeline, checked object creation, mapped host buffers, and a headless swapchain with the
// frame protocol (acquire, record, submit, present, wait for the frame).
#pragma once

#include "Core/Resources/VulkanHandle.h"

#include <ZelvarEngine/Assets/Mesh.h>
#include <ZelvarEngine/Math/Transform.h>

#include <vulkan/vulkan.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace RendererBenchmarks
{
struct MinimalDevice
{
    VkInstance instance;
    VkPhysicalDevice physicalDevice;
    VkDevice device;
    uint32_t queueFamily;  // graphics and present
};

// One mesh placed in the scene.
struct MinimalDraw
{
    std::shared_ptr<const ZelvarEngine::Mesh> mesh;
    std::shared_ptr<const ZelvarEngine::Transform> transform;
};

// Throws when `result` is not VK_SUCCESS, naming `what` failed.
void Check(VkResult result, const char* what);

// The owner of a newly created object; throws when creation fails.
template <typename Owner, typename Parent, typename Info, typename Handle>
Owner Created(VkResult (*create)(Parent, const Info*, const VkAllocationCallbacks*, Handle*), Parent parent,
              const Info& info, const char* what)
{
    Handle handle = VK_NULL_HANDLE;
    Check(create(parent, &info, nullptr, &handle), what);
    return Owner(parent, handle);
}

// First memory type allowed by `typeBits` with `flags`; throws when there is none.
uint32_t MemoryType(VkPhysicalDevice physicalDevice, uint32_t typeBits, VkMemoryPropertyFlags flags);

struct MinimalBuffer
{
    ZelvarEngine::Rendering::Vulkan::OwnedBuffer buffer;
    ZelvarEngine::Rendering::Vulkan::OwnedMemory memory;
    void* mapped = nullptr;
    VkDeviceAddress address = 0;  // with VK_BUFFER_USAGE_SHADER_DEVICE_ADDRESS_BIT only
};

// A host-visible, coherent buffer, mapped for its lifetime.
MinimalBuffer CreateHostBuffer(const MinimalDevice& device, VkDeviceSize size, VkBufferUsageFlags usage);

// A 2D image of one level and layer in device-local memory, with a view of it.
struct MinimalImage
{
    ZelvarEngine::Rendering::Vulkan::OwnedImage image;
    ZelvarEngine::Rendering::Vulkan::OwnedMemory memory;
    ZelvarEngine::Rendering::Vulkan::OwnedImageView view;
};
MinimalImage CreateImage(const MinimalDevice& device, VkExtent2D extent, VkFormat format,
                         VkImageUsageFlags usage, VkImageAspectFlags aspect);

// One descriptor set of a set layout, from a pool made for it alone, and the pipeline layout
// over that set layout with one push-constant range.
struct MinimalLayout
{
    ZelvarEngine::Rendering::Vulkan::OwnedDescriptorSetLayout setLayout;
    ZelvarEngine::Rendering::Vulkan::OwnedDescriptorPool pool;
    VkDescriptorSet set = VK_NULL_HANDLE;
    ZelvarEngine::Rendering::Vulkan::OwnedPipelineLayout pipelineLayout;
};
MinimalLayout CreateLayout(const MinimalDevice& device,
                           const std::vector<VkDescriptorSetLayoutBinding>& bindings,
                           const VkPushConstantRange& pushRange);

// One shader stage's SPIR-V.
struct MinimalStageCode
{
    const uint32_t* code;
    size_t size;  // bytes
    const char* entry;
    VkShaderStageFlagBits stage;
};
// The stages' modules and their create-infos for a pipeline, in the order given.
struct MinimalStages
{
    std::vector<ZelvarEngine::Rendering::Vulkan::OwnedShaderModule> modules;
    std::vector<VkPipelineShaderStageCreateInfo> infos;
};
MinimalStages CreateStages(const MinimalDevice& device, const std::vector<MinimalStageCode>& stages);

// A pipeline drawing triangle lists of mesh vertices (position, texture coordinates, normal) with
// depth test and write, no culling, no blending, dynamic viewport and scissor, into the
// `colorAttachments` colour attachments of subpass 0 of `renderPass`.
ZelvarEngine::Rendering::Vulkan::OwnedPipeline CreateMeshPipeline(const MinimalDevice& device,
                                                                  const std::vector<MinimalStageCode>& stages,
                                                                  VkPipelineLayout layout,
                                                                  VkRenderPass renderPass,
                                                                  uint32_t colorAttachments);

// Every distinct mesh of some draws once in one vertex and one index buffer; draws of the same
// mesh share its range.
struct MinimalMeshBuffers
{
    MinimalBuffer vertices;
    MinimalBuffer indices;
    std::vector<uint32_t> firstIndices;  // per draw
    std::vector<int32_t> vertexOffsets;  // per draw
};
MinimalMeshBuffers CreateMeshBuffers(const MinimalDevice& device, const std::vector<MinimalDraw>& draws);

// A render pass of one graphics subpass writing `colors` and `depth` of `attachments`.
ZelvarEngine::Rendering::Vulkan::OwnedRenderPass CreateMeshRenderPass(
    const MinimalDevice& device, std::span<const VkAttachmentDescription> attachments,
    std::span<const VkAttachmentReference> colors, const VkAttachmentReference& depth,
    std::span<const VkSubpassDependency> dependencies);

// A framebuffer of `renderPass` over `attachments` at `extent`, one layer.
ZelvarEngine::Rendering::Vulkan::OwnedFramebuffer CreateFramebuffer(const MinimalDevice& device,
                                                                    VkRenderPass renderPass,
                                                                    std::span<const VkImageView> attachments,
                                                                    VkExtent2D extent);

// What a render pass instance draws into.
struct MinimalTarget
{
    VkRenderPass renderPass;
    VkFramebuffer framebuffer;
    VkExtent2D extent;
};
// Begins `target`'s pass over its whole extent with `clear`, sets the viewport and scissor to
// the extent, and binds `pipeline` (made by CreateMeshPipeline) with `meshes`.
void BeginMeshPass(VkCommandBuffer commandBuffer, const MinimalTarget& target,
                   std::span<const VkClearValue> clear, VkPipeline pipeline,
                   const MinimalMeshBuffers& meshes);

// A barrier moving the colour aspect of `image` from layout `from` to `to`.
void ImageBarrier(VkCommandBuffer commandBuffer, VkImage image, VkImageLayout from, VkImageLayout to,
                  VkAccessFlags srcAccess, VkAccessFlags dstAccess, VkPipelineStageFlags srcStage,
                  VkPipelineStageFlags dstStage);

// A swapchain of a headless surface, its images used as `imageUsage`, and one frame in flight.
class MinimalPresenter
{
public:
    // The frame's first use of the acquired image waits at `imageWaitStage`.
    MinimalPresenter(const MinimalDevice& device, VkExtent2D extent, VkImageUsageFlags imageUsage,
                     VkPipelineStageFlags imageWaitStage);
    ~MinimalPresenter();
    MinimalPresenter(const MinimalPresenter&) = delete;
    MinimalPresenter& operator=(const MinimalPresenter&) = delete;

    // Acquires an image, records the frame with `record` (the command buffer is begun and ended
    // around it), submits, presents and waits for the frame to finish.
    void Frame(const std::function<void(VkCommandBuffer, uint32_t imageIndex)>& record);

    VkFormat GetFormat() const { return m_format; }
    const std::vector<VkImage>& GetImages() const { return m_images; }
    VkQueue GetQueue() const { return m_queue; }

private:
    MinimalDevice m_device;
    VkPipelineStageFlags m_imageWaitStage;
    VkQueue m_queue = VK_NULL_HANDLE;
    ZelvarEngine::Rendering::Vulkan::OwnedSurface m_surface;
    VkFormat m_format = VK_FORMAT_UNDEFINED;
    ZelvarEngine::Rendering::Vulkan::OwnedSwapchain m_swapchain;
    std::vector<VkImage> m_images;
    ZelvarEngine::Rendering::Vulkan::OwnedCommandPool m_commandPool;
    VkCommandBuffer m_commandBuffer = VK_NULL_HANDLE;
    ZelvarEngine::Rendering::Vulkan::OwnedSemaphore m_imageAvailable;
    ZelvarEngine::Rendering::Vulkan::OwnedSemaphore m_renderFinished;
    ZelvarEngine::Rendering::Vulkan::OwnedFence m_fence;
};
}  // namespace RendererBenchmarks
