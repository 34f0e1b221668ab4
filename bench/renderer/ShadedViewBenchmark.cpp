// The scene view's Shaded mode against the hybrid context's own frame on the sample scene at
// 640 x 360, both through the scene view's editor camera, alternating frame by frame in one run.
// The shaded view is a hybrid context prepared as the scene view prepares it (its camera lent, the
// scene's own materials) that draws the view's overlay each frame: grid, axis indicator, the scene
// camera's frustum and the lights' markers, handed over before every frame as the view does.
// Reported per iteration: shaded_ms, hybrid_ms, ratio = shaded_ms / hybrid_ms (goal: at most 1.1).
#include "EditorComparison.h"

#include <ZelvarEditor/SceneObjectMarkers.h>
#include <ZelvarEditor/SceneViewOverlay.h>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace RendererBenchmarks
{
namespace
{
namespace Vulkan = ZelvarEngine::Rendering::Vulkan;
constexpr VkExtent2D kExtent{640, 360};
constexpr int kWarmUpFrames = 3;

std::shared_ptr<Vulkan::VulkanGraphicContext> MakeHybridThroughViewCamera(BenchmarkRenderer& renderer)
{
    auto context =
        std::dynamic_pointer_cast<Vulkan::VulkanGraphicContext>(renderer.manager->CreateHybridContext(
            std::make_shared<ZelvarEngine::Platform::GraphicWindow>(ZelvarEngine::Platform::WindowProperties{
                static_cast<uint16_t>(kExtent.width), static_cast<uint16_t>(kExtent.height), L""})));
    const std::shared_ptr<ZelvarEngine::Scene>& scene = renderer.sample.scene;
    if (!context || !ZelvarEditor::Core::PrepareSceneWithPreview(
                        *context, scene, {renderer.sample.preview.camera, scene->globalRayTracingMaterial}))
    {
        throw std::runtime_error("the hybrid context could not prepare the sample scene");
    }
    context->SetFrameCapture(false);
    return context;
}

struct ShadedViewComparison
{
    explicit ShadedViewComparison(BenchmarkRenderer& renderer)
        : scene(renderer.sample.scene),
          camera(renderer.sample.preview.camera),
          shaded(MakeHybridThroughViewCamera(renderer)),
          hybrid(MakeHybridThroughViewCamera(renderer))
    {
        for (int frame = 0; frame < kWarmUpFrames; ++frame)
        {
            DrawShaded();
            hybrid->Render();
        }
    }

    void DrawShaded()
    {
        ZelvarEngine::Rendering::OverlayLines overlay = ZelvarEditor::Core::SceneViewOverlay(*camera);
        ZelvarEditor::Core::AddSceneObjectLines(overlay, *scene, *camera, false, false);
        shaded->SetOverlayLines(std::move(overlay));
        shaded->Render();
    }

    std::shared_ptr<ZelvarEngine::Scene> scene;
    std::shared_ptr<ZelvarEngine::PerspectiveCamera> camera;
    std::shared_ptr<Vulkan::VulkanGraphicContext> shaded;
    std::shared_ptr<Vulkan::VulkanGraphicContext> hybrid;
};

void ShadedViewVersusHybridFrame(benchmark::State& state)
{
    static ShadedViewComparison comparison(SharedRenderer());
    double shadedMs = 0.0;
    double hybridMs = 0.0;
    for (auto _ : state)
    {
        shadedMs += Milliseconds([] { comparison.DrawShaded(); });
        hybridMs += Milliseconds([] { comparison.hybrid->Render(); });
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["shaded_ms"] = shadedMs / iterations;
    state.counters["hybrid_ms"] = hybridMs / iterations;
    state.counters["ratio"] = shadedMs / hybridMs;
}
BENCHMARK(ShadedViewVersusHybridFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
}  // namespace
}  // namespace RendererBenchmarks
