/*
 * Compiles shaders into SPIR-V programs, from files with metadata or from source in memory, and
 * keeps the file-based ones for lookup by uuid. Both routes fill the same members, the argument
 * list, source name and language, and then pass through Compile, which hands them to the compiler.
 * That state belongs to one compile at a time, so a route has to ask MayStartCompile before it
 * writes any of it. Compile failures reach the caller as a null program with text in `error`,
 * while metadata problems leave as exceptions.
 */
#include "Core/Shaders/VulkanShaderRegistery.h"

#include "Core/Shaders/ProgramKinds.h"
#include "Core/Shaders/ShaderMetadata.h"

#include <ZelvarEngine/Platform/Application.h>
#include <ZelvarEngine/Platform/LargeStack.h>

#include <algorithm>
#include <array>
#include <fstream>

namespace ZelvarEngine::Rendering::Vulkan
{
namespace
{
// A program that could not be reflected, or that declares a descriptor the engine cannot bind,
// is unusable: report it like a compile failure.
std::unique_ptr<SPIRVShaderProgram> Checked(std::unique_ptr<SPIRVShaderProgram> program, std::string& error)
{
    // Comes first because a failed reflection returns without bindings, and the loop below would
    // find nothing to object to.
    if (std::string reflectionError = program->GetReflectionError(); !reflectionError.empty())
    {
        error = std::move(reflectionError);
        return nullptr;
    }
    // VK_DESCRIPTOR_TYPE_MAX_ENUM marks a binding without a usable Vulkan type. The first one
    // found stops the check, so `error` names one descriptor even if several are unsupported.
    for (const BindingRecord& record : program->GetLayout().bindings)
        if (record.type == VK_DESCRIPTOR_TYPE_MAX_ENUM)
        {
            error = "Unsupported descriptor \"" + record.name + "\" (set " + std::to_string(record.set) +
                    ", binding " + std::to_string(record.binding) +
                    "): use only uniform and storage buffers, separate textures and samplers, storage images "
                    "and acceleration structures";
            return nullptr;
        }
    return program;
}

// Ray-tracing entry points as the metadata names them.
constexpr std::array<std::pair<const char*, VkShaderStageFlagBits>, 5> kLibraryEntryKeys{{
    {"rayGen", VK_SHADER_STAGE_RAYGEN_BIT_KHR},
    {"miss", VK_SHADER_STAGE_MISS_BIT_KHR},
    {"closestHit", VK_SHADER_STAGE_CLOSEST_HIT_BIT_KHR},
    {"anyHit", VK_SHADER_STAGE_ANY_HIT_BIT_KHR},
    {"intersection", VK_SHADER_STAGE_INTERSECTION_BIT_KHR},
}};

void AddEntry(std::vector<LibraryEntry>& entries, VkShaderStageFlagBits stage, const char* name)
{
    if (name)
        entries.push_back(LibraryEntry{.stage = stage, .name = name});
}

// Keeps null out of std::string, whose constructor must not be given one.
std::optional<std::string> OptionalEntry(const char* name)
{
    return name ? std::optional<std::string>(name) : std::nullopt;
}
}  // namespace

// Order matters. SetArgument overwrites single slots by index, and each compile passes only the
// first argumentCount entries of the list, so arguments that only some compiles want belong at the
// end.
VulkanShaderRegistery::VulkanShaderRegistery(VkDevice device)
    : m_device(device), m_compilerArguments{L"-E",     L"-Main",
                                            L"-T",     L"target",
                                            L"-I",     L"direction",
                                            L"-D",     L"_VULKAN",
                                            L"-spirv", L"-fspv-target-env=vulkan1.3",
                                            L"-O3",    L"-fvk-use-dx-layout",
                                            L"-D",     L"_VK_RAY_TRACING",
                                            L"-D",     L"_VK_RAY_TRACING_LOCAL"}
{
}

void VulkanShaderRegistery::SetArgument(int index, const std::string& value)
{
    m_compilerArguments[index] = Platform::CharToString(value.c_str());
}

std::vector<uint32_t> VulkanShaderRegistery::Compile(const std::vector<char>& source, int argumentCount,
                                                     const std::vector<LibraryEntry>& libraryEntries,
                                                     std::string& error)
{
    // A view into the member, not a copy, so the arguments must not change until the compiler
    // returns. argumentCount cuts off the tail that this compile doesn't want.
    const std::span<const std::wstring> arguments(m_compilerArguments.data(),
                                                  static_cast<size_t>(argumentCount));
    // Set before the wait hook can run: code called from the hook may ask for another compile, and
    // MayStartCompile then turns it away.
    m_compiling = true;
    std::vector<uint32_t> code;
    {
        // Lives only for the compiler call; on the normal path the inner block ends it before the
        // flag is cleared below.
        const Platform::ScopedWaitHook whileWaiting(m_compileWaitHook);
        try
        {
            code = m_compiler.Compile(std::string_view(source.data(), source.size()), m_sourceName, arguments,
                                      m_sourceLanguage, libraryEntries, error);
        }
        catch (...)
        {
            // Without this reset a single exception would make MayStartCompile refuse all later
            // compiles.
            m_compiling = false;
            throw;
        }
    }
    m_compiling = false;
    return code;
}

// A second compile isn't queued: it would overwrite the arguments, name and language that the
// running one was started with, so the caller gets an error and may try again.
bool VulkanShaderRegistery::MayStartCompile(std::string& error) const
{
    if (m_compiling)
    {
        error = "Another shader is being compiled; this one compiles once it changes again.";
    }
    return !m_compiling;
}

void VulkanShaderRegistery::SetCompileWaitHook(std::function<void()> whileWaiting)
{
    m_compileWaitHook = std::move(whileWaiting);
}

std::shared_ptr<SPIRVShader> VulkanShaderRegistery::CompileStage(const std::vector<char>& source,
                                                                 ShaderStage stage,
                                                                 const std::string& entryName,
                                                                 std::string& error)
{
    const std::vector<uint32_t> code = Compile(source, kBaseArgumentCount, {}, error);
    // An empty vector stands for failure; the text in `error` comes from the compile.
    if (code.empty())
        return nullptr;
    auto shader = std::make_shared<SPIRVShader>(code.data(), code.size() * sizeof(uint32_t), stage, m_device,
                                                entryName);
    // Checked per stage, so that CompileRaster can put the failing stage's name before the
    // message.
    if (!shader->GetReflection().error.empty())
    {
        error = shader->GetReflection().error;
        return nullptr;
    }
    return shader;
}

std::unique_ptr<SPIRVShaderProgram> VulkanShaderRegistery::CompileRaster(const std::vector<char>& source,
                                                                         const std::string& model,
                                                                         const RasterEntries& entries,
                                                                         std::string& error)
{
    struct StageStep
    {
        const std::optional<std::string>& entry;
        const char* prefix;
        ShaderStage stage;
        const char* failure;
    };
    const std::array<StageStep, 3> steps{{
        {entries.vertex, "vs_", ShaderStage::Vertex, "Error in compiling Vertex Stage: "},
        {entries.geometry, "gs_", ShaderStage::Geometry, "Error in compiling Geometry Stage: "},
        {entries.pixel, "ps_", ShaderStage::Pixel, "Error in compiling Pixel Stage: "},
    }};

    std::vector<std::shared_ptr<SPIRVShader>> shaders;
    for (const StageStep& step : steps)
    {
        if (!step.entry)
            continue;
        SetArgument(kEntryArgument, *step.entry);
        // With model "6_6" the vertex step asks for "vs_6_6".
        SetArgument(kTargetArgument, step.prefix + model);
        std::string stageError;
        std::shared_ptr<SPIRVShader> shader = CompileStage(source, step.stage, *step.entry, stageError);
        if (!shader)
        {
            error = step.failure + stageError;
            return nullptr;
        }
        shaders.push_back(std::move(shader));
    }
    return Checked(MakeRasterizationProgram(shaders, m_device), error);
}

std::unique_ptr<SPIRVShaderProgram> VulkanShaderRegistery::CompileRayTracing(
    const std::vector<char>& source, const std::string& model, const std::vector<LibraryEntry>& entries,
    std::string& error)
{
    // A library with a ray generation entry counts as global and one without as local, which
    // decides how far into the argument list Compile reads. An empty entry list is therefore
    // local.
    const bool global =
        std::any_of(entries.begin(), entries.end(),
                    [](const LibraryEntry& e) { return e.stage == VK_SHADER_STAGE_RAYGEN_BIT_KHR; });
    // A library has no single entry point, so the slot is blanked to clear what an earlier compile
    // left there; the names travel in `entries`.
    SetArgument(kEntryArgument, "");
    SetArgument(kTargetArgument, "lib_" + model);
    const std::vector<uint32_t> code =
        Compile(source, global ? kGlobalLibraryArgumentCount : kLocalLibraryArgumentCount, entries, error);
    if (code.empty())
        return nullptr;
    return Checked(MakeRayTracingProgram(code, m_device), error);
}

std::unique_ptr<SPIRVShaderProgram> VulkanShaderRegistery::CompileCompute(const std::vector<char>& source,
                                                                          const std::string& model,
                                                                          const std::string& entry,
                                                                          std::string& error)
{
    SetArgument(kEntryArgument, entry);
    SetArgument(kTargetArgument, "cs_" + model);
    const std::vector<uint32_t> code = Compile(source, kBaseArgumentCount, {}, error);
    if (code.empty())
        return nullptr;
    return Checked(MakeComputeProgram(code, m_device), error);
}

ShaderProgram* VulkanShaderRegistery::CreateProgram(const char* source, size_t sourceSize,
                                                    const ShaderCompileProperties& properties,
                                                    std::string& error)
{
    // Has to come before the members below are written, because they may still belong to a running
    // compile.
    if (!MayStartCompile(error))
    {
        return nullptr;
    }
    m_compilerArguments[kIncludeArgument] = properties.includeDirectory;
    // Source in memory has no file name, and the one from an earlier CompileProgram must not stay.
    m_sourceName.clear();
    // In-memory ray-tracing libraries are GLSL: the HLSL front end has no ray-tracing stages.
    const auto programType = static_cast<ProgramType>(properties.programType);
    m_sourceLanguage = programType == ProgramType::RayTracing ? ShaderLanguage::Glsl : ShaderLanguage::Hlsl;
    const std::vector<char> buffer(source, source + sourceSize);
    switch (programType)
    {
        case ProgramType::Rasterization:
        {
            // secondEntry takes the place psMain has in CompileProgram; for ray tracing the same
            // field names the miss shader.
            const RasterEntries entries{OptionalEntry(properties.mainEntry),
                                        OptionalEntry(properties.geometryEntry),
                                        OptionalEntry(properties.secondEntry)};
            // release() hands the raw pointer to the caller, who then owns it. It isn't added to
            // `programs`, so GetProgram won't find it.
            return CompileRaster(buffer, properties.shaderModel, entries, error).release();
        }
        case ProgramType::RayTracing:
        {
            std::vector<LibraryEntry> entries;
            AddEntry(entries, VK_SHADER_STAGE_RAYGEN_BIT_KHR, properties.mainEntry);
            AddEntry(entries, VK_SHADER_STAGE_MISS_BIT_KHR, properties.secondEntry);
            AddEntry(entries, VK_SHADER_STAGE_CLOSEST_HIT_BIT_KHR, properties.closestHitEntry);
            AddEntry(entries, VK_SHADER_STAGE_ANY_HIT_BIT_KHR, properties.anyHitEntry);
            return CompileRayTracing(buffer, properties.shaderModel, entries, error).release();
        }
        case ProgramType::Compute:
            // Checked here because CompileCompute's std::string parameter can't be made from null.
            if (!properties.mainEntry)
            {
                error = "A compute program needs a main entry point";
                return nullptr;
            }
            return CompileCompute(buffer, properties.shaderModel, properties.mainEntry, error).release();
        default:
            error = "Unknown Shader Type";
            return nullptr;
    }
}

std::shared_ptr<ShaderProgram> VulkanShaderRegistery::CompileProgram(const std::wstring& path,
                                                                     std::string& error)
{
    if (!MayStartCompile(error))
    {
        return nullptr;
    }
    const std::filesystem::path filePath(path);
    std::error_code ignored;
    std::ifstream file;
    // A folder opens like a file on Linux but has no readable size.
    if (std::filesystem::is_regular_file(filePath, ignored))
        file.open(filePath, std::ios::binary | std::ios::ate);
    if (!file.is_open())
    {
        error =
            "Failed to compile file at " + Platform::WStringToString(path) + "\nFailed to open shader file.";
        return nullptr;
    }
    // Opened at the end, so the position is the size; -1 means it couldn't be told.
    const std::streamoff size = file.tellg();
    // The clamp keeps -1 from turning into a huge unsigned length before the check below rejects
    // it.
    std::vector<char> source(static_cast<size_t>(std::max<std::streamoff>(size, 0)), '\0');
    file.seekg(0);
    if (size < 0 || !file.read(source.data(), static_cast<std::streamsize>(source.size())))
    {
        error = "Failed to read shader file.";
        return nullptr;
    }
    m_compilerArguments[kIncludeArgument] = filePath.parent_path().wstring();
    // ShaderIncluder tells the main source from included files by this bare name.
    m_sourceName = filePath.filename().string();
    m_sourceLanguage = LanguageOfFile(path);

    // From here on a missing metadata file, a missing required key or a wrong value type is
    // thrown, not reported through `error`.
    const ShaderMetadata metadata = ShaderMetadata::Load(filePath);
    const std::string type = metadata.Type();
    std::unique_ptr<SPIRVShaderProgram> program;
    if (type == "Rasterization")
    {
        const RasterEntries entries{metadata.Entry("vsMain"), metadata.Entry("gsMain"),
                                    metadata.Entry("psMain")};
        // The model is needed only when a stage is compiled.
        const std::string model =
            entries.vertex || entries.geometry || entries.pixel ? metadata.Model() : std::string();
        program = CompileRaster(source, model, entries, error);
    }
    else if (type == "RayTracing")
    {
        std::vector<LibraryEntry> entries;
        // Keys absent from the metadata add nothing, so the list holds only the stages the shader
        // names, in table order.
        for (const auto& [key, stage] : kLibraryEntryKeys)
            if (std::optional<std::string> name = metadata.Entry(key))
                entries.push_back(LibraryEntry{.stage = stage, .name = *name});
        program = CompileRayTracing(source, metadata.Model(), entries, error);
    }
    else if (type == "Compute")
        program = CompileCompute(source, metadata.Model(), metadata.RequiredEntry("csMain"), error);
    else
    {
        error = "Unknown Shader Type";
    }
    if (!program)
        return nullptr;

    // Registered only after success, so a failed compile leaves `programs` as it was.
    std::shared_ptr<ShaderProgram> shared = std::move(program);
    programs.emplace(metadata.Uuid(), shared);
    return shared;
}

void VulkanShaderRegistery::Refresh() {}

std::shared_ptr<ShaderProgram> VulkanShaderRegistery::GetProgram(Guid uuid)
{
    // Looks only among programs already compiled; an unknown uuid gives null and starts no
    // compile.
    const auto found = programs.find(uuid);
    return found == programs.end() ? nullptr : found->second;
}

void VulkanShaderRegistery::LoadInternalPrograms()
{
    LoadInternalPrograms(Platform::Application::GetExecutablePath());
}

void VulkanShaderRegistery::LoadInternalPrograms(const std::filesystem::path& base)
{
    static constexpr std::array<std::pair<const char*, const char*>, 3> kInternalPrograms{{
        {"Assets/Shaders/g_buffer_raster.hlsl", kGBufferProgramName},
        {"Assets/Shaders/g_buffer_rt_global.lib.glsl", kGBufferRayTracingProgramName},
        {"Assets/Shaders/curve_mesh_compute.cs.hlsl", kBezierCurveProgramName},
    }};
    // Messages are thrown away: an internal program that fails to compile is simply not added to
    // internalPrograms, and the loop goes on to the next.
    std::string ignoredError;
    for (const auto& [file, name] : kInternalPrograms)
    {
        // Goes the same way as other shader files, so each of these also needs its metadata and is
        // registered under its uuid as well as its name.
        std::shared_ptr<ShaderProgram> program = CompileProgram((base / file).wstring(), ignoredError);
        // The cast of a null pointer is null too, so this one test covers a failed compile and a
        // program of another type.
        if (auto spirvProgram = std::dynamic_pointer_cast<SPIRVShaderProgram>(program))
            internalPrograms.emplace(name, std::move(spirvProgram));
    }
}
}  // namespace ZelvarEngine::Rendering::Vulkan
