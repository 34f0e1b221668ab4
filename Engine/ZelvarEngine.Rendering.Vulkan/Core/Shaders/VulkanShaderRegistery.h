// Compiles shader files and in-memory sources into SPIR-V programs and keeps them by the UUID
// of their ".json" metadata; the renderer's three built-in programs are also kept by name.
#pragma once

#include "Core/Shaders/GlslangCompiler.h"
#include "Core/Shaders/SPIRVShader.h"
#include "Core/Shaders/SPIRVShaderProgram.h"

#include <ZelvarEngine/Core/Guid.h>
#include <ZelvarEngine/Rendering/ShaderRegistery.h>

#include <vulkan/vulkan.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
class VulkanShaderRegistery : public ZelvarEngine::Rendering::ShaderRegistery
{
public:
    explicit VulkanShaderRegistery(VkDevice device);

    ShaderProgram* CreateProgram(const char* source, size_t sourceSize,
                                 const ShaderCompileProperties& properties, std::string& error) override;
    // Throws std::runtime_error("Failed to open meta file") without metadata, Boost.JSON's
    // exception for malformed metadata and Boost's UUID exception for a malformed "uuid".
    std::shared_ptr<ShaderProgram> CompileProgram(const std::wstring& path, std::string& error) override;
    void Refresh() override;
    std::shared_ptr<ShaderProgram> GetProgram(Guid uuid) override;
    void SetCompileWaitHook(std::function<void()> whileWaiting) override;

    // Compiles the built-in programs beside the running executable into `internalPrograms`.
    // Throws as CompileProgram does when a built-in program's metadata is missing or malformed.
    void LoadInternalPrograms();
    // The same, with `base` in place of the executable's folder.
    void LoadInternalPrograms(const std::filesystem::path& base);

    // Compiles one raster stage with the entry and target arguments already set.
    std::shared_ptr<SPIRVShader> CompileStage(const std::vector<char>& source, ShaderStage stage,
                                              const std::string& entryName, std::string& error);

    std::map<Guid, std::shared_ptr<ShaderProgram>> programs;
    std::map<std::string, std::shared_ptr<SPIRVShaderProgram>> internalPrograms;

    static constexpr const char* kGBufferProgramName = "G_Buffer_Program";
    static constexpr const char* kGBufferRayTracingProgramName = "G_Buffer_RT_Global_Program";
    static constexpr const char* kBezierCurveProgramName = "Bezier_Curve_Compute_Program";

private:
    static constexpr int kEntryArgument = 1;
    static constexpr int kTargetArgument = 3;
    static constexpr int kIncludeArgument = 5;
    static constexpr int kBaseArgumentCount = 12;
    static constexpr int kGlobalLibraryArgumentCount = 14;
    static constexpr int kLocalLibraryArgumentCount = 16;

    // Entry point names of a raster program, each absent when the stage is not compiled.
    struct RasterEntries
    {
        std::optional<std::string> vertex;
        std::optional<std::string> geometry;
        std::optional<std::string> pixel;
    };

    std::unique_ptr<SPIRVShaderProgram> CompileRaster(const std::vector<char>& source,
                                                      const std::string& model, const RasterEntries& entries,
                                                      std::string& error);
    // A library with a ray-generation entry is global, one without it local.
    std::unique_ptr<SPIRVShaderProgram> CompileRayTracing(const std::vector<char>& source,
                                                          const std::string& model,
                                                          const std::vector<LibraryEntry>& entries,
                                                          std::string& error);
    std::unique_ptr<SPIRVShaderProgram> CompileCompute(const std::vector<char>& source,
                                                       const std::string& model, const std::string& entry,
                                                       std::string& error);
    std::vector<uint32_t> Compile(const std::vector<char>& source, int argumentCount,
                                  const std::vector<LibraryEntry>& libraryEntries, std::string& error);
    void SetArgument(int index, const std::string& value);
    // False, with `error` set, when asked from the wait hook of a running compile: the arguments
    // are the running compile's until it ends.
    bool MayStartCompile(std::string& error) const;

    VkDevice m_device;
    GlslangCompiler m_compiler;
    std::array<std::wstring, 16> m_compilerArguments;
    // What is being compiled: the file name for diagnostics (empty for in-memory sources) and its
    // front end.
    std::string m_sourceName;
    ShaderLanguage m_sourceLanguage = ShaderLanguage::Hlsl;
    std::function<void()> m_compileWaitHook;
    bool m_compiling = false;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
