// The editor context at scale: a scene of N copies of the sample project's blue sphere (one
// mesh, one material, each with its own transform on a grid around the original) drawn at
// 640 x 360, against the minimal raster loop drawing the same N meshes, alternating frame by
// frame in one run. Reported per N: editor_ms, minimal_ms, ratio (goal: at most 1.2),
// prepare_s (the context's scene preparation: mesh upload, transform buffer, descriptors and
// pipelines; goal at N = 4000: under 2 s) and peak_mb.
//
// peak_mb is the process's peak resident memory while the case ran: each case starts after the
// previous case's objects are gone, lowers the kernel's recorded peak (VmHWM) to what is
// resident then (the loaded sample project and the renderer) and reads VmHWM from
// /proc/self/status at its end. It covers the editor context and the minimal loop together
// (goal at N = 4000: under 400 MB). Run these cases on their own
// (--benchmark_filter=EditorFrameAtScale): the sample-scene case keeps its objects for the
// whole run, and they would count in every later case's peak.
#include "EditorComparison.h"
#include "PeakMemory.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>

namespace RendererBenchmarks
{
namespace
{
constexpr float kSpacing = 1.2f;

std::shared_ptr<ZelvarEngine::Scene> SphereCopies(const ZelvarEngine::Scene& sample, uint32_t count)
{
    std::shared_ptr<ZelvarEngine::GameEntity> original;
    for (const auto& entity : sample.entities)
    {
        if (entity->name == "Blue Sphere")
        {
            original = entity;
        }
    }
    if (!original)
    {
        throw std::runtime_error("the sample scene has no \"Blue Sphere\"");
    }
    auto scene = std::make_shared<ZelvarEngine::Scene>();
    scene->camera = sample.camera;
    scene->globalRayTracingMaterial = sample.globalRayTracingMaterial;
    const auto side = static_cast<uint32_t>(std::ceil(std::sqrt(static_cast<double>(count))));
    const ZelvarEngine::Vector3 centre = original->transform->GetPosition();
    for (uint32_t i = 0; i < count; ++i)
    {
        auto copy = std::make_shared<ZelvarEngine::GameEntity>(original->name);
        copy->transform = std::make_shared<ZelvarEngine::Transform>(*original->transform);
        const float column = static_cast<float>(i % side) - static_cast<float>(side - 1) / 2.0f;
        const float row = static_cast<float>(i / side);
        copy->transform->SetPosition({centre.x + column * kSpacing, centre.y, centre.z + row * kSpacing});
        copy->renderer = original->renderer;
        scene->entities.push_back(copy);
    }
    return scene;
}

void EditorFrameAtScale(benchmark::State& state)
{
    BenchmarkRenderer& renderer = SharedRenderer();
    const std::shared_ptr<ZelvarEngine::Scene> scene =
        SphereCopies(*renderer.sample.scene, static_cast<uint32_t>(state.range(0)));
    if (!ResetPeakResident())
    {
        state.SkipWithError("the peak resident size cannot be reset");
        return;
    }
    EditorComparison comparison(renderer, scene, {640, 360});
    comparison.Measure(state);
    state.counters["prepare_s"] = comparison.preparationSeconds;
    state.counters["peak_mb"] = PeakResidentMegabytes();
}
BENCHMARK(EditorFrameAtScale)
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);
}  // namespace
}  // namespace RendererBenchmarks
