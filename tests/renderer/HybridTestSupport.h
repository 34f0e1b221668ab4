// A hybrid context on an offscreen window with a small scene seen from the origin along +Z,
// for the hybrid renderer's tests.
#pragma once

#include "Hybrid/VulkanHybridContext.h"
#include "RendererTestSupport.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace RendererTests
{
// What the tests' raster shaders start with: the engine's camera block and per-object transforms.
inline constexpr const char* kTestRasterPrelude = R"(
#pragma pack_matrix(row_major)
struct CameraData
{
    float4x4 projection;
    float4x4 inverseViewProjection;
    float4x4 view;
    float3 cameraPosition;
};
struct ObjectTransform
{
    float4x4 model;
    float4x4 rotation;
    float4x4 viewModel;
};
[[vk::binding(0, 0)]] ConstantBuffer<CameraData> _CameraData;
[[vk::binding(1, 0)]] StructuredBuffer<ObjectTransform> _ObjectTransformData;
)";

class HybridContextTest : public RendererTest
{
protected:
    void SetUp() override;

    // Prepares the scene, renders a frame and reads it back.
    Engine::Rendering::FramePixels PrepareAndRender();
    std::shared_ptr<Engine::SplineRenderer> AddSpline(const Engine::Vector3& point1,
                                                      const Engine::Vector3& point2,
                                                      const Engine::Vector3& point3, int32_t segments = 10);

    std::shared_ptr<Engine::Platform::GraphicWindow> window;
    std::shared_ptr<Vulkan::Hybrid::VulkanHybridContext> context;
    std::shared_ptr<Engine::Scene> scene;
};

// Whether a log entry from index `first` on contains `text`.
bool LoggedSince(size_t first, const std::string& text);

// Rows of column `x` brighter than the black background.
std::vector<uint32_t> LitRows(const Engine::Rendering::FramePixels& frame, uint32_t x);
}  // namespace RendererTests
