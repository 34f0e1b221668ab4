// The editor context's frame on the sample scene at 1280 x 720 against a minimal raster loop
// that draws the same meshes with the same shader. Both present to a headless surface and
// wait for every frame; the scene does not change between frames. Reported per iteration:
// editor_ms, minimal_ms and ratio = editor_ms / minimal_ms (goal: at most 1.3).
#include "MinimalRasterLoop.h"
#include "SampleScene.h"

#include "Core/CreateVulkanApplication.h"
#include "Core/VulkanDeviceManager.h"
#include "Core/VulkanGraphicContext.h"
#include "Rasterization/SPIRVRasterizationProgram.h"
#include "Rasterization/SceneMeshes.h"

#include <ZelvarEngine/Platform/Application.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <stdexcept>

namespace RendererBenchmarks
{
namespace
{
namespace Vulkan = ZelvarEngine::Rendering::Vulkan;
constexpr uint16_t kWidth = 1280;
constexpr uint16_t kHeight = 720;
constexpr int kWarmUpFrames = 3;

MinimalShaderStage StageOf(const std::shared_ptr<Vulkan::SPIRVShader>& shader)
{
    return {shader->GetCode(), shader->GetEntryName()};
}

// The renderer, the sample scene prepared in an editor context, and the minimal loop over the same meshes.
struct Comparison
{
    Comparison()
    {
        manager = static_cast<Vulkan::VulkanDeviceManager*>(CreateVulkanApplication());
        if (manager == nullptr)
        {
            throw std::runtime_error("no usable Vulkan device");
        }
        sample = LoadSampleScene(*manager, ZelvarEngine::Platform::Application::GetExecutablePath(),
                                 static_cast<float>(kWidth) / kHeight);
        context = std::dynamic_pointer_cast<Vulkan::VulkanGraphicContext>(
            manager->CreateEditorGraphicContext(std::make_shared<ZelvarEngine::Platform::GraphicWindow>(
                ZelvarEngine::Platform::WindowProperties{kWidth, kHeight, L""})));
        if (!context || !ZelvarEditor::Core::PrepareSceneWithPreview(*context, sample.scene, sample.preview))
        {
            throw std::runtime_error("the editor context could not prepare the sample scene");
        }
        // A native window's frames are not read back; measure the same.
        context->SetFrameCapture(false);
        minimal = std::make_unique<MinimalRasterLoop>(MinimalDeviceOf(*manager), VkExtent2D{kWidth, kHeight},
                                                      VertexStage(), PixelStage(), Draws(),
                                                      sample.preview.camera, MaterialValues());
        for (int frame = 0; frame < kWarmUpFrames; ++frame)
        {
            context->Render();
            minimal->RenderFrame();
        }
    }

    static MinimalDevice MinimalDeviceOf(const Vulkan::VulkanDeviceManager& device)
    {
        return {device.GetInstance(), device.GetPhysicalDevice(), device.GetDevice(),
                device.GetGraphicsQueueFamily()};
    }

    const Vulkan::Rasterization::SPIRVRasterizationProgram& PreviewProgram() const
    {
        return dynamic_cast<const Vulkan::Rasterization::SPIRVRasterizationProgram&>(
            *sample.preview.material->program);
    }
    MinimalShaderStage VertexStage() const { return StageOf(PreviewProgram().GetVertexShader()); }
    MinimalShaderStage PixelStage() const { return StageOf(PreviewProgram().GetPixelShader()); }

    std::vector<uint8_t> MaterialValues() const
    {
        const ZelvarEngine::Rendering::Material& material = *sample.preview.material;
        return {material.GetValueBuffer(), material.GetValueBuffer() + material.GetValueBufferSize()};
    }

    std::vector<MinimalDraw> Draws() const
    {
        std::vector<MinimalDraw> draws;
        for (const auto& entity : sample.scene->entities)
        {
            if (const auto mesh = Vulkan::Rasterization::GetEntityMesh(*entity);
                mesh && mesh->GetIndexCount() > 0)
            {
                draws.push_back({mesh, entity->transform});
            }
        }
        return draws;
    }

    Vulkan::VulkanDeviceManager* manager = nullptr;
    SampleScene sample;
    std::shared_ptr<Vulkan::VulkanGraphicContext> context;
    std::unique_ptr<MinimalRasterLoop> minimal;
};

double Milliseconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void EditorFrameVersusMinimalLoop(benchmark::State& state)
{
    static Comparison comparison;
    double editor = 0.0;
    double minimal = 0.0;
    for (auto _ : state)
    {
        editor += Milliseconds([] { comparison.context->Render(); });
        minimal += Milliseconds([] { comparison.minimal->RenderFrame(); });
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["editor_ms"] = editor / iterations;
    state.counters["minimal_ms"] = minimal / iterations;
    state.counters["ratio"] = editor / minimal;
    state.counters["draws"] = static_cast<double>(comparison.Draws().size());
}
BENCHMARK(EditorFrameVersusMinimalLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
}  // namespace
}  // namespace RendererBenchmarks

BENCHMARK_MAIN();
