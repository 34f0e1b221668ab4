/*
 * Gives each test an editor core with the real renderer, and fails the test if the validation
 * layer's error count rose while it ran. SetUp notes the count once the renderer is up, and
 * TearDown compares it after deleting the remaining game windows. In between, MakeTraceableScene
 * writes and compiles two small shader libraries and puts a sphere and a recording behaviour into
 * the open scene. Run then shows a game window on that scene, and the wait helpers process events
 * until enough updates were recorded or a drawn frame is on screen.
 */
#include "GameFixture.h"

#include "Core/RendererLibraryNames.h"
#include "FrameShares.h"
#include "RenderSurfaceWidget.h"
#include "ValidationSettings.h"

#include <ZelvarEditor/EngineApplication.h>

#include <ZelvarEngine/Assets/ShapeBuilder.h>
#include <ZelvarEngine/Logging/Logger.h>

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <dlfcn.h>

#include <fstream>

using ZelvarEditor::GUI::QT::GameWindow;

namespace
{
// The renderer runs with the Khronos validation layer, and counts the errors it reports.
const bool kValidationRequested = ZelvarTestSupport::RequestValidation();

// The count so far, from the renderer library the editor core loaded beside the tests.
uint64_t ValidationErrorCount()
{
    using namespace ZelvarEngine::Rendering::Vulkan;
    const std::string library =
        QCoreApplication::applicationDirPath().toStdString() + "/" + kRendererLibraryFile;
    // RTLD_NOLOAD only finds a library that is already in the process. Loading it here instead
    // would start a counter at zero and hide that the renderer never ran.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(handle, nullptr) << "the renderer is not loaded: " << library;
    if (handle == nullptr)
    {
        return 0;
    }
    // The symbol comes back untyped, so this signature has to match the function the renderer
    // exports.
    const auto count = reinterpret_cast<uint64_t (*)()>(dlsym(handle, kValidationErrorCountSymbol));
    EXPECT_NE(count, nullptr);
    const uint64_t errors = count != nullptr ? count() : 0;
    // Gives back just the reference dlopen took; the renderer stays loaded for the editor core.
    dlclose(handle);
    return errors;
}

// One ray per pixel from the origin through a screen one unit ahead, 2 units high; misses are dark blue.
const char* const kGlobalLibrary = R"(
#version 460
#extension GL_EXT_ray_tracing : require
layout(set = 0, binding = 0, rgba32f) uniform image2D _OutputTexture;
layout(set = 0, binding = 1) uniform accelerationStructureEXT _RTScene;

#ifdef ZELVAR_RAYGEN
layout(location = 0) rayPayloadEXT vec3 radiance;
void main()
{
    vec2 pixel = (vec2(gl_LaunchIDEXT.xy) + 0.5) / vec2(gl_LaunchSizeEXT.xy) * 2.0 - 1.0;
    float aspect = float(gl_LaunchSizeEXT.x) / float(gl_LaunchSizeEXT.y);
    vec3 direction = normalize(vec3(pixel.x * aspect, -pixel.y, 1.0));
    traceRayEXT(_RTScene, gl_RayFlagsOpaqueEXT, 0xFF, 0, 0, 0, vec3(0.0), 0.01, direction, 50.0, 0);
    imageStore(_OutputTexture, ivec2(gl_LaunchIDEXT.xy), vec4(radiance, 1.0));
}
#endif

#ifdef ZELVAR_MISS
layout(location = 0) rayPayloadInEXT vec3 radiance;
void main()
{
    radiance = vec3(0.05, 0.05, 0.2);
}
#endif
)";

// Everything hit is orange.
const char* const kOrangeLibrary = R"(
#version 460
#extension GL_EXT_ray_tracing : require
#ifdef ZELVAR_CLOSEST_HIT
layout(location = 0) rayPayloadInEXT vec3 radiance;
void main()
{
    radiance = vec3(1.0, 0.5, 0.0);
}
#endif
)";
}  // namespace

// A modal message box runs its own event loop, in which this timer keeps firing. That lets a test
// get past a box that would otherwise block the code that opened it.
MessageBoxAnswerer::MessageBoxAnswerer()
{
    QObject::connect(&m_poll, &QTimer::timeout,
                     [this]
                     {
                         // The cast gives null when no modal widget is open or when it is another
                         // kind of dialog, which is then left alone.
                         if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                         {
                             // Title and text are read before accept() closes the box.
                             title = box->windowTitle();
                             text = box->text();
                             box->accept();
                         }
                     });
    m_poll.start(20);
}

// The error count runs on through the whole process, so each test keeps its own starting value. It
// is read last, when the renderer library is sure to be loaded.
void GameFixture::SetUp()
{
    ASSERT_TRUE(kValidationRequested);
    EditorCoreFixture::SetUp();
    ASSERT_NE(ZelvarEditor::Core::GetGPUApplication(), nullptr) << "the renderer did not start";
    m_validationErrorsAtStart = ValidationErrorCount();
}

// The order matters: windows go first so that errors raised while their contexts are destroyed
// still count, and the count is read while the renderer is still there. The sphere, which holds a
// mesh and a material, is let go before the core shuts down.
void GameFixture::TearDown()
{
    for (const auto& window : m_windows)
    {
        // The QPointer is null for a window that already closed and went away, and deleting null
        // does nothing.
        delete window.data();
    }
    m_windows.clear();
    EXPECT_EQ(ValidationErrorCount(), m_validationErrorsAtStart) << "the validation layer reported errors";
    m_sphere.reset();
    EditorCoreFixture::TearDown();
}

// Writes the source and a JSON description beside it, then compiles from the path. `entryPoints`
// is a bare piece of JSON put inside "data": `"closestHit": "orangeHit"` ends up after "model" in
// the same object. A failed compilation fails the test with the compiler's message and returns
// null.
std::shared_ptr<ZelvarEngine::Rendering::ShaderProgram> GameFixture::Compile(const std::string& name,
                                                                             const char* source,
                                                                             const std::string& uuid,
                                                                             const std::string& entryPoints)
{
    const std::filesystem::path folder = ProjectPath() / "GameShaders";
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / name;
    // Both streams are temporaries, closed at the end of their statements, so the files are
    // complete on disk before the compiler opens them.
    std::ofstream(path) << source;
    std::ofstream(path.string() + ".json") << R"({"uuid": ")" + uuid +
                                                  R"(", "data": {"type": "RayTracing", "model": "6_6", )" +
                                                  entryPoints + "}}";
    std::string error;
    auto program =
        ZelvarEditor::Core::GetGPUApplication()->GetShaderRegistery()->CompileProgram(path.wstring(), error);
    EXPECT_TRUE(program) << error;
    return program;
}

// Returns null when a library doesn't compile, so callers have to check the recorder before using
// the scene.
std::shared_ptr<RecordingBehaviour> GameFixture::MakeTraceableScene()
{
    auto* device = ZelvarEditor::Core::GetGPUApplication();
    const auto global = Compile("game.lib.glsl", kGlobalLibrary, "8d1f4a6b-2c3e-4b5a-9f8e-7d6c5b4a3f2e",
                                R"("rayGen": "rayGen", "miss": "miss")");
    const auto orange = Compile("orange.lib.glsl", kOrangeLibrary, "9e2a5b7c-3d4f-4c6b-8a9f-8e7d6c5b4a3f",
                                R"("closestHit": "orangeHit")");
    const auto scene = m_engine->GetSceneManager()->GetCurrentScene();
    // Checked only after both compilations, so that one run reports the errors of both libraries.
    if (!global || !orange)
    {
        return nullptr;
    }
    scene->globalRayTracingMaterial = device->CreateMaterialFactory()->CreateMaterial(global);
    const auto material = device->CreateMaterialFactory()->CreateMaterial(orange);

    m_sphere = std::make_shared<ZelvarEngine::GameEntity>("Sphere");
    // Straight ahead of the rays, which start at the origin, and well within their reach of 0.01
    // to 50 units.
    m_sphere->transform->SetPosition({0.0f, 0.0f, 4.0f});
    m_sphere->rayTracingComponent = std::make_shared<ZelvarEngine::RayTracingComponent>();
    m_sphere->rayTracingComponent->mesh = ZelvarEngine::ShapeBuilder::CreateSphere(1.5f);
    m_sphere->rayTracingComponent->material = material;
    m_engine->GetSceneManager()->AddEntity(m_sphere);

    auto recorder = std::make_shared<RecordingBehaviour>();
    scene->behaviours.push_back(recorder);
    return recorder;
}

// The window is noted for TearDown before it is shown. The result is a QPointer because a closed
// game window deletes itself, and it may already be null on return.
QPointer<GameWindow> GameFixture::Run(const std::shared_ptr<ZelvarEngine::Scene>& scene, int renderMode)
{
    QPointer<GameWindow> window = new GameWindow(nullptr, scene, renderMode);
    m_windows.push_back(window);
    window->show();
    // A window whose start fails may close and go away while it is waited for.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return window.isNull() ||
                   (window->windowHandle() != nullptr && window->windowHandle()->isExposed());
        },
        5000));
    return window;
}

// `count` is the total since the recorder was made, not a number of further frames. With 5 updates
// recorded, a caller passes 8 to wait for three more.
bool GameFixture::WaitForUpdates(const RecordingBehaviour& behaviour, size_t count)
{
    // Lavapipe traces on the processor: a loaded machine may take a while per frame.
    return QTest::qWaitFor([&] { return behaviour.updates.size() >= count; }, 30000);
}

// Gives a null image when the window has no render surface, and its share of drawn pixels is then
// 0. At 1280x720 the limit of 0.05 means more than 46,080 of 921,600 pixels.
QImage GameFixture::ShownFrameOnceDrawn(const GameWindow& window)
{
    auto* surface = window.findChild<ZelvarEditor::GUI::QT::RenderSurfaceWidget*>();
    if (surface == nullptr)
    {
        return {};
    }
    return ShownFrameOnce(*surface, [](const QImage& frame) { return ShareOfDrawnPixels(frame) > 0.05; });
}

// Callers take the logger's count before the action they test and pass it as `first`, so entries
// from earlier steps or tests don't match.
std::vector<std::string> LogEntriesWith(size_t first, const std::string& text)
{
    std::vector<std::string> found;
    for (size_t index = first; index < ZelvarEngine::Logger::GetCount(); ++index)
    {
        std::string message = ZelvarEngine::Logger::GetEntry(index).message;
        if (message.find(text) != std::string::npos)
        {
            found.push_back(std::move(message));
        }
    }
    return found;
}
