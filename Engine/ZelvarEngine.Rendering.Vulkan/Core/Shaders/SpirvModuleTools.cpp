/*
 * Runs SPIRV-Tools on whole modules held as word vectors, with one target environment for all
 * steps. Each step sets up its own tool, gathers the messages in a local log and puts them into
 * the caller's error only on failure. Warnings from a successful run are dropped with the log.
 */
#include "Core/Shaders/SpirvModuleTools.h"

#include <spirv-tools/libspirv.hpp>
#include <spirv-tools/linker.hpp>
#include <spirv-tools/optimizer.hpp>

namespace ZelvarEngine::Rendering::Vulkan
{
namespace
{
constexpr spv_target_env kTargetEnvironment = SPV_ENV_VULKAN_1_3;

// Collects the tools' messages as "error: line: text" lines.
spvtools::MessageConsumer CollectInto(std::string& log)
{
    // Holds a reference to the log, which therefore has to outlive the tool's run.
    return [&log](spv_message_level_t level, const char*, const spv_position_t& position, const char* message)
    {
        // Lower levels are more severe, so fatal and internal errors also read "error"; info and
        // debug messages read "warning".
        const char* severity = level <= SPV_MSG_ERROR ? "error" : "warning";
        log += std::string(severity) + ": " + std::to_string(position.index) + ": " + message + "\n";
    };
}
}  // namespace

bool OptimizeModule(std::vector<uint32_t>& words, bool legalize, bool optimize, std::string& error)
{
    if (!legalize && !optimize)
        return true;
    spvtools::Optimizer optimizer(kTargetEnvironment);
    std::string log;
    optimizer.SetMessageConsumer(CollectInto(log));
    // Passes run in the order registered, so legalisation comes before the performance passes.
    if (legalize)
        optimizer.RegisterLegalizationPasses();
    if (optimize)
        optimizer.RegisterPerformancePasses();
    std::vector<uint32_t> optimized;
    spvtools::OptimizerOptions options;
    // Checking the module is a step of its own, ValidateModule.
    options.set_run_validator(false);
    if (!optimizer.Run(words.data(), words.size(), &optimized, options))
    {
        error = "SPIR-V optimisation failed:\n" + log;
        return false;
    }
    // Replaced only after success; a failed run leaves the input words as they were.
    words = std::move(optimized);
    return true;
}

bool LinkModules(const std::vector<std::vector<uint32_t>>& modules, std::vector<uint32_t>& linked,
                 std::string& error)
{
    spvtools::Context context(kTargetEnvironment);
    std::string log;
    context.SetMessageConsumer(CollectInto(log));
    if (spvtools::Link(context, modules, &linked) != SPV_SUCCESS)
    {
        error = "Linking the ray-tracing stages failed:\n" + log;
        return false;
    }
    return true;
}

bool ValidateModule(const std::vector<uint32_t>& words, std::string& error)
{
    spvtools::SpirvTools tools(kTargetEnvironment);
    std::string log;
    tools.SetMessageConsumer(CollectInto(log));
    if (!tools.Validate(words))
    {
        error = "SPIR-V validation failed:\n" + log;
        return false;
    }
    return true;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
