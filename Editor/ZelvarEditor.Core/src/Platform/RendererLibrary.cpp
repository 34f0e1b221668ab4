/*
 * Loads the Vulkan renderer from a shared library at run time and hands out its device manager.
 * LoadVulkanRenderer keeps one manager per library path under a lock and calls OpenAndCreate when
 * it has none yet. That opens the library, connects the renderer's log to the editor's and calls
 * the creation function; each failure is logged and gives null, so callers must be able to go on
 * without a renderer.
 */
#include "Platform/RendererLibrary.h"

#include "Core/RendererLibraryNames.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace ZelvarEditor::Core
{
namespace
{
using ZelvarEngine::Rendering::Vulkan::kCreateApplicationSymbol;
using ZelvarEngine::Rendering::Vulkan::kForwardLogSymbol;
using ZelvarEngine::Rendering::Vulkan::kRendererLibraryFile;

// The renderer keeps a log of its own (why a scene cannot be prepared, a context that cannot be
// created); its entries join the editor's log, and so reach the console.
void AppendToEditorLog(const char* message, int32_t level)
{
    ZelvarEngine::Logger::Append(message, level);
}

void ForwardRendererLog(void* handle)
{
    using Sink = void (*)(const char*, int32_t);
    // The symbol is optional: without it the renderer still loads, and only its log entries stay
    // out of the editor's log.
    if (void* symbol = dlsym(handle, kForwardLogSymbol))
    {
        reinterpret_cast<void (*)(Sink)>(symbol)(&AppendToEditorLog);
    }
}

ZelvarEngine::Rendering::GPUDeviceManager* OpenAndCreate(const std::filesystem::path& library)
{
    using ZelvarEngine::Logger;
    if (!std::filesystem::exists(library))
    {
        Logger::LogError("Renderer library not found at " + library.string() +
                         "; the editor runs without rendering.");
        return nullptr;
    }
    // RTLD_NOW makes a library with unresolved symbols fail here, where it can be reported, rather
    // than at a later call. RTLD_LOCAL keeps its symbols from being used to resolve those of
    // libraries loaded afterwards.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        // Reading dlerror clears it, so the text is fetched once and kept; the null check matters
        // because a null pointer must not be appended to a string.
        const char* reason = dlerror();
        Logger::LogError("Failed to load the renderer library " + library.string() + ": " +
                         (reason != nullptr ? reason : "unknown error"));
        return nullptr;
    }
    // This has to precede the call to `create`, so that the renderer's own account of a failed
    // creation reaches the editor's log.
    ForwardRendererLog(handle);
    void* symbol = dlsym(handle, kCreateApplicationSymbol);
    if (symbol == nullptr)
    {
        Logger::LogError("The renderer library " + library.string() + " has no entry point \"" +
                         kCreateApplicationSymbol + "\".");
        return nullptr;
    }
    const auto create = reinterpret_cast<ZelvarEngine::Rendering::CreateApplicationFunction>(symbol);
    ZelvarEngine::Rendering::GPUDeviceManager* manager = create();
    if (manager == nullptr)
    {
        Logger::LogError("The Vulkan renderer could not create a device (" + library.string() +
                         "); the editor runs without rendering.");
    }
    // The library is never unloaded: the device manager lives until the process ends.
    return manager;
}
}  // namespace

ZelvarEngine::Rendering::GPUDeviceManager* RendererLibrary::LoadVulkanRenderer(
    const std::filesystem::path& folder)
{
    static std::mutex mutex;
    static std::map<std::filesystem::path, ZelvarEngine::Rendering::GPUDeviceManager*> loaded;
    // The lock is held during loading too, so a second thread asking for the same library waits
    // and gets the first one's manager instead of creating another.
    std::lock_guard lock(mutex);
    // Normalizing makes different spellings share one entry: "bin/./x" and "bin/x" are the same
    // key.
    const std::filesystem::path library = (folder / kRendererLibraryFile).lexically_normal();
    // A stored null does not count as loaded, so a failed attempt is repeated on the next call and
    // can succeed once the library is in place.
    if (const auto it = loaded.find(library); it != loaded.end() && it->second != nullptr)
    {
        return it->second;
    }
    ZelvarEngine::Rendering::GPUDeviceManager* manager = OpenAndCreate(library);
    loaded[library] = manager;
    return manager;
}
}  // namespace ZelvarEditor::Core
