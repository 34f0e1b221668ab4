// The hybrid context's frame on the sample scene at 640 x 360 from the scene's camera: the
// curve pass of the spline when it changes, the G-buffer of the two reflective spheres, one
// trace over it and the main pass. Reported per iteration: hybrid_ms, and for scale
// raster_only_ms, the minimal raster loop drawing the same meshes from the same camera with
// the preview shader (no G-buffer, no trace): what the frame costs without its reflections.
#include "EditorComparison.h"

#include "Core/VulkanGraphicContext.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>

namespace RendererBenchmarks
{
namespace
{
namespace Vulkan = ZelvarEngine::Rendering::Vulkan;
constexpr VkExtent2D kExtent{640, 360};
constexpr int kWarmUpFrames = 3;

struct HybridSetup
{
    explicit HybridSetup(BenchmarkRenderer& renderer)
    {
        const std::shared_ptr<ZelvarEngine::Scene>& scene = renderer.sample.scene;
        context = std::dynamic_pointer_cast<Vulkan::VulkanGraphicContext>(
            renderer.manager->CreateHybridContext(std::make_shared<ZelvarEngine::Platform::GraphicWindow>(
                ZelvarEngine::Platform::WindowProperties{static_cast<uint16_t>(kExtent.width),
                                                         static_cast<uint16_t>(kExtent.height), L""})));
        if (!context || !context->PrepareScene(scene))
        {
            throw std::runtime_error("the hybrid context could not prepare the sample scene");
        }
        // A native window's frames are not read back; measure the same.
        context->SetFrameCapture(false);
        for (int frame = 0; frame < kWarmUpFrames; ++frame)
        {
            context->Render();
        }
        rasterOnly = MakeMinimalLoop(renderer, *scene, kExtent, scene->camera);
    }

    std::shared_ptr<Vulkan::VulkanGraphicContext> context;
    std::unique_ptr<MinimalRasterLoop> rasterOnly;
};

double Milliseconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void HybridFrame(benchmark::State& state)
{
    static HybridSetup setup(SharedRenderer());
    double hybridMs = 0.0;
    double rasterOnlyMs = 0.0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        setup.context->Render();
        hybridMs += Milliseconds(start);
        start = std::chrono::steady_clock::now();
        setup.rasterOnly->RenderFrame();
        rasterOnlyMs += Milliseconds(start);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["hybrid_ms"] = hybridMs / iterations;
    state.counters["raster_only_ms"] = rasterOnlyMs / iterations;
}
BENCHMARK(HybridFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
}  // namespace
}  // namespace RendererBenchmarks
