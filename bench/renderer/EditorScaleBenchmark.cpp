// The editor context at scale. EditorFrameAtScale: a scene of N copies of the sample project's blue sphere
// (one mesh, one material, each with its own transform) drawn at 640 x 360 through the editor camera, which
// sees them as a square wall of small spheres, against the minimal raster loop drawing the same N meshes,
// alternating frame by frame in one run. Reported per N: editor_ms, minimal_ms, ratio (goal: at most 1.2),
// prepare_s (the context's scene preparation: mesh upload, transform buffer, descriptors and pipelines; goal
// at N = 4000: under 2 s), peak_mb and case_peak_mb.
//
// Peak memory is the process's peak resident size (VmHWM of /proc/self/status): each case
// starts after the previous case's objects are gone and lowers the kernel's recorded peak to
// what is resident then (the renderer and the loaded sample project, which count in).
// peak_mb is read once the editor context has prepared the scene and drawn its warm-up
// frames, before the minimal loop exists (goal at N = 4000: under 400 MB); case_peak_mb at
// the end of the case, with both loops. Run these cases on their own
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
// The editor camera looks roughly along +X; the wall stands this far ahead of it, across its view.
constexpr float kWallDistance = 40.0f;

std::shared_ptr<ZelvarEngine::Scene> SphereCopies(const ZelvarEngine::Scene& sample,
                                                  const ZelvarEngine::Vector3& eye, uint32_t count)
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
    const auto offset = [side](uint32_t place)
    { return (static_cast<float>(place) - static_cast<float>(side - 1) / 2.0f) * kSpacing; };
    for (uint32_t i = 0; i < count; ++i)
    {
        auto copy = std::make_shared<ZelvarEngine::GameEntity>(original->name);
        copy->transform = std::make_shared<ZelvarEngine::Transform>(*original->transform);
        copy->transform->SetPosition(
            {eye.x + kWallDistance, eye.y + offset(i / side), eye.z + offset(i % side)});
        copy->renderer = original->renderer;
        scene->entities.push_back(copy);
    }
    return scene;
}

void EditorFrameAtScale(benchmark::State& state)
{
    BenchmarkRenderer& renderer = SharedRenderer();
    const std::shared_ptr<ZelvarEngine::Scene> scene =
        SphereCopies(*renderer.sample.scene, renderer.sample.preview.camera->GetTransform()->GetPosition(),
                     static_cast<uint32_t>(state.range(0)));
    if (!ResetPeakResident())
    {
        state.SkipWithError("the peak resident size cannot be reset");
        return;
    }
    EditorComparison comparison(renderer, scene, {640, 360});
    comparison.Measure(state);
    state.counters["prepare_s"] = comparison.preparationSeconds;
    state.counters["peak_mb"] = comparison.editorPeakMegabytes;
    state.counters["case_peak_mb"] = PeakResidentMegabytes();
}
BENCHMARK(EditorFrameAtScale)
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

// A wall of kVisibleCount spheres in view and the rest of N behind the camera, against the same
// scene holding only the wall, alternating frame by frame. Reported per N: full_ms, visible_ms,
// ratio = full_ms / visible_ms (goal at 10 000 and 50 000: at most 1.3), prepare_s (the full
// scene's preparation) and peak_mb (once both contexts drew their warm-up frames).
constexpr uint32_t kVisibleCount = 400;

void EditorFrameMostlyOutsideView(benchmark::State& state)
{
    BenchmarkRenderer& renderer = SharedRenderer();
    const ZelvarEngine::Vector3 eye = renderer.sample.preview.camera->GetTransform()->GetPosition();
    const auto count = static_cast<uint32_t>(state.range(0));
    const std::shared_ptr<ZelvarEngine::Scene> visible =
        SphereCopies(*renderer.sample.scene, eye, kVisibleCount);
    const std::shared_ptr<ZelvarEngine::Scene> full =
        SphereCopies(*renderer.sample.scene, eye, kVisibleCount);
    // The editor camera looks roughly along +X: a second wall as far behind it is out of view.
    const ZelvarEngine::Vector3 behind{eye.x - 2.0f * kWallDistance, eye.y, eye.z};
    const std::shared_ptr<ZelvarEngine::Scene> hidden =
        SphereCopies(*renderer.sample.scene, behind, count - kVisibleCount);
    full->entities.insert(full->entities.end(), hidden->entities.begin(), hidden->entities.end());
    if (!ResetPeakResident())
    {
        state.SkipWithError("the peak resident size cannot be reset");
        return;
    }
    constexpr VkExtent2D kExtent{960, 540};
    double preparationSeconds = 0.0;
    double visiblePreparationSeconds = 0.0;
    const auto fullContext = MakePreparedEditorContext(renderer, full, kExtent, preparationSeconds);
    const auto visibleContext =
        MakePreparedEditorContext(renderer, visible, kExtent, visiblePreparationSeconds);
    state.counters["peak_mb"] = PeakResidentMegabytes();
    double fullMs = 0.0;
    double visibleMs = 0.0;
    for (auto _ : state)
    {
        fullMs += Milliseconds([&] { fullContext->Render(); });
        visibleMs += Milliseconds([&] { visibleContext->Render(); });
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["full_ms"] = fullMs / iterations;
    state.counters["visible_ms"] = visibleMs / iterations;
    state.counters["ratio"] = fullMs / visibleMs;
    state.counters["prepare_s"] = preparationSeconds;
    state.counters["drawn"] = static_cast<double>(fullContext->GetDrawnMeshCount());
}
BENCHMARK(EditorFrameMostlyOutsideView)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);
}  // namespace
}  // namespace RendererBenchmarks
