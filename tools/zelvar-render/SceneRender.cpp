/*
 * Renders one scene offscreen and reports through stdout, stderr and the exit code. Inputs are
 * checked before the engine starts; then shaders, assets and the scene are loaded, and the chosen
 * mode's context prepares the scene, draws the frames and hands back the last one for the PNG
 * file. Rendering sits in a function of its own, so its window, context and scene references are
 * released before the application shuts down. Validation errors are counted last and turn even a
 * finished render into a failure.
 */
#include "SceneRender.h"

#include "PngFile.h"
#include "RenderModes.h"

#include <ZelvarEditor/EditorPreview.h>
#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEngine/Logging/Logger.h>
#include <ZelvarEngine/Platform/GraphicWindow.h>

#include <Core/RendererLibraryNames.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

namespace ZelvarRender
{
namespace
{
namespace Core = ZelvarEditor::Core;
namespace fs = std::filesystem;
using ZelvarEngine::Logger;
namespace Vulkan = ZelvarEngine::Rendering::Vulkan;

int Fail(const std::string& message)
{
    std::cerr << "zelvar-render: " << message << '\n';
    return 1;
}

// The engine log's warnings and errors (a scene that does not load, a shader that does not
// compile) go to stderr as they arrive.
void EchoLogProblems()
{
    // Index of the next log entry to look at; it is static because the callback goes on using it
    // after this function returns.
    static size_t echoed = 0;
    Logger::RegisterCallback(
        []
        {
            const size_t count = Logger::GetCount();
            // Starts where the last call stopped. Should the log have shrunk, say from 12 entries
            // to 3, the index drops to 3 instead of pointing past the end.
            for (echoed = std::min(echoed, count); echoed < count; ++echoed)
            {
                const ZelvarEngine::LogEntry entry = Logger::GetEntry(echoed);
                if (entry.level != ZelvarEngine::LogLevelLog)
                {
                    std::cerr << entry.message << '\n';
                }
            }
        });
}

// Sorts its own copy, so the caller's times stay in frame order. Needs at least one value, which
// the parser's minimum of one frame provides. 4, 1, 3, 2 sort to 1, 2, 3, 4 and yield (2 + 3) / 2
// = 2.5.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// A C symbol of the renderer library the engine application loaded, or null.
template <typename Function>
Function RendererSymbol(const fs::path& programFolder, const char* name)
{
    // RTLD_NOLOAD gives a handle only when the library is already in the process, so a lookup
    // never loads the renderer itself.
    void* library = dlopen((programFolder / Vulkan::kRendererLibraryFile).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr)
    {
        return nullptr;
    }
    // The application keeps the library loaded: this handle only looks the symbol up.
    const auto function = reinterpret_cast<Function>(dlsym(library, name));
    dlclose(library);
    return function;
}

// Errors the Vulkan validation layer reported inside the loaded renderer (0 when it is off).
uint64_t RendererValidationErrors(const fs::path& programFolder)
{
    const auto count = RendererSymbol<uint64_t (*)()>(programFolder, Vulkan::kValidationErrorCountSymbol);
    return count != nullptr ? count() : 0;
}

// Returns the first problem found, or an empty text. A relative scene is looked up under the
// project folder, an absolute one is used as it stands.
std::string CheckInputs(const RenderOptions& options)
{
    if (!fs::is_directory(options.project))
    {
        return "project folder " + options.project.string() + " does not exist";
    }
    if (!fs::is_directory(options.project / "Assets"))
    {
        return options.project.string() + " is not a project: it has no Assets folder";
    }
    const fs::path scene =
        fs::path(options.scene).is_absolute() ? fs::path(options.scene) : options.project / options.scene;
    if (!fs::is_regular_file(scene))
    {
        return "scene " + scene.string() + " does not exist";
    }
    return {};
}

// The clock covers the Render call alone. A failed frame ends the run without adding a time, so
// `times` gets one entry per finished frame.
int RenderFrames(ZelvarEngine::Rendering::GraphicContext& context, uint32_t frames,
                 std::vector<double>& times)
{
    for (uint32_t frame = 1; frame <= frames; ++frame)
    {
        const auto start = std::chrono::steady_clock::now();
        const int result = context.Render();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        if (result != 0)
        {
            return Fail("frame " + std::to_string(frame) + " failed with Vulkan result " +
                        std::to_string(result));
        }
        times.push_back(elapsed.count());
        std::printf("frame %u: %.3f ms\n", frame, elapsed.count());
    }
    return 0;
}

bool PrepareScene(const RenderMode& mode, ZelvarEngine::Rendering::GraphicContext& context,
                  const std::shared_ptr<ZelvarEngine::Scene>& scene, float aspect,
                  Core::EngineApplication& application)
{
    // The preview camera gets the output's aspect at creation, so only the path below has to
    // adjust the scene's own camera.
    if (mode.editorPreview)
    {
        const Core::ScenePreview preview{
            Core::CreateEditorCamera(aspect),
            Core::CreatePreviewMaterial(*application.GetGPUApplication(), *application.GetShaderRegistry())};
        return Core::PrepareSceneWithPreview(context, scene, preview);
    }
    // A loaded scene always has a camera; the game window fits the scene's camera to its own size.
    scene->camera->ChangeAspect(aspect);
    return context.PrepareScene(scene);
}

int RenderWithApplication(const RenderOptions& options, Core::EngineApplication& application)
{
    ZelvarEngine::Rendering::GPUDeviceManager* device = application.GetGPUApplication();
    if (device == nullptr)
    {
        return Fail("no usable Vulkan device: the renderer could not be initialised");
    }
    // Checked before shaders and assets, so that a size beyond the device's limit fails early. The
    // parser's 65535 is only the limit of the number type.
    if (const uint32_t largest = device->GetMaxImageSize(); std::max(options.width, options.height) > largest)
    {
        return Fail("--size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                    " is larger than the device's largest image side of " + std::to_string(largest) +
                    " pixels");
    }
    application.CompileShaders();
    application.LoadAssets();
    if (!application.GetSceneManager()->LoadScene(options.scene))
    {
        return Fail("cannot open scene " + options.scene);
    }
    const std::shared_ptr<ZelvarEngine::Scene> scene = application.GetSceneManager()->GetCurrentScene();

    // ParseRenderOptions lets through editor and hybrid, and both have a row in the table, so the
    // lookup finds one. Any mode accepted there needs a row as well, since the result is
    // dereferenced at once.
    const RenderMode& mode = *FindRenderMode(options.mode);
    const auto window = std::make_shared<ZelvarEngine::Platform::GraphicWindow>(
        ZelvarEngine::Platform::WindowProperties{options.width, options.height, L"zelvar-render"});
    std::shared_ptr<ZelvarEngine::Rendering::GraphicContext> context = mode.createContext(*device, window);
    if (!context)
    {
        return Fail("the renderer could not create an offscreen " + options.mode + " context");
    }
    // Both sides become float first; whole-number division would turn 1920 by 1080 into 1 instead
    // of about 1.78.
    const float aspect = static_cast<float>(options.width) / static_cast<float>(options.height);
    if (!PrepareScene(mode, *context, scene, aspect, application))
    {
        return Fail("the renderer could not prepare scene " + options.scene);
    }

    std::vector<double> times;
    if (const int failed = RenderFrames(*context, options.frames, times); failed != 0)
    {
        return failed;
    }
    ZelvarEngine::Rendering::FramePixels frame;
    if (!context->ReadLastFrame(frame))
    {
        return Fail("the last frame could not be read back");
    }
    context->WaitIdle();
    std::string error;
    if (!WritePng(options.out, frame, error))
    {
        return Fail(error);
    }
    // Comes after the image is written, so this line in the output means that the PNG file is in
    // place.
    std::printf("median_frame_ms=%.3f\n", Median(times));
    return 0;
}
}  // namespace

int RenderScene(const RenderOptions& options, const fs::path& programFolder)
{
    if (const std::string problem = CheckInputs(options); !problem.empty())
    {
        return Fail(problem);
    }
    EchoLogProblems();
    Core::EngineApplication* application =
        Core::CreateEngineApplication({programFolder.string(), Core::Vulkan}, options.project.string());
    const int result = RenderWithApplication(options, *application);
    application->ShutDownApplication();
    // Frame times may still sit in stdout's buffer; flushing puts them out before a message below
    // reaches stderr.
    std::fflush(stdout);
    // Counted after the shutdown, so that errors reported while the renderer is torn down are
    // included.
    if (const uint64_t errors = RendererValidationErrors(programFolder); errors > 0)
    {
        return Fail("the Vulkan validation layer reported " + std::to_string(errors) + " errors");
    }
    return result;
}
}  // namespace ZelvarRender
