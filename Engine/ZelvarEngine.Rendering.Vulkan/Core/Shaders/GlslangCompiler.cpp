/*
 * Compiles GLSL or HLSL text to SPIR-V with glslang, steered by a command-line style argument
 * list. Compile parses the arguments and checks bracket nesting in the calling process, then runs
 * CompileToSpirv in a child process and decodes the bytes it returns. There a target profile leads
 * either to one CompileStage or, for a library, to one per entry followed by linking; the module
 * is then optimised and validated. Failure is signalled throughout by an empty word list, with the
 * reason in the error string.
 */
#include "Core/Shaders/GlslangCompiler.h"

#include "Core/Shaders/PreprocessedLimits.h"
#include "Core/Shaders/ShaderSources.h"
#include "Core/Shaders/SpirvModuleTools.h"

#include <ZelvarEngine/Platform/Application.h>
#include <ZelvarEngine/Platform/IsolatedRun.h>

#include <glslang/MachineIndependent/localintermediate.h>
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>

namespace ZelvarEngine::Rendering::Vulkan
{
namespace
{
// One shader compiles within seconds of processor time, so a project never waits long on one.
const Platform::IsolatedRunLimits kCompileLimits{.processorTime = std::chrono::seconds(5),
                                                 .wallTime = std::chrono::seconds(30)};

// What an argument list asks for.
struct CompileDescription
{
    std::string sourceName;  // how diagnostics name the source
    std::string entry;
    std::string profile;
    std::filesystem::path includeDirectory;
    std::string preamble;  // one #define per "-D"
    bool optimize = false;
    // Read only for HLSL sources; a GLSL compile ignores it.
    bool hlslOffsets = false;
};

// Splits at the first equals sign only: "N=4" gives "#define N 4", "N" alone gives "#define N 1",
// and "A=b=c" keeps "b=c" as the value.
std::string DefineLine(const std::string& macro)
{
    const size_t equals = macro.find('=');
    if (equals == std::string::npos)
        return "#define " + macro + " 1\n";
    return "#define " + macro.substr(0, equals) + " " + macro.substr(equals + 1) + "\n";
}

// Repeating -E, -T or -I replaces the earlier value, while each -D adds a line to the preamble.
std::optional<CompileDescription> ParseArguments(std::span<const std::wstring> arguments, std::string& error)
{
    CompileDescription description;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string argument = Platform::WStringToString(arguments[i]);
        const bool hasValue = i + 1 < arguments.size();
        // Checked before the chain below, whose ++i would otherwise step past the last argument.
        if ((argument == "-E" || argument == "-T" || argument == "-I" || argument == "-D") && !hasValue)
        {
            error = "Compiler argument " + argument + " lacks its value";
            return std::nullopt;
        }
        // The closing test lets the SPIR-V and Vulkan 1.3 flags through without storing them,
        // because SetUpShader sets that target for every compile. Anything else is an error, so a
        // mistyped option cannot pass unnoticed.
        if (argument == "-E")
            description.entry = Platform::WStringToString(arguments[++i]);
        else if (argument == "-T")
            description.profile = Platform::WStringToString(arguments[++i]);
        else if (argument == "-I")
            description.includeDirectory = std::filesystem::path(arguments[++i]);
        else if (argument == "-D")
            description.preamble += DefineLine(Platform::WStringToString(arguments[++i]));
        else if (argument == "-O3")
            description.optimize = true;
        else if (argument == "-fvk-use-dx-layout")
            description.hlslOffsets = true;
        else if (argument != "-spirv" && argument != "-fspv-target-env=vulkan1.3")
        {
            error = "Unsupported compiler argument \"" + argument + "\"";
            return std::nullopt;
        }
    }
    return description;
}

// The stage a target profile names ("vs_6_6" is a vertex shader); nothing for "lib_" targets.
std::optional<EShLanguage> StageOfProfile(const std::string& profile)
{
    static constexpr std::array<std::pair<std::string_view, EShLanguage>, 4> kPrefixes{{
        {"vs_", EShLangVertex},
        {"ps_", EShLangFragment},
        {"gs_", EShLangGeometry},
        {"cs_", EShLangCompute},
    }};
    // Only the prefix counts: "ps_5_0" and "ps_6_6" both select the fragment stage, and the
    // version digits have no effect.
    for (const auto& [prefix, stage] : kPrefixes)
        if (profile.starts_with(prefix))
            return stage;
    return std::nullopt;
}

struct LibraryStage
{
    VkShaderStageFlagBits flag;
    EShLanguage language;
    const char* macro;
};

// Searched in both directions: CompileLibrary looks up an entry's Vulkan flag, StageMacro looks up
// the glslang stage. A new ray-tracing stage needs just a row here.
constexpr std::array<LibraryStage, 5> kLibraryStages{{
    {VK_SHADER_STAGE_RAYGEN_BIT_KHR, EShLangRayGen, "ZELVAR_RAYGEN"},
    {VK_SHADER_STAGE_MISS_BIT_KHR, EShLangMiss, "ZELVAR_MISS"},
    {VK_SHADER_STAGE_CLOSEST_HIT_BIT_KHR, EShLangClosestHit, "ZELVAR_CLOSEST_HIT"},
    {VK_SHADER_STAGE_ANY_HIT_BIT_KHR, EShLangAnyHit, "ZELVAR_ANY_HIT"},
    {VK_SHADER_STAGE_INTERSECTION_BIT_KHR, EShLangIntersect, "ZELVAR_INTERSECTION"},
}};

// GLSL sources hold one section per stage, selected by these macros.
const char* StageMacro(EShLanguage stage)
{
    switch (stage)
    {
        case EShLangVertex:
            return "ZELVAR_VERTEX";
        case EShLangFragment:
            return "ZELVAR_PIXEL";
        case EShLangGeometry:
            return "ZELVAR_GEOMETRY";
        case EShLangCompute:
            return "ZELVAR_COMPUTE";
        default:
            break;
    }
    const auto found = std::find_if(kLibraryStages.begin(), kLibraryStages.end(),
                                    [&](const LibraryStage& s) { return s.language == stage; });
    // The empty string is a fallback only: stages come from StageOfProfile or kLibraryStages, and
    // each of those has a macro.
    return found == kLibraryStages.end() ? "" : found->macro;
}

// The source as glslang reads it: the shader keeps pointers to these, so they outlive its parse.
struct SourceStrings
{
    const char* text;
    // Passed along with the text, which comes from a string view and need not end in a null
    // character.
    int length;
    const char* name;
};

// Sets `shader` up to read `source` as one stage of the compile `description` describes.
void SetUpShader(glslang::TShader& shader, const SourceStrings& source, ShaderLanguage language,
                 const std::string& preamble, const std::string& entry)
{
    const bool hlsl = language == ShaderLanguage::Hlsl;
    const EShLanguage stage = shader.getStage();
    shader.setStringsWithLengthsAndNames(&source.text, &source.length, &source.name, 1);
    shader.setPreamble(preamble.c_str());
    shader.setEnvInput(hlsl ? glslang::EShSourceHlsl : glslang::EShSourceGlsl, stage,
                       glslang::EShClientVulkan, 100);
    shader.setEnvClient(glslang::EShClientVulkan, glslang::EShTargetVulkan_1_3);
    shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_6);
    // Names the entry point in the SPIR-V module. In HLSL it is also the function's name in the
    // source.
    shader.setEntryPoint(entry.c_str());
    // A GLSL stage is always written as main, so glslang is told to look for that and give it the
    // requested name. This lets the stages of a library sit in one linked module under different
    // names.
    if (!hlsl)
        shader.setSourceEntryPoint("main");
    shader.setHlslIoMapping(hlsl);
    // Resources and interface variables without an explicit number receive one later, when
    // CompileStage calls mapIO.
    shader.setAutoMapBindings(true);
    shader.setAutoMapLocations(true);
}

// False, with `error` set, when the stage's source after preprocessing goes beyond what the
// parser may recurse on. A source that does not preprocess passes: the parse reports why.
bool CheckStageLimits(const SourceStrings& source, const CompileDescription& description,
                      ShaderLanguage language, EShLanguage stage, const std::string& preamble,
                      const std::string& entry, EShMessages messages, std::string& error)
{
    // This shader serves only the preprocessing. CompileStage parses with a fresh one set up from
    // the same preamble, entry and include directory, so the text measured here matches the text
    // parsed there.
    glslang::TShader shader(stage);
    SetUpShader(shader, source, language, preamble, entry);
    ShaderIncluder includer(description.includeDirectory);
    std::string preprocessed;
    // Version 460 is a default and is not forced: a #version line in the source takes precedence.
    if (!shader.preprocess(GetDefaultResources(), 460, ENoProfile, false, false, messages, &preprocessed,
                           includer))
        return true;
    return CheckPreprocessedLimits(preprocessed, description.sourceName, error);
}

// Compiles one stage to SPIR-V without optimising it.
std::vector<uint32_t> CompileStage(std::string_view source, const CompileDescription& description,
                                   ShaderLanguage language, EShLanguage stage, const std::string& entry,
                                   std::string& error)
{
    const bool hlsl = language == ShaderLanguage::Hlsl;
    unsigned messageBits = EShMsgSpvRules | EShMsgVulkanRules;
    if (hlsl)
        messageBits |= EShMsgReadHlsl | (description.hlslOffsets ? EShMsgHlslOffsets : EShMsgDefault);
    const auto messages = static_cast<EShMessages>(messageBits);
    std::string preamble = description.preamble;
    // Picks the section of a GLSL file to compile: the fragment stage, for example, adds "#define
    // ZELVAR_PIXEL 1". HLSL gets no such macro, since it selects its code by entry point name.
    if (!hlsl)
        preamble += DefineLine(StageMacro(stage));
    const SourceStrings strings{source.data(), static_cast<int>(source.size()),
                                description.sourceName.c_str()};
    // Has to come before the parse, which is the recursive step that the limits protect.
    if (!CheckStageLimits(strings, description, language, stage, preamble, entry, messages, error))
        return {};

    glslang::TShader shader(stage);
    SetUpShader(shader, strings, language, preamble, entry);
    ShaderIncluder includer(description.includeDirectory);
    // Declared after the shader and so destroyed before it, as glslang requires of a program that
    // links it.
    glslang::TProgram program;
    const bool parsed = shader.parse(GetDefaultResources(), 460, false, messages, includer);
    if (parsed)
        program.addShader(&shader);
    // The order matters: linking needs a parsed shader, and mapIO needs a linked program. The
    // short circuit stops at the first step that fails.
    const bool linked = parsed && program.link(messages) && program.mapIO();

    error = shader.getInfoLog();
    if (parsed)
        error += program.getInfoLog();
    // Any diagnostic fails the compile, warnings included.
    if (!linked || !error.empty())
    {
        // Covers a step that failed without logging anything, so that an empty result still comes
        // with a reason.
        if (error.empty())
            error = "Failed to compile the " + std::string(StageMacro(stage)) + " stage";
        return {};
    }

    glslang::TIntermediate* intermediate = program.getIntermediate(stage);
    // Makes buffer blocks use the StorageBuffer storage class. It changes how the SPIR-V is
    // generated, so it has to precede GlslangToSpv.
    intermediate->setUseStorageBuffer();
    std::vector<uint32_t> words;
    spv::SpvBuildLogger logger;
    glslang::SpvOptions options;
    // Optimising is left to CompileToSpirv, which runs it once on the finished module, after any
    // linking.
    options.disableOptimizer = true;
    glslang::GlslangToSpv(*intermediate, words, &logger, &options);
    error = logger.getAllMessages();
    if (!error.empty())
        return {};
    return words;
}

// Compiles the same source once per entry and links the results. Entries for ray generation and
// miss give two modules, the first compiled with ZELVAR_RAYGEN defined and the second with
// ZELVAR_MISS.
std::vector<uint32_t> CompileLibrary(std::string_view source, const CompileDescription& description,
                                     ShaderLanguage language, std::span<const LibraryEntry> entries,
                                     std::string& error)
{
    if (language == ShaderLanguage::Hlsl)
    {
        error =
            "Ray-tracing libraries must be written in GLSL (a .glsl file): the HLSL front end has no "
            "ray-tracing stages";
        return {};
    }
    if (entries.empty())
    {
        error = "A ray-tracing library needs at least one named stage entry point";
        return {};
    }
    std::vector<std::vector<uint32_t>> modules;
    for (const LibraryEntry& entry : entries)
    {
        const auto stage = std::find_if(kLibraryStages.begin(), kLibraryStages.end(),
                                        [&](const LibraryStage& s) { return s.flag == entry.stage; });
        if (stage == kLibraryStages.end())
        {
            error = "Unsupported ray-tracing stage for entry point \"" + entry.name + "\"";
            return {};
        }
        modules.push_back(CompileStage(source, description, language, stage->language, entry.name, error));
        // CompileStage has already set the error, and the remaining entries are not tried.
        if (modules.back().empty())
            return {};
    }
    std::vector<uint32_t> linked;
    if (!LinkModules(modules, linked, error))
        return {};
    return linked;
}
// glslang builds the symbols of its built-in functions once per process and source language and
// keeps them; that is most of a small compile's work. Compiles run in child processes, which start
// with a copy of this process's memory: building the symbols here once, on a fixed empty shader,
// spares every child that work.
void PrepareBuiltInSymbols(ShaderLanguage language)
{
    // One flag per language, GLSL at 0 and HLSL at 1. Threads that compile at the same time wait
    // for the first to finish building the symbols.
    static std::array<std::once_flag, 2> prepared;
    const bool hlsl = language == ShaderLanguage::Hlsl;
    std::call_once(prepared[hlsl ? 1 : 0],
                   [&]
                   {
                       const std::string text = hlsl ? "void main() {}" : "#version 460\nvoid main() {}";
                       const SourceStrings strings{text.c_str(), static_cast<int>(text.size()), "built-ins"};
                       glslang::TShader shader(EShLangVertex);
                       SetUpShader(shader, strings, language, std::string(), "main");
                       ShaderIncluder includer{std::filesystem::path()};
                       const auto messages = static_cast<EShMessages>(
                           EShMsgSpvRules | EShMsgVulkanRules | (hlsl ? EShMsgReadHlsl : EShMsgDefault));
                       // The result is ignored, because the parse runs only for the symbol tables
                       // it leaves behind in the process.
                       shader.parse(GetDefaultResources(), 460, false, messages, includer);
                   });
}

std::vector<uint32_t> CompileToSpirv(std::string_view source, const CompileDescription& description,
                                     ShaderLanguage language, std::span<const LibraryEntry> libraryEntries,
                                     std::string& error)
{
    std::vector<uint32_t> words;
    if (description.profile.starts_with("lib_"))
        words = CompileLibrary(source, description, language, libraryEntries, error);
    else if (const std::optional<EShLanguage> stage = StageOfProfile(description.profile))
        words = CompileStage(source, description, language, *stage,
                             description.entry.empty() ? "main" : description.entry, error);
    else
        error = "Unknown target profile \"" + description.profile + "\"";
    // Each path above that yields no words has set the error.
    if (words.empty())
        return {};

    // The HLSL front end can emit SPIR-V that Vulkan does not accept until legalisation passes
    // have rewritten it, so these run even without -O3.
    const bool legalize = language == ShaderLanguage::Hlsl;
    // Validation comes last so that it sees the module exactly as it is returned, after every
    // rewrite.
    if (!OptimizeModule(words, legalize, description.optimize, error) || !ValidateModule(words, error))
        return {};
    return words;
}
// What a compile in the child hands back: 'W' and the SPIR-V words, or 'E' and the error text.
std::string EncodeOutcome(const std::vector<uint32_t>& words, const std::string& error)
{
    if (words.empty())
        return "E" + error;
    // The fill character supplies the leading tag and the copy overwrites the rest: two words
    // become 1 + 2 * 4 = 9 bytes.
    std::string bytes(1 + words.size() * sizeof(uint32_t), 'W');
    std::memcpy(bytes.data() + 1, words.data(), words.size() * sizeof(uint32_t));
    return bytes;
}

std::vector<uint32_t> DecodeOutcome(const std::string& bytes, const std::string& sourceName,
                                    std::string& error)
{
    // Testing the tag first rules out an empty string, for which size() - 1 would wrap around.
    // Nine bytes pass and give two words; a lone 'W' or a truncated word is rejected.
    if (bytes.starts_with('W') && (bytes.size() - 1) % sizeof(uint32_t) == 0 && bytes.size() > 1)
    {
        std::vector<uint32_t> words((bytes.size() - 1) / sizeof(uint32_t));
        // Copied rather than read in place, since the words start at offset 1 and are not aligned.
        std::memcpy(words.data(), bytes.data() + 1, bytes.size() - 1);
        return words;
    }
    // Bytes with neither a valid word list nor an 'E' tag get a general message instead.
    error = bytes.starts_with('E') ? bytes.substr(1) : sourceName + ": the compiler returned no result";
    return {};
}
}  // namespace

GlslangCompiler::GlslangCompiler()
{
    // glslang needs this before any parse, so Compile relies on the object being alive.
    glslang::InitializeProcess();
}

GlslangCompiler::~GlslangCompiler()
{
    glslang::FinalizeProcess();
}

std::vector<uint32_t> GlslangCompiler::Compile(std::string_view source, const std::string& sourceName,
                                               std::span<const std::wstring> arguments,
                                               ShaderLanguage language,
                                               std::span<const LibraryEntry> libraryEntries,
                                               std::string& error) const
{
    std::optional<CompileDescription> description = ParseArguments(arguments, error);
    // Both checks run before a child is started, so a bad argument or overly deep brackets cost no
    // process.
    if (!description || !CheckBracketNesting(source, sourceName, error))
        return {};
    // ParseArguments sees only the arguments, so the name is filled in here, before the child
    // copies the description.
    description->sourceName = sourceName;
    PrepareBuiltInSymbols(language);
    // A hostile source may still crash the compiler or keep it busy for ever: it runs in a child
    // process with a bounded processor time, so that neither takes the caller down.
    const Platform::IsolatedResult result = Platform::RunIsolated(
        [&]
        {
            // The child works on its own memory, so writing to the caller's error from here would
            // be lost. Words and error text travel back only as the returned string.
            std::string childError;
            const std::vector<uint32_t> words =
                CompileToSpirv(source, *description, language, libraryEntries, childError);
            return EncodeOutcome(words, childError);
        },
        kCompileLimits);
    switch (result.outcome)
    {
        case Platform::IsolatedOutcome::Finished:
            return DecodeOutcome(result.output, sourceName, error);
        case Platform::IsolatedOutcome::TimedOut:
            error = sourceName + ": compiling took longer than " +
                    std::to_string(kCompileLimits.processorTime.count()) +
                    " seconds; the shader was not compiled (does it nest or repeat too deeply?)";
            return {};
        case Platform::IsolatedOutcome::Crashed:
            error = sourceName + ": the compiler crashed on this shader (" + result.detail +
                    "); the shader was not compiled (does it nest too deeply?)";
            return {};
        case Platform::IsolatedOutcome::NotStarted:
            // Leaves the switch for the message below, which needs the detail of why no child ran.
            break;
    }
    error = sourceName + ": the compiler could not be started: " + result.detail;
    return {};
}

// The comparison is case-sensitive: "a.glsl" is GLSL, while "a.GLSL", "a.hlsl" and a path without
// an extension all count as HLSL.
ShaderLanguage LanguageOfFile(const std::wstring& path)
{
    return std::filesystem::path(path).extension() == ".glsl" ? ShaderLanguage::Glsl : ShaderLanguage::Hlsl;
}
}  // namespace ZelvarEngine::Rendering::Vulkan
