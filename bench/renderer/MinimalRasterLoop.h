// A hand-written forward renderer to measure the editor context against: one render pass,
// one pipeline for every mesh, one descriptor set whose dynamic offsets select each mesh's
// transforms, all meshes in one vertex and one index buffer, and the same frame protocol
// (acquire, record, submit, present, wait for the frame). It runs the same shader code as
// the editor's preview material and uses no renderer code.
#pragma once

#include <ZelvarEngine/Assets/Mesh.h>
#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Math/Transform.h>

#include <vulkan/vulkan.h>

#include <cstdint>
#include <memory>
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

struct MinimalShaderStage
{
    std::vector<uint8_t> code;  // SPIR-V
    std::string entry;
};

struct MinimalDraw
{
    std::shared_ptr<const ZelvarEngine::Mesh> mesh;
    std::shared_ptr<const ZelvarEngine::Transform> transform;
};

class MinimalRasterLoop
{
public:
    // `materialValues` are pushed as the shader's push-constant block.
    MinimalRasterLoop(const MinimalDevice& device, VkExtent2D extent, const MinimalShaderStage& vertex,
                      const MinimalShaderStage& pixel, std::vector<MinimalDraw> draws,
                      std::shared_ptr<const ZelvarEngine::Camera> camera,
                      std::vector<uint8_t> materialValues);
    ~MinimalRasterLoop();
    MinimalRasterLoop(const MinimalRasterLoop&) = delete;
    MinimalRasterLoop& operator=(const MinimalRasterLoop&) = delete;

    // Draws one frame and waits for it.
    void RenderFrame();

private:
    struct HostBuffer
    {
        VkBuffer buffer = VK_NULL_HANDLE;
        VkDeviceMemory memory = VK_NULL_HANDLE;
        void* mapped = nullptr;
    };

    void CreateSwapchain();
    void CreateDepthAndFramebuffers();
    void CreateRenderPass();
    void CreateGeometry();
    void CreateUniforms();
    void CreatePipeline(const MinimalShaderStage& vertex, const MinimalShaderStage& pixel);
    void CreateFrameObjects();
    HostBuffer CreateHostBuffer(VkDeviceSize size, VkBufferUsageFlags usage);
    uint32_t MemoryType(uint32_t typeBits, VkMemoryPropertyFlags flags) const;
    void WriteFrameData();
    void Record(uint32_t imageIndex);

    MinimalDevice m_device;
    VkExtent2D m_extent;
    std::vector<MinimalDraw> m_draws;
    std::shared_ptr<const ZelvarEngine::Camera> m_camera;
    std::vector<uint8_t> m_materialValues;
    VkQueue m_queue = VK_NULL_HANDLE;

    VkSurfaceKHR m_surface = VK_NULL_HANDLE;
    VkFormat m_format = VK_FORMAT_UNDEFINED;
    VkSwapchainKHR m_swapchain = VK_NULL_HANDLE;
    std::vector<VkImageView> m_imageViews;
    VkImage m_depthImage = VK_NULL_HANDLE;
    VkDeviceMemory m_depthMemory = VK_NULL_HANDLE;
    VkImageView m_depthView = VK_NULL_HANDLE;
    VkRenderPass m_renderPass = VK_NULL_HANDLE;
    std::vector<VkFramebuffer> m_framebuffers;

    HostBuffer m_vertices;
    HostBuffer m_indices;
    std::vector<uint32_t> m_firstIndices;
    std::vector<int32_t> m_vertexOffsets;
    HostBuffer m_cameraBlock;
    HostBuffer m_lights;
    HostBuffer m_transforms;
    uint32_t m_transformStride = 0;

    VkDescriptorSetLayout m_setLayout = VK_NULL_HANDLE;
    VkDescriptorPool m_descriptorPool = VK_NULL_HANDLE;
    VkDescriptorSet m_descriptorSet = VK_NULL_HANDLE;
    VkPipelineLayout m_pipelineLayout = VK_NULL_HANDLE;
    VkPipeline m_pipeline = VK_NULL_HANDLE;

    VkCommandPool m_commandPool = VK_NULL_HANDLE;
    VkCommandBuffer m_commandBuffer = VK_NULL_HANDLE;
    VkSemaphore m_imageAvailable = VK_NULL_HANDLE;
    VkSemaphore m_renderFinished = VK_NULL_HANDLE;
    VkFence m_fence = VK_NULL_HANDLE;
};
}  // namespace RendererBenchmarks
