// Shared set-up of the renderer tests: one device manager per process with the validation
// layer on (a test fails when the layer reports an error during it), offscreen windows, the
// editor's preview material and small scenes seen by a camera at the origin looking along +Z.
#pragma once

#include "ChildProcess.h"
#include "Core/VulkanDeviceManager.h"
#include "Rasterization/VulkanEditorGraphicContext.h"
#include "ValidatedDeviceManager.h"

#include <ZelvarEngine/Platform/GraphicWindow.h>
#include <ZelvarEngine/Rendering/GraphicContext.h>
#include <ZelvarEngine/Rendering/Material.h>
#include <ZelvarEngine/Scene/Scene.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace RendererTests
{
namespace Engine = ZelvarEngine;
namespace Vulkan = ZelvarEngine::Rendering::Vulkan;

// The process's device manager, created on first use with validation switched on.
inline Vulkan::VulkanDeviceManager& Manager()
{
    return VulkanTestSupport::ValidatedDeviceManager();
}

class RendererTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // For tests that provoke validation errors on purpose: what was reported so far is expected.
    uint64_t AcceptValidationErrorsSoFar();

private:
    uint64_t m_validationErrorsBefore = 0;
};

std::shared_ptr<Engine::Platform::GraphicWindow> MakeOffscreenWindow(uint16_t width, uint16_t height);
std::shared_ptr<Vulkan::Rasterization::VulkanEditorGraphicContext> MakeEditorContext(
    const std::shared_ptr<Engine::Platform::GraphicWindow>& window);

// The editor's preview program, compiled once through the registry.
std::shared_ptr<Engine::Rendering::ShaderProgram> PreviewProgram();
// A preview material with the scene view's values: white, ambient 0.2, diffuse 0.5, specular 0.7.
std::shared_ptr<Engine::Rendering::Material> MakePreviewMaterial();

// An empty scene with a 60-degree camera at the origin looking along +Z and the preview material.
std::shared_ptr<Engine::Scene> MakeScene(float aspect = 1.0f);
// The world point `depth` ahead of MakeScene's camera (over a square view of `size` pixels) that
// the view shows at the centre of pixel (x, y).
Engine::Vector3 PixelCentreAt(float x, float y, float depth, uint16_t size);
std::shared_ptr<Engine::GameEntity> AddSphere(Engine::Scene& scene, const Engine::Vector3& position,
                                              float radius = 0.5f);

// Writes `source` to `folder`/`fileName` with its metadata ({"uuid": uuid, "data": {data}}) and
// compiles it through the registry; fails the test (and returns null) when it does not compile.
std::shared_ptr<Engine::Rendering::ShaderProgram> CompileSource(const std::filesystem::path& folder,
                                                                const std::string& fileName,
                                                                const char* source, const std::string& uuid,
                                                                const std::string& data);

// An in-memory HLSL rasterization program with entry points "vs_main" and "ps_main"; fails the
// test (and returns null) when it does not compile.
std::shared_ptr<Engine::Rendering::ShaderProgram> CompileRasterProgram(const std::string& source);

struct Rgba
{
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
    int Brightness() const { return r + g + b; }
    bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& stream, const Rgba& pixel);

Rgba PixelAt(const Engine::Rendering::FramePixels& frame, uint32_t x, uint32_t y);
// The editor's clear colour (0.2, 0.4, 0.6), give or take rounding.
bool IsClearColor(const Rgba& pixel);
// Renders one frame and reads it back; fails the test when either step fails.
Engine::Rendering::FramePixels RenderAndRead(Engine::Rendering::GraphicContext& context);

// The renderer's programs are checked on what they print to either stream, in order.
inline ZelvarTestSupport::ProcessResult RunProgram(const std::filesystem::path& program,
                                                   const std::vector<std::string>& arguments,
                                                   std::vector<std::string> environment = {})
{
    return ZelvarTestSupport::RunProcess(
        program, arguments, {.environment = std::move(environment), .mergeErrorIntoOutput = true});
}
}  // namespace RendererTests
