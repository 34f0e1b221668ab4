// The reflections of the hybrid renderer: the G-buffer pass of the reflective entities, then one
// trace over it with the built-in global library into a float output image, which the reflective
// materials sample in the main pass together with the G-buffer images.
#pragma once

#include "Core/ContextDevice.h"
#include "Core/Frame/SceneBlocks.h"
#include "Core/PipelineCache.h"
#include "Core/Scene/ObjectTransformBuffer.h"
#include "Core/Scene/TrackedEntities.h"
#include "Hybrid/SceneMaterialWrappers.h"
#include "Hybrid/VulkanGBufferPipelineModule.h"
#include "RayTracing/SceneBindingNames.h"
#include "RayTracing/TraceOutputImage.h"
#include "RayTracing/VulkanRayTracingPipelineModule.h"

#include <ZelvarEngine/Scene/Scene.h>

#include <memory>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
class VulkanShaderRegistery;
}

namespace ZelvarEngine::Rendering::Vulkan::Hybrid
{
class ReflectionPass
{
public:
    enum class Setup
    {
        Ready,
        // A built-in program is missing or the G-buffer pass cannot be made (logged).
        Unavailable,
        // The scene cannot be traced (logged by the ray-tracing module).
        Failed,
    };

    // `pipelines` must outlive the pass.
    ReflectionPass(const ContextDevice& device, PipelineCache& pipelines);

    // The G-buffer of `reflective` and the trace of the scene's entities, whose misses show the
    // scene's colour. The G-buffer draws read `transforms` through dynamic offsets; the trace
    // gets a copy of its elements packed back to back, as its array of them expects.
    Setup Create(const Scene& scene, const std::vector<TrackedEntity>& reflective, const SceneBlocks& blocks,
                 const ObjectTransformBuffer& transforms, VkExtent2D extent, VkImageView depthView);
    // New G-buffer and output images at `extent`; false when they cannot be made.
    bool Resize(VkExtent2D extent, VkImageView depthView);
    // Writes the trace's copy of every tracked entity's transform.
    void UpdateTransforms(const TrackedEntities& entities, const Matrix4& view);
    // Whether `material` samples an image only this pass writes (the G-buffer or the output).
    static bool ReadsPassImages(const Rasterization::VulkanRasterizationMaterial& material);
    // Binds the G-buffer and output images by name on `materials`.
    void BindImages(const SceneMaterialWrappers& materials) const;
    // Outside any render pass: the G-buffer pass (culled to `frustum` when given), the trace, and
    // the barriers that leave every image ready for the fragment shaders of the main pass.
    void Record(VkCommandBuffer commandBuffer, const ViewFrustum* frustum);

    bool HasTargets() const { return m_hasTargets; }
    const VulkanGBufferPipelineModule& GetGBuffer() const { return *m_gBuffer; }
    const RayTracing::VulkanRayTracingPipelineModule& GetRayTracingModule() const { return *m_rayTracing; }
    const std::shared_ptr<Material>& GetGlobalMaterial() const { return m_globalMaterial; }

private:
    bool CreateGlobalMaterial(const Scene& scene, const VulkanShaderRegistery& registry);
    void BindTraceImages();

    ContextDevice m_device;
    PipelineCache* m_pipelines;
    std::unique_ptr<VulkanGBufferPipelineModule> m_gBuffer;
    std::unique_ptr<RayTracing::VulkanRayTracingPipelineModule> m_rayTracing;
    RayTracing::TraceOutputImage m_output;
    ObjectTransformBuffer m_traceTransforms{TransformPacking::Array};
    std::shared_ptr<Material> m_globalMaterial;
    bool m_hasTargets = false;
};
}  // namespace ZelvarEngine::Rendering::Vulkan::Hybrid
