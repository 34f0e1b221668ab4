// A hand-written forward renderer to measure the editor context against: one render pass,
// one pipeline for every mesh, one descriptor set whose dynamic offsets select each mesh's
// transforms, every distinct mesh once in one vertex and one index buffer, and the same
// frame protocol (acquire, record, submit, present, wait for the frame). It runs the same shader code as
// the editor's preview material and uses no renderer code besides the handle owners.
#pragma once

#include "MinimalVulkan.h"

#include "Core/Resources/VulkanHandle.h"

#include <ZelvarEngine/Assets/Mesh.h>
#include <ZelvarEngine/Math/Camera.h>
#include <ZelvarEngine/Math/Transform.h>

#include <vulkan/vulkan.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RendererBenchmarks
{
struct MinimalShaderStage
{
    std::vector<uint8_t> code;  // SPIR-V
    std::string entry;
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

    // Draws one frame and waits for it; `beforeMainPass`, when given, records work into the
    // frame's command buffer ahead of the render pass.
    void RenderFrame(const std::function<void(VkCommandBuffer)>& beforeMainPass = nullptr);

private:
    void CreateImageViews();
    void CreateDepthAndFramebuffers();
    void CreateRenderPass();
    void CreateUniforms();
    void CreatePipeline(const MinimalShaderStage& vertex, const MinimalShaderStage& pixel);
    void WriteFrameData();
    void RecordMainPass(VkCommandBuffer commandBuffer, uint32_t imageIndex);

    MinimalDevice m_device;
    VkExtent2D m_extent;
    std::vector<MinimalDraw> m_draws;
    std::shared_ptr<const ZelvarEngine::Camera> m_camera;
    std::vector<uint8_t> m_materialValues;

    MinimalPresenter m_presenter;
    std::vector<ZelvarEngine::Rendering::Vulkan::OwnedImageView> m_imageViews;
    MinimalImage m_depth;
    ZelvarEngine::Rendering::Vulkan::OwnedRenderPass m_renderPass;
    std::vector<ZelvarEngine::Rendering::Vulkan::OwnedFramebuffer> m_framebuffers;

    MinimalMeshBuffers m_meshes;
    MinimalBuffer m_cameraBlock;
    MinimalBuffer m_lights;
    MinimalBuffer m_transforms;
    uint32_t m_transformStride = 0;

    MinimalLayout m_layout;
    ZelvarEngine::Rendering::Vulkan::OwnedPipeline m_pipeline;
};
}  // namespace RendererBenchmarks
