// The ray-tracing context's frame on the sample scene at 640 x 360, from the scene's own camera
// as the game window shows it, against a minimal trace loop over the same meshes and transforms
// (MinimalTraceLoop.h), alternating frame by frame in one run. Both present to a headless
// surface and wait for every frame; the scene does not change between frames. Reported per
// iteration: traced_ms, minimal_ms, ratio = traced_ms / minimal_ms (goal: at most 1.2),
// instances, and prepare_s, the context's one-time scene preparation (structures, pipeline,
// shader binding table). RayTracingFrameAtScale traces N copies of one traced entity.
#include "EditorComparison.h"
#include "MinimalTraceLoop.h"
#include "PeakMemory.h"

#include "Core/VulkanGraphicContext.h"

#include <benchmark/benchmark.h>

#include <cmath>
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

// N copies of the sample scene's first traced entity (its mesh, material and ray-tracing
// component shared), on a square grid through the original's place, traced by a context of their
// own. Reported per N: prepare_s (bottom and top levels, pipeline, table, descriptors), traced_ms
// per frame and peak_mb once the scene is prepared and drawn.
std::shared_ptr<ZelvarEngine::Scene> TracedCopies(const ZelvarEngine::Scene& sample, uint32_t count)
{
    std::shared_ptr<ZelvarEngine::GameEntity> original;
    for (const auto& entity : sample.entities)
    {
        if (!original && entity->rayTracingComponent)
        {
            original = entity;
        }
    }
    if (!original)
    {
        throw std::runtime_error("the sample scene traces no entity");
    }
    auto scene = std::make_shared<ZelvarEngine::Scene>(sample);
    scene->entities.clear();
    const auto side = static_cast<uint32_t>(std::ceil(std::sqrt(static_cast<double>(count))));
    const ZelvarEngine::Vector3 centre = original->transform->GetPosition();
    constexpr float kSpacing = 1.5f;
    for (uint32_t i = 0; i < count; ++i)
    {
        auto copy = std::make_shared<ZelvarEngine::GameEntity>(original->name);
        copy->transform = std::make_shared<ZelvarEngine::Transform>(*original->transform);
        copy->transform->SetPosition({centre.x + kSpacing * static_cast<float>(i % side),
                                      centre.y + kSpacing * static_cast<float>(i / side), centre.z});
        copy->renderer = original->renderer;
        copy->rayTracingComponent = original->rayTracingComponent;
        scene->entities.push_back(copy);
    }
    return scene;
}

void RayTracingFrameAtScale(benchmark::State& state)
{
    BenchmarkRenderer& renderer = SharedRenderer();
    const std::shared_ptr<ZelvarEngine::Scene> scene =
        TracedCopies(*renderer.sample.scene, static_cast<uint32_t>(state.range(0)));
    if (!ResetPeakResident())
    {
        state.SkipWithError("the peak resident size cannot be reset");
        return;
    }
    const auto context =
        std::dynamic_pointer_cast<Vulkan::VulkanGraphicContext>(renderer.manager->CreateRayTracingContext(
            std::make_shared<ZelvarEngine::Platform::GraphicWindow>(ZelvarEngine::Platform::WindowProperties{
                static_cast<uint16_t>(kExtent.width), static_cast<uint16_t>(kExtent.height), L""})));
    bool prepared = false;
    const double preparationSeconds =
        Milliseconds([&] { prepared = context && context->PrepareScene(scene); }) / 1000.0;
    if (!prepared)
    {
        state.SkipWithError("the ray-tracing context could not prepare the scene");
        return;
    }
    context->SetFrameCapture(false);
    for (int frame = 0; frame < kWarmUpFrames; ++frame)
    {
        context->Render();
    }
    state.counters["peak_mb"] = PeakResidentMegabytes();
    double tracedMs = 0.0;
    for (auto _ : state)
    {
        tracedMs += Milliseconds([&] { context->Render(); });
    }
    state.counters["traced_ms"] = tracedMs / static_cast<double>(state.iterations());
    state.counters["prepare_s"] = preparationSeconds;
}
BENCHMARK(RayTracingFrameAtScale)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
}  // namespace
}  // namespace RendererBenchmarks
