/*
 * Gives shader tests a registry, a scratch folder and helpers that write, compile and inspect
 * programs on the shared validated device. SetUp notes the length of the log, and TearDown fails
 * the test if a validation message was logged after that point. Compile writes the source and its
 * metadata to disk with WriteShader, then passes the path to the registry, so both need SetUp to
 * have run. ProgramModules turns a compiled program of any of three kinds into plain lists of
 * SPIR-V words.
 */
#include "ShaderTestFixture.h"

#include "ValidatedDeviceManager.h"

#include "Compute/SPIRVComputeProgram.h"
#include "Core/Device/VulkanValidation.h"
#include "Rasterization/SPIRVRasterizationProgram.h"
#include "RayTracing/SPIRVRayTracingProgram.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <cstring>
#include <fstream>
#include <random>

namespace ZelvarTests
{
using namespace ZelvarEngine::Rendering::Vulkan;

namespace
{
// The warnings and errors of the validation layer logged from entry `first` on.
std::vector<std::string> ValidationMessagesFrom(size_t first)
{
    // Works on one fetched list of entries; if `first` is at or past its end, the result is empty.
    const std::vector<ZelvarEngine::LogEntry> entries = ZelvarEngine::Logger::GetEntries();
    std::vector<std::string> messages;
    for (size_t i = first; i < entries.size(); ++i)
        if (entries[i].message.starts_with(kValidationMessagePrefix))
            messages.push_back(entries[i].message);
    return messages;
}

// Regroups SPIR-V bytes into 32-bit words in the machine's byte order. Bytes beyond the last full
// word are dropped, so 10 bytes give 2 words.
std::vector<uint32_t> Words(const std::vector<uint8_t>& bytes)
{
    std::vector<uint32_t> words(bytes.size() / sizeof(uint32_t));
    std::memcpy(words.data(), bytes.data(), words.size() * sizeof(uint32_t));
    return words;
}
}  // namespace

std::string MetadataJson(const std::string& uuid, const std::string& type, const MetadataEntries& entries)
{
    boost::json::object data{{"type", type}, {"model", "6_6"}};
    // An entry keyed "type" or "model" would replace the value set above.
    for (const auto& [key, value] : entries) data[key] = value;
    return boost::json::serialize(boost::json::object{{"uuid", uuid}, {"data", data}});
}

VkDevice TestDevice()
{
    return VulkanTestSupport::ValidatedDeviceManager().GetDevice();
}

const VulkanBufferFactory& TestBufferFactory()
{
    return *VulkanTestSupport::ValidatedDeviceManager().GetBufferFactory();
}

uint32_t TestQueueFamily()
{
    return VulkanTestSupport::ValidatedDeviceManager().GetGraphicsQueueFamily();
}

// Tries each kind of program in turn. A raster program yields its modules in the order vertex,
// geometry, pixel, leaving out absent stages, so an index is not tied to a stage. A program of
// another kind yields an empty list.
std::vector<std::vector<uint32_t>> ProgramModules(const SPIRVShaderProgram& program)
{
    if (const auto* raster = dynamic_cast<const Rasterization::SPIRVRasterizationProgram*>(&program))
    {
        std::vector<std::vector<uint32_t>> modules;
        for (const auto& shader :
             {raster->GetVertexShader(), raster->GetGeometryShader(), raster->GetPixelShader()})
            if (shader)
                modules.push_back(Words(shader->GetCode()));
        return modules;
    }
    if (const auto* compute = dynamic_cast<const Compute::SPIRVComputeProgram*>(&program))
        return {compute->GetCode()};
    if (const auto* library = dynamic_cast<const RayTracing::SPIRVRayTracingProgram*>(&program))
        return {library->GetCode()};
    return {};
}

void ShaderTest::SetUp()
{
    registry = std::make_unique<VulkanShaderRegistery>(TestDevice());
    ASSERT_TRUE(IsValidationActive()) << "the validation layer must be on for shader tests";
    // Taken after the registry is created, so messages logged during its creation are not held
    // against the test.
    m_firstLogEntry = ZelvarEngine::Logger::GetCount();
    std::random_device random;
    // The random number keeps test processes running at the same time out of each other's folders.
    scratch = std::filesystem::temp_directory_path() / ("zelvar-shader-test-" + std::to_string(random()));
    std::filesystem::create_directories(scratch);
}

void ShaderTest::TearDown()
{
    // The registry goes first, so that validation messages raised while it is destroyed are still
    // in the log when it is checked.
    registry.reset();
    EXPECT_EQ(ValidationMessagesFrom(m_firstLogEntry), std::vector<std::string>{});
    std::filesystem::remove_all(scratch);
}

std::filesystem::path ShaderTest::WriteShader(const std::string& fileName, const std::string& source,
                                              const std::string& metadata)
{
    const std::filesystem::path path = scratch / fileName;
    std::ofstream(path, std::ios::binary) << source;
    // The suffix is added to the full name, so shader.hlsl gets shader.hlsl.json. Both streams are
    // temporaries that close at the end of their statement, which puts the files on disk before a
    // compile reads them.
    if (!metadata.empty())
        std::ofstream(path.string() + ".json", std::ios::binary) << metadata;
    return path;
}

std::shared_ptr<SPIRVShaderProgram> ShaderTest::Compile(const std::string& fileName,
                                                        const std::string& source,
                                                        const std::string& metadata, std::string& error)
{
    const std::filesystem::path path = WriteShader(fileName, source, metadata);
    return std::dynamic_pointer_cast<SPIRVShaderProgram>(registry->CompileProgram(path.wstring(), error));
}
}  // namespace ZelvarTests
