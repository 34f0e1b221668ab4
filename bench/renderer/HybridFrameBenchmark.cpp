// The hybrid context's frame on the sample scene at 640 x 360 from the scene's camera (the curve
// pass of the spline when it changes, the G-buffer of the reflective entities, one trace over it
// and the main pass) against a minimal hybrid loop (MinimalHybridLoop.h) drawing the same meshes
// with the preview shader, the same reflective meshes into its G-buffer and tracing the same
// traced instances, alternating frame by frame in one run. Both present to a headless surface
// and wait for every frame. Reported per iteration: hybrid_ms, minimal_ms, ratio = hybrid_ms /
// minimal_ms (goal: at most 1.3), and the reflective and traced entity counts.
#include "EditorComparison.h"
#include "MinimalHybridLoop.h"

#include "Core/VulkanGraphicContext.h"

#include <ZelvarEngine/Scene/Renderer.h>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace RendererBenchmarks
{
namespace
{
namespace Vulkan = ZelvarEngine::Rendering::Vulkan;
constexpr VkExtent2D kExtent{640, 360};
constexpr int kWarmUpFrames = 3;

// The entities drawn into the G-buffer and again with their reflections.
std::vector<MinimalDraw> ReflectiveDrawsOf(const ZelvarEngine::Scene& scene)
{
    std::vector<MinimalDraw> draws;
    for (const auto& entity : scene.entities)
    {
        const auto reflective =
            std::dynamic_pointer_cast<ZelvarEngine::GBufferRTReflectionRenderer>(entity->renderer);
        if (reflective && reflective->mesh && reflective->mesh->GetIndexCount() > 0)
        {
            draws.push_back({reflective->mesh, entity->transform});
        }
    }
    return draws;
}

struct HybridComparison
{
    explicit HybridComparison(BenchmarkRenderer& renderer)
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
        std::vector<MinimalDraw> reflective = ReflectiveDrawsOf(*scene);
        const std::vector<MinimalDraw> traced = TracedInstancesOf(*scene);
        reflectiveCount = reflective.size();
        tracedCount = traced.size();
        if (reflective.empty() || traced.empty())
        {
            throw std::runtime_error("the sample scene has nothing to reflect or nothing to trace");
        }
        minimal =
            std::make_unique<MinimalHybridLoop>(MinimalDeviceOf(*renderer.manager), kExtent,
                                                MakeMinimalLoop(renderer, *scene, kExtent, scene->camera),
                                                std::move(reflective), traced, scene->camera);
        for (int frame = 0; frame < kWarmUpFrames; ++frame)
        {
            context->Render();
            minimal->RenderFrame();
        }
    }

    std::shared_ptr<Vulkan::VulkanGraphicContext> context;
    std::unique_ptr<MinimalHybridLoop> minimal;
    size_t reflectiveCount = 0;
    size_t tracedCount = 0;
};

void HybridFrameVersusMinimalHybrid(benchmark::State& state)
{
    static HybridComparison comparison(SharedRenderer());
    double hybridMs = 0.0;
    double minimalMs = 0.0;
    for (auto _ : state)
    {
        hybridMs += Milliseconds([] { comparison.context->Render(); });
        minimalMs += Milliseconds([] { comparison.minimal->RenderFrame(); });
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["hybrid_ms"] = hybridMs / iterations;
    state.counters["minimal_ms"] = minimalMs / iterations;
    state.counters["ratio"] = hybridMs / minimalMs;
    state.counters["reflective"] = static_cast<double>(comparison.reflectiveCount);
    state.counters["traced"] = static_cast<double>(comparison.tracedCount);
}
BENCHMARK(HybridFrameVersusMinimalHybrid)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
}  // namespace
}  // namespace RendererBenchmarks
