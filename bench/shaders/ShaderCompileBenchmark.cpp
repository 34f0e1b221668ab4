// Compile time of the renderer's three built-in programs: in-process through the shader registry
// (glslang, SPIRV-Tools, reflection and Vulkan objects) versus the same compiles done by
// spawning the command-line tools (glslangValidator per stage, then spirv-link, spirv-opt and
// spirv-val for the ray-tracing library). One run reports both times and their ratio.
#include "ChildProcess.h"
#include "Core/CreateVulkanApplication.h"
#include "Core/Shaders/VulkanShaderRegistery.h"
#include "Core/VulkanDeviceManager.h"

#include <ZelvarEngine/Platform/Application.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Both halves of the benchmark take their sources from this one folder, so the spawned tools read
// the same files as the registry.
fs::path ShaderFolder()
{
    return ZelvarEngine::Platform::Application::GetExecutablePath() / "Assets/Shaders";
}

// Runs a program found on PATH and fails the benchmark when it does not succeed.
void Run(const std::vector<std::string>& command)
{
    // The first element is the program and the rest are its arguments, so the command must hold at
    // least the program name.
    const std::vector<std::string> arguments(command.begin() + 1, command.end());
    // The message gives only the program and the last argument, which is a file path in each
    // command built here: the source for glslangValidator, the output for spirv-link and
    // spirv-opt, the input for spirv-val. The throw ends the measuring loop and is caught in the
    // benchmark function.
    if (ZelvarTestSupport::RunProcess(command.front(), arguments).exitCode != 0)
        throw std::runtime_error("command failed: " + command.front() + " " + command.back());
}

std::vector<std::string> HlslStage(const fs::path& source, const char* stage, const char* entry,
                                   const fs::path& output)
{
    // A bare -D tells glslangValidator that the source is HLSL, while -D_VULKAN defines a macro.
    // These modules are finished after one step, so --spirv-val checks them here; the ray-tracing
    // modules are checked after linking instead.
    return {"glslangValidator",
            "-D",
            "-V",
            "--target-env",
            "vulkan1.3",
            "--hlsl-offsets",
            "-D_VULKAN",
            "--spirv-val",
            "-S",
            stage,
            "-e",
            entry,
            "-o",
            output.string(),
            source.string()};
}

std::vector<std::string> LibraryStage(const fs::path& source, const char* stage, const char* macro,
                                      const char* entry, const fs::path& output)
{
    // The source is GLSL, whose entry function is main, and -e renames it in the SPIR-V. The three
    // stages therefore get distinct entry names (rayGen, miss, chs) and can live together in one
    // linked module.
    return {"glslangValidator",
            "-V",
            "--target-env",
            "vulkan1.3",
            "-D_VULKAN",
            "-D_VK_RAY_TRACING",
            macro,
            "-S",
            stage,
            "-e",
            entry,
            "--source-entrypoint",
            "main",
            "-o",
            output.string(),
            source.string()};
}

// The same compiles as the registry's, one process per step.
void CompileBySpawning(const fs::path& scratch)
{
    // Starts nine processes in turn: three HLSL stages, three library stages, then link, optimise
    // and validate. The scratch folder must already exist, and each round overwrites the outputs
    // of the one before.
    const fs::path shaders = ShaderFolder();
    Run(HlslStage(shaders / "g_buffer_raster.hlsl", "vert", "vs_main", scratch / "g_buffer.vert.spv"));
    Run(HlslStage(shaders / "g_buffer_raster.hlsl", "frag", "ps_main", scratch / "g_buffer.frag.spv"));
    Run(HlslStage(shaders / "curve_mesh_compute.cs.hlsl", "comp", "cs_main", scratch / "curve.comp.spv"));

    // One source file is compiled three times, each time with another stage and macro.
    const fs::path library = shaders / "g_buffer_rt_global.lib.glsl";
    Run(LibraryStage(library, "rgen", "-DZELVAR_RAYGEN", "rayGen", scratch / "rt.rgen.spv"));
    Run(LibraryStage(library, "rmiss", "-DZELVAR_MISS", "miss", scratch / "rt.rmiss.spv"));
    Run(LibraryStage(library, "rchit", "-DZELVAR_CLOSEST_HIT", "chs", scratch / "rt.rchit.spv"));
    // The order from here is fixed, since each tool reads what the one before wrote: three stage
    // modules become rt.linked.spv, then rt.spv, and the validator sees the optimised result.
    Run({"spirv-link", "--target-env", "vulkan1.3", (scratch / "rt.rgen.spv").string(),
         (scratch / "rt.rmiss.spv").string(), (scratch / "rt.rchit.spv").string(), "-o",
         (scratch / "rt.linked.spv").string()});
    Run({"spirv-opt", "-O", "--target-env=vulkan1.3", (scratch / "rt.linked.spv").string(), "-o",
         (scratch / "rt.spv").string()});
    Run({"spirv-val", "--target-env", "vulkan1.3", (scratch / "rt.spv").string()});
}

void CompileInProcess(ZelvarEngine::Rendering::Vulkan::VulkanShaderRegistery& registry)
{
    std::string error;
    // The first program that fails stops the run, and its error text travels in the exception.
    for (const char* file :
         {"g_buffer_raster.hlsl", "g_buffer_rt_global.lib.glsl", "curve_mesh_compute.cs.hlsl"})
        if (!registry.CompileProgram((ShaderFolder() / file).wstring(), error))
            throw std::runtime_error(error);
}

void BuiltInProgramsInProcessVersusSpawned(benchmark::State& state)
{
    // The entry point prints why it failed; a successful manager lives until the process ends.
    const auto* manager =
        static_cast<ZelvarEngine::Rendering::Vulkan::VulkanDeviceManager*>(CreateVulkanApplication());
    // Without a device there is no registry to measure, so the benchmark is reported as skipped
    // with an error before the scratch folder is made.
    if (!manager)
    {
        state.SkipWithError("the renderer's device manager could not be created");
        return;
    }
    // The random suffix keeps runs that overlap from writing into each other's folder.
    const fs::path scratch =
        fs::temp_directory_path() / ("zelvar-shader-bench-" + std::to_string(std::random_device()()));
    fs::create_directories(scratch);

    double inProcessSeconds = 0.0;
    double spawnedSeconds = 0.0;
    try
    {
        for (auto _ : state)
        {
            // Each iteration gets its own registry, so nothing held in the object carries over
            // from the last round. It is built before the clock starts, which keeps its
            // construction out of the in-process time.
            ZelvarEngine::Rendering::Vulkan::VulkanShaderRegistery registry(manager->GetDevice());
            const auto start = Clock::now();
            CompileInProcess(registry);
            // This one reading ends the in-process span and starts the spawned one.
            const auto compiled = Clock::now();
            CompileBySpawning(scratch);
            const auto spawned = Clock::now();
            inProcessSeconds += std::chrono::duration<double>(compiled - start).count();
            spawnedSeconds += std::chrono::duration<double>(spawned - compiled).count();
        }
        // The benchmark's own time column covers both halves together, so the separate figures go
        // into counters. With totals of 0.5 s in-process and 2 s spawned over 5 iterations, they
        // read 100 ms, 400 ms and a ratio of 4.
        const double iterations = static_cast<double>(state.iterations());
        state.counters["in_process_ms"] = inProcessSeconds / iterations * 1000.0;
        state.counters["spawned_ms"] = spawnedSeconds / iterations * 1000.0;
        state.counters["spawned_per_in_process"] = spawnedSeconds / inProcessSeconds;
    }
    catch (const std::exception& exception)
    {
        state.SkipWithError(exception.what());
    }
    // Placed after the catch block so that the folder is removed after a failed compile as well as
    // after a full run.
    fs::remove_all(scratch);
}
// The fixed count replaces the library's own choice of iterations, giving five rounds and 45
// spawned processes when nothing fails.
BENCHMARK(BuiltInProgramsInProcessVersusSpawned)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace

BENCHMARK_MAIN();
