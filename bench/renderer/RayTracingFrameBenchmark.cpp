// The ray-tracing context's frame on the sample scene at 640 x 360, from the scene's own camera
// as the game window shows it, against a minimal trace loop over the same meshes and transforms
// (MinimalTraceLoop.h), alternating frame by frame in one run. Both present to a headless
// surface and wait for every frame; the scene does not change between frames. Reported per
// iteration: traced_ms, minimal_ms, ratio = traced_ms / minimal_ms (goal: at most 1.2),
// instances, and prepare_s, the context's one-time scene preparation (structures, pipeline,
// shader binding table).
#include "EditorComparison.h"
#include "MinimalTraceLoop.h"

#include "Core/VulkanGraphicContext.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace RendererBenchmarks
{
namespace
{
namespace Vulkan = ZelvarEngine::Rendering::Vulkan;
constexpr VkExtent2D kExtent{640, 360};
constexpr int kWarmUpFrames = 3;

struct TraceComparison
{
    explicit TraceComparison(BenchmarkRenderer& renderer)
    {
        const std::shared_ptr<ZelvarEngine::Scene>& scene = renderer.sample.scene;
        scene->camera->ChangeAspect(static_cast<float>(kExtent.width) / static_cast<float>(kExtent.height));
        context = std::dynamic_pointer_cast<Vulkan::VulkanGraphicContext>(
            renderer.manager->CreateRayTracingContext(std::make_shared<ZelvarEngine::Platform::GraphicWindow>(
                ZelvarEngine::Platform::WindowProperties{static_cast<uint16_t>(kExtent.width),
                                                         static_cast<uint16_t>(kExtent.height), L""})));
        bool prepared = false;
        preparationSeconds =
            Milliseconds([&] { prepared = context && context->PrepareScene(scene); }) / 1000.0;
        if (!prepared)
        {
            throw std::runtime_error("the ray-tracing context could not prepare the sample scene");
        }
        // A native window's frames are not read back; measure the same.
        context->SetFrameCapture(false);
        const std::vector<MinimalDraw> traced = TracedInstancesOf(*scene);
        instances = traced.size();
        minimal = std::make_unique<MinimalTraceLoop>(MinimalDeviceOf(*renderer.manager), kExtent, traced,
                                                     scene->camera);
        for (int frame = 0; frame < kWarmUpFrames; ++frame)
        {
            context->Render();
            minimal->RenderFrame();
        }
    }

    std::shared_ptr<Vulkan::VulkanGraphicContext> context;
    std::unique_ptr<MinimalTraceLoop> minimal;
    size_t instances = 0;
    double preparationSeconds = 0.0;
};

void RayTracingFrameVersusMinimalTrace(benchmark::State& state)
{
    static TraceComparison comparison(SharedRenderer());
    double tracedMs = 0.0;
    double minimalMs = 0.0;
    for (auto _ : state)
    {
        tracedMs += Milliseconds([] { comparison.context->Render(); });
        minimalMs += Milliseconds([] { comparison.minimal->RenderFrame(); });
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["traced_ms"] = tracedMs / iterations;
    state.counters["minimal_ms"] = minimalMs / iterations;
    state.counters["ratio"] = tracedMs / minimalMs;
    state.counters["instances"] = static_cast<double>(comparison.instances);
    state.counters["prepare_s"] = comparison.preparationSeconds;
}
BENCHMARK(RayTracingFrameVersusMinimalTrace)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
}  // namespace
}  // namespace RendererBenchmarks
