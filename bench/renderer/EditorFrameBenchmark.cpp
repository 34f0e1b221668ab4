// The editor context's frame on the sample scene at 1280 x 720 against a minimal raster loop
// that draws the same meshes with the same shader. The scene does not change between frames.
// Reported per iteration: editor_ms, minimal_ms and ratio = editor_ms / minimal_ms (goal: at
// most 1.3).
#include "EditorComparison.h"

#include <benchmark/benchmark.h>

namespace RendererBenchmarks
{
namespace
{
void EditorFrameVersusMinimalLoop(benchmark::State& state)
{
    BenchmarkRenderer& renderer = SharedRenderer();
    static EditorComparison comparison(renderer, renderer.sample.scene, {1280, 720});
    comparison.Measure(state);
}
BENCHMARK(EditorFrameVersusMinimalLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
}  // namespace
}  // namespace RendererBenchmarks

BENCHMARK_MAIN();
