/*
 * Implements what the renderer tests have in common: a fixture that watches the validation layer,
 * builders for windows, materials, scenes and shader programs, and helpers that read pixels back.
 * Everything that needs the device goes through the single Manager(), so its error count runs on
 * from test to test and the fixture compares it with a starting value. A typical test makes a
 * window, a context and a scene, prepares the scene, then renders and inspects single pixels.
 * Failures in the helpers are mostly recorded as non-fatal, so callers may still receive a null
 * program or an empty frame.
 */
#include "RendererTestSupport.h"

#include "Core/Device/VulkanValidation.h"
#include "Core/Shaders/VulkanShaderRegistery.h"

#include <ZelvarEngine/Assets/ShapeBuilder.h>
#include <ZelvarEngine/Platform/Application.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace RendererTests
{
void RendererTest::SetUp()
{
    // Called for its effect: the first use creates the device manager with validation on, which
    // has to happen before the next line asks whether the layer is active.
    Manager();
    ASSERT_TRUE(Vulkan::IsValidationActive()) << "the validation layer must be on for renderer tests";
    m_validationErrorsBefore = Vulkan::GetValidationErrorCount();
}

void RendererTest::TearDown()
{
    EXPECT_EQ(Vulkan::GetValidationErrorCount(), m_validationErrorsBefore)
        << "the validation layer reported errors during this test (see stderr)";
}

// Moves the starting value up to the present count and returns the difference. With 3 errors at
// the start and 5 now, it returns 2 and stores 5, so TearDown only objects to errors that come
// later.
uint64_t RendererTest::AcceptValidationErrorsSoFar()
{
    const uint64_t provoked = Vulkan::GetValidationErrorCount() - m_validationErrorsBefore;
    m_validationErrorsBefore = Vulkan::GetValidationErrorCount();
    return provoked;
}

std::shared_ptr<Engine::Platform::GraphicWindow> MakeOffscreenWindow(uint16_t width, uint16_t height)
{
    return std::make_shared<Engine::Platform::GraphicWindow>(
        Engine::Platform::WindowProperties{width, height, L""});
}

std::shared_ptr<Vulkan::Rasterization::VulkanEditorGraphicContext> MakeEditorContext(
    const std::shared_ptr<Engine::Platform::GraphicWindow>& window)
{
    // The cast gives null when the manager returns no context or one of another type, so tests
    // assert on the result before using it.
    return std::dynamic_pointer_cast<Vulkan::Rasterization::VulkanEditorGraphicContext>(
        Manager().CreateEditorGraphicContext(window));
}

std::shared_ptr<Engine::Rendering::ShaderProgram> PreviewProgram()
{
    // The static runs the compilation on the first call and shares the program afterwards. If the
    // lambda throws, C++ leaves the static uninitialised and the next call tries again.
    static const std::shared_ptr<Engine::Rendering::ShaderProgram> program = []
    {
        const std::filesystem::path path =
            Engine::Platform::Application::GetExecutablePath() / "Assets/Editor/Shaders/preview.hlsl";
        std::string error;
        auto compiled = Manager().GetShaderRegistery()->CompileProgram(path.wstring(), error);
        if (!compiled)
        {
            throw std::runtime_error("preview shader failed to compile: " + error);
        }
        return compiled;
    }();
    return program;
}

// Each call creates a separate material on the shared program.
std::shared_ptr<Engine::Rendering::Material> MakePreviewMaterial()
{
    std::shared_ptr<Engine::Rendering::Material> material =
        Manager().CreateMaterialFactory()->CreateMaterial(PreviewProgram());
    material->SetColor("color", {1.0f, 1.0f, 1.0f, 1.0f});
    material->SetFloat("ambient", 0.2f);
    material->SetFloat("diffuse", 0.5f);
    material->SetFloat("specular", 0.7f);
    return material;
}

std::shared_ptr<Engine::Scene> MakeScene(float aspect)
{
    auto scene = std::make_shared<Engine::Scene>();
    scene->camera = std::make_shared<Engine::PerspectiveCamera>(std::make_shared<Engine::Transform>(), 0.1f,
                                                                100.0f, aspect, 60.0f);
    scene->globalRayTracingMaterial = MakePreviewMaterial();
    return scene;
}

Engine::Vector3 PixelCentreAt(float x, float y, float depth, uint16_t size)
{
    // Half of the camera's 60-degree field of view is 30 degrees, or pi / 6, so this is half the
    // visible height at that depth. At depth 1 it is about 0.577.
    const float halfExtent = depth * std::tan(std::numbers::pi_v<float> / 6.0f);
    const float half = static_cast<float>(size) / 2.0f;
    // Adding 0.5 moves from the pixel's corner to its centre. Y is flipped because pixel rows
    // count downwards while world Y points up. For size 4, depth 1 and pixel (0, 0), x is (0.5 / 2
    // - 1) * 0.577, about -0.433, and y is about +0.433.
    return {((x + 0.5f) / half - 1.0f) * halfExtent, (1.0f - (y + 0.5f) / half) * halfExtent, depth};
}

std::shared_ptr<Engine::GameEntity> AddSphere(Engine::Scene& scene, const Engine::Vector3& position,
                                              float radius)
{
    auto entity = std::make_shared<Engine::GameEntity>("Sphere");
    entity->transform->SetPosition(position);
    auto renderer = std::make_shared<Engine::MeshRenderer>();
    // The radius is built into the mesh, so the transform carries only the position.
    renderer->mesh = Engine::ShapeBuilder::CreateSphere(radius);
    entity->renderer = renderer;
    scene.entities.push_back(entity);
    return entity;
}

std::shared_ptr<Engine::Rendering::ShaderProgram> CompileSource(const std::filesystem::path& folder,
                                                                const std::string& fileName,
                                                                const char* source, const std::string& uuid,
                                                                const std::string& data)
{
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / fileName;
    std::ofstream(path) << source;
    // The metadata file keeps the shader's full name, as in a.hlsl.json. The uuid and data are
    // pasted in unescaped, so data must be the members of a JSON object without its outer braces.
    // Both temporary streams are closed before the compiler is given the path.
    std::ofstream(path.string() + ".json") << R"({"uuid": ")" + uuid + R"(", "data": {)" + data + "}}";
    std::string error;
    auto program = Manager().GetShaderRegistery()->CompileProgram(path.wstring(), error);
    EXPECT_TRUE(program) << error;
    return program;
}

std::ostream& operator<<(std::ostream& stream, const Rgba& pixel)
{
    return stream << "(" << pixel.r << ", " << pixel.g << ", " << pixel.b << ", " << pixel.a << ")";
}

Rgba PixelAt(const Engine::Rendering::FramePixels& frame, uint32_t x, uint32_t y)
{
    const size_t offset = (static_cast<size_t>(y) * frame.width + x) * 4;
    return {frame.rgba[offset], frame.rgba[offset + 1], frame.rgba[offset + 2], frame.rgba[offset + 3]};
}

bool IsClearColor(const Rgba& pixel)
{
    // 0.2, 0.4 and 0.6 times 255 give 51, 102 and 153. Alpha is not compared.
    return std::abs(pixel.r - 51) <= 1 && std::abs(pixel.g - 102) <= 1 && std::abs(pixel.b - 153) <= 1;
}

Engine::Rendering::FramePixels RenderAndRead(Engine::Rendering::GraphicContext& context)
{
    Engine::Rendering::FramePixels frame;
    EXPECT_EQ(context.Render(), VK_SUCCESS);
    EXPECT_TRUE(context.ReadLastFrame(frame)) << "no frame to read back";
    return frame;
}

std::shared_ptr<Engine::Rendering::ShaderProgram> CompileRasterProgram(const std::string& source)
{
    Engine::ShaderCompileProperties properties;
    properties.programType = static_cast<int32_t>(Engine::Rendering::ProgramType::Rasterization);
    properties.shaderModel = "6_6";
    properties.mainEntry = "vs_main";
    properties.secondEntry = "ps_main";
    std::string error;
    // Compiles straight from memory, so unlike CompileSource it needs neither a folder nor a
    // metadata file; the properties above supply the program type and entry points instead.
    std::shared_ptr<Engine::Rendering::ShaderProgram> program(
        Manager().GetShaderRegistery()->CreateProgram(source.data(), source.size(), properties, error));
    EXPECT_NE(program, nullptr) << error;
    return program;
}
}  // namespace RendererTests
