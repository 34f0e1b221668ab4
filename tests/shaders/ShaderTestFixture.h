// Fixture for shader tests: a registry of its own on the renderer's Vulkan device under the
// validation layer (any validation message fails the test) and a scratch folder for shader files.
#pragma once

#include "Core/Resources/VulkanBufferFactory.h"
#include "Core/Shaders/VulkanShaderRegistery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ZelvarTests
{
// The "data" entries of a metadata file besides "type" and "model".
using MetadataEntries = std::map<std::string, std::string>;

// Names parameterised cases after their `name` member.
struct CaseName
{
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& testInfo) const
    {
        return testInfo.param.name;
    }
};

// A metadata file's text: {"uuid": uuid, "data": {"type": type, "model": "6_6", entries...}}.
std::string MetadataJson(const std::string& uuid, const std::string& type, const MetadataEntries& entries);

// The renderer's validated device, shared by every test of the process.
VkDevice TestDevice();
const ZelvarEngine::Rendering::Vulkan::VulkanBufferFactory& TestBufferFactory();
// A queue family of that device with graphics and compute; its queue 0 exists.
uint32_t TestQueueFamily();

// Every module of a program (one per raster stage, one for compute and ray tracing).
std::vector<std::vector<uint32_t>> ProgramModules(
    const ZelvarEngine::Rendering::Vulkan::SPIRVShaderProgram& program);

class ShaderTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `source` as `fileName` in the scratch folder, with `metadata` beside it unless empty.
    std::filesystem::path WriteShader(const std::string& fileName, const std::string& source,
                                      const std::string& metadata);
    // Writes and compiles; the program as a SPIR-V program, or null with `error` set.
    std::shared_ptr<ZelvarEngine::Rendering::Vulkan::SPIRVShaderProgram> Compile(const std::string& fileName,
                                                                                 const std::string& source,
                                                                                 const std::string& metadata,
                                                                                 std::string& error);
    // As Compile, failing the test when the compile fails.
    template <typename Program>
    std::shared_ptr<Program> CompileAs(const std::string& fileName, const std::string& source,
                                       const std::string& metadata)
    {
        std::string error;
        auto program = std::dynamic_pointer_cast<Program>(Compile(fileName, source, metadata, error));
        EXPECT_TRUE(program) << error;
        return program;
    }

    std::unique_ptr<ZelvarEngine::Rendering::Vulkan::VulkanShaderRegistery> registry;
    std::filesystem::path scratch;

private:
    size_t m_firstLogEntry = 0;
};
}  // namespace ZelvarTests
