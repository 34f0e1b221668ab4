// The editor context and the minimal raster loop set up to draw the same scene with the same
// shader: the context prepares the scene as the scene view does (editor camera, preview
// material), the loop draws each of the scene's meshes once per entity. Both present to a
// headless surface and wait for every frame.
#pragma once

#include "MinimalRasterLoop.h"
#include "SampleScene.h"

#include "Core/VulkanDeviceManager.h"
#include "Core/VulkanGraphicContext.h"

#include <ZelvarEngine/Scene/Scene.h>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

namespace RendererBenchmarks
{
// The renderer and the loaded sample project, created once per process.
struct BenchmarkRenderer
{
    ZelvarEngine::Rendering::Vulkan::VulkanDeviceManager* manager = nullptr;
    SampleScene sample;
};
// Throws when there is no usable device or the sample project does not load.
BenchmarkRenderer& SharedRenderer();

// The renderer's device, for the minimal loops.
MinimalDevice MinimalDeviceOf(const ZelvarEngine::Rendering::Vulkan::VulkanDeviceManager& device);
// Each entity of `scene` with a ray-tracing component that can be traced: its mesh and transform.
std::vector<MinimalDraw> TracedInstancesOf(const ZelvarEngine::Scene& scene);
// Wall time of `work`.
double Milliseconds(const std::function<void()>& work);
// The minimal raster loop drawing `scene`'s meshes at `extent` with the preview material's shader
// and values, seen by `camera`; warmed up.
std::unique_ptr<MinimalRasterLoop> MakeMinimalLoop(BenchmarkRenderer& renderer,
                                                   const ZelvarEngine::Scene& scene, VkExtent2D extent,
                                                   std::shared_ptr<const ZelvarEngine::Camera> camera);

// An editor context at `extent` that prepared `scene` as the scene view does and drew its warm-up
// frames, without reading frames back; `preparationSeconds` gets the preparation's wall time.
// Throws when the context cannot be created or cannot prepare `scene`.
std::shared_ptr<ZelvarEngine::Rendering::Vulkan::VulkanGraphicContext> MakePreparedEditorContext(
    BenchmarkRenderer& renderer, const std::shared_ptr<ZelvarEngine::Scene>& scene, VkExtent2D extent,
    double& preparationSeconds);

struct EditorComparison
{
    // Throws when the context cannot be created or cannot prepare `scene`.
    EditorComparison(BenchmarkRenderer& renderer, const std::shared_ptr<ZelvarEngine::Scene>& scene,
                     VkExtent2D extent);

    // Runs the benchmark's iterations, one frame of each per iteration, and reports editor_ms,
    // minimal_ms, ratio = editor_ms / minimal_ms and the number of draws.
    void Measure(benchmark::State& state);

    std::shared_ptr<ZelvarEngine::Rendering::Vulkan::VulkanGraphicContext> context;
    std::unique_ptr<MinimalRasterLoop> minimal;
    size_t draws = 0;
    // Wall time of the context's scene preparation.
    double preparationSeconds = 0.0;
    // The process's peak resident memory (PeakMemory.h) once the context had prepared the
    // scene and drawn its warm-up frames, before the minimal loop was made.
    double editorPeakMegabytes = 0.0;
};
}  // namespace RendererBenchmarks
