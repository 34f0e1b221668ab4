/*
 * Builds, from one loaded sample project, the two renderers a benchmark compares, and times them
 * against each other. SharedRenderer makes the device and sample on first use; the other functions
 * take what they need from it or from a scene. A comparison first prepares the editor context,
 * then reads the process's peak memory, then builds the minimal loop, and this order keeps the
 * loop's memory out of the editor's figure. Measure then draws frames from both in turn and turns
 * the summed times into averages and a ratio.
 */
#include "EditorComparison.h"

#include "PeakMemory.h"

#include "Core/CreateVulkanApplication.h"
#include "Core/Scene/SceneMeshes.h"
#include "Rasterization/SPIRVRasterizationProgram.h"

#include <ZelvarEngine/Platform/Application.h>

#include <chrono>
#include <functional>
#include <stdexcept>

namespace RendererBenchmarks
{
namespace
{
namespace Vulkan = ZelvarEngine::Rendering::Vulkan;
// Both renderers draw this many frames before they are handed out, so the cost of their first
// frames stays out of the timed ones.
constexpr int kWarmUpFrames = 3;
// The sample's camera and preview are made for this aspect; both benchmarks render 16:9.
constexpr float kAspect = 16.0f / 9.0f;

MinimalShaderStage StageOf(const std::shared_ptr<Vulkan::SPIRVShader>& shader)
{
    return {shader->GetCode(), shader->GetEntryName()};
}

// Copies the material's value bytes from the half-open range starting at the buffer pointer; the
// vector owns its copy.
std::vector<uint8_t> MaterialValues(const ZelvarEngine::Rendering::Material& material)
{
    return {material.GetValueBuffer(), material.GetValueBuffer() + material.GetValueBufferSize()};
}

// One draw per entity, even when entities share a mesh: three entities with the same sphere give
// three draws. Entities without a mesh or with an empty index list add none.
std::vector<MinimalDraw> DrawsOf(const ZelvarEngine::Scene& scene)
{
    std::vector<MinimalDraw> draws;
    for (const auto& entity : scene.entities)
    {
        if (const auto mesh = Vulkan::GetEntityMesh(*entity); mesh && mesh->GetIndexCount() > 0)
        {
            draws.push_back({mesh, entity->transform});
        }
    }
    return draws;
}
}  // namespace

MinimalDevice MinimalDeviceOf(const Vulkan::VulkanDeviceManager& device)
{
    return {device.GetInstance(), device.GetPhysicalDevice(), device.GetDevice(),
            device.GetGraphicsQueueFamily()};
}

std::vector<MinimalDraw> TracedInstancesOf(const ZelvarEngine::Scene& scene)
{
    std::vector<MinimalDraw> instances;
    for (const auto& entity : scene.entities)
    {
        const auto& traced = entity->rayTracingComponent;
        // Three indices make one triangle, the least that can be traced. A missing component, mesh
        // or material drops the entity.
        if (traced && traced->mesh && traced->material && traced->mesh->GetIndexCount() >= 3)
        {
            instances.push_back({traced->mesh, entity->transform});
        }
    }
    return instances;
}

double Milliseconds(const std::function<void()>& work)
{
    // The steady clock never jumps when the system time is set, so a duration cannot come out
    // negative.
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

BenchmarkRenderer& SharedRenderer()
{
    // The initialiser runs on the first call only. If it throws, the static stays unset and the
    // next call tries again.
    static BenchmarkRenderer renderer = []
    {
        BenchmarkRenderer created;
        created.manager = static_cast<Vulkan::VulkanDeviceManager*>(CreateVulkanApplication());
        if (created.manager == nullptr)
        {
            throw std::runtime_error("no usable Vulkan device");
        }
        created.sample = LoadSampleScene(*created.manager,
                                         ZelvarEngine::Platform::Application::GetExecutablePath(), kAspect);
        return created;
    }();
    return renderer;
}

std::unique_ptr<MinimalRasterLoop> MakeMinimalLoop(BenchmarkRenderer& renderer,
                                                   const ZelvarEngine::Scene& scene, VkExtent2D extent,
                                                   std::shared_ptr<const ZelvarEngine::Camera> camera)
{
    // The preview material must use a SPIR-V rasterization program; the reference cast throws
    // std::bad_cast for another type.
    const ZelvarEngine::Rendering::Material& material = *renderer.sample.preview.material;
    const auto& program =
        dynamic_cast<const Vulkan::Rasterization::SPIRVRasterizationProgram&>(*material.program);
    auto minimal = std::make_unique<MinimalRasterLoop>(
        MinimalDeviceOf(*renderer.manager), extent, StageOf(program.GetVertexShader()),
        StageOf(program.GetPixelShader()), DrawsOf(scene), std::move(camera), MaterialValues(material));
    for (int frame = 0; frame < kWarmUpFrames; ++frame)
    {
        minimal->RenderFrame();
    }
    return minimal;
}

std::shared_ptr<Vulkan::VulkanGraphicContext> MakePreparedEditorContext(
    BenchmarkRenderer& renderer, const std::shared_ptr<ZelvarEngine::Scene>& scene, VkExtent2D extent,
    double& preparationSeconds)
{
    const ZelvarEditor::Core::ScenePreview& preview = renderer.sample.preview;
    // A context of another type becomes null here and ends in the exception below. Both sides of
    // the extent must fit in 16 bits.
    auto context =
        std::dynamic_pointer_cast<Vulkan::VulkanGraphicContext>(renderer.manager->CreateEditorGraphicContext(
            std::make_shared<ZelvarEngine::Platform::GraphicWindow>(ZelvarEngine::Platform::WindowProperties{
                static_cast<uint16_t>(extent.width), static_cast<uint16_t>(extent.height), L""})));
    bool prepared = false;
    preparationSeconds =
        Milliseconds(
            [&] {
                // The null test comes first, so a missing context is never dereferenced and leaves
                // prepared false.
                prepared = context && ZelvarEditor::Core::PrepareSceneWithPreview(*context, scene, preview);
            }) /
        1000.0;
    if (!prepared)
    {
        throw std::runtime_error("the editor context could not prepare the benchmark scene");
    }
    // A native window's frames are not read back; measure the same.
    context->SetFrameCapture(false);
    for (int frame = 0; frame < kWarmUpFrames; ++frame)
    {
        context->Render();
    }
    return context;
}

EditorComparison::EditorComparison(BenchmarkRenderer& renderer,
                                   const std::shared_ptr<ZelvarEngine::Scene>& scene, VkExtent2D extent)
{
    context = MakePreparedEditorContext(renderer, scene, extent, preparationSeconds);
    // Before the minimal loop exists, the process's peak is the editor's.
    editorPeakMegabytes = PeakResidentMegabytes();

    // Uses the same filter as the minimal loop, so the reported count is the number of meshes that
    // loop is given.
    draws = DrawsOf(*scene).size();
    minimal = MakeMinimalLoop(renderer, *scene, extent, renderer.sample.preview.camera);
}

void EditorComparison::Measure(benchmark::State& state)
{
    double editorMs = 0.0;
    double minimalMs = 0.0;
    for (auto _ : state)
    {
        // One frame of each per iteration, so a slowdown of the machine during the run falls on
        // both sums.
        editorMs += Milliseconds([this] { context->Render(); });
        minimalMs += Milliseconds([this] { minimal->RenderFrame(); });
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["editor_ms"] = editorMs / iterations;
    state.counters["minimal_ms"] = minimalMs / iterations;
    // The iteration count cancels out, so the sums are enough: 30 ms against 20 ms over ten
    // iterations reports 3, 2 and a ratio of 1.5.
    state.counters["ratio"] = editorMs / minimalMs;
    state.counters["draws"] = static_cast<double>(draws);
}
}  // namespace RendererBenchmarks
