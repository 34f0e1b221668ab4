// Model files built to break the importer: nesting millions of levels deep in every format it
// reads, and references to FIFOs that would block whoever opens them. Each is refused (or loses
// only the reference) with a message naming the file, and loading the project goes on.
#include "TestProject.h"

#include <ZelvarEditor/AssetRegistry.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <string>

namespace ZelvarEditor::Core
{
namespace
{
using Testing::LogRecorder;
using Testing::TestProject;

std::string Repeated(const std::string& text, size_t count)
{
    std::string result;
    result.reserve(text.size() * count);
    for (size_t i = 0; i < count; ++i)
    {
        result += text;
    }
    return result;
}

void AppendLittleEndian32(std::string& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
    {
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// A binary FBX file (version 7400) of one chain of node records `depth` deep, each named "A".
std::string BinaryFbxChain(uint32_t depth)
{
    constexpr uint32_t kHeader = 27;
    constexpr uint32_t kRecordHeader = 13 + 1;  // three 32-bit fields, the name length, "A"
    constexpr uint32_t kNullRecord = 13;
    std::string bytes("Kaydara FBX Binary  \0\x1a\0", 23);
    AppendLittleEndian32(bytes, 7400);
    for (uint32_t level = 0; level < depth; ++level)
    {
        // Each record ends after its children and the null record closing them (none for the last).
        const uint32_t innermostEnd = kHeader + depth * kRecordHeader;
        AppendLittleEndian32(bytes, innermostEnd + (depth - 1 - level) * kNullRecord);
        AppendLittleEndian32(bytes, 0);
        AppendLittleEndian32(bytes, 0);
        bytes += '\x01';
        bytes += 'A';
    }
    // The null records closing each list of children, then the one ending the top level.
    bytes += std::string(static_cast<size_t>(depth) * kNullRecord, '\0');
    return bytes;
}

struct DeepModel
{
    std::string name;
    friend void PrintTo(const DeepModel& testCase, std::ostream* os) { *os << testCase.name; }
    std::string file;
    std::function<std::string()> content;
};

class DeepModels : public ::testing::TestWithParam<DeepModel>
{
};

TEST_P(DeepModels, AreRefusedWithAClearErrorWhileTheProjectLoads)
{
    TestProject project;
    project.Write("Assets/" + GetParam().file, GetParam().content());
    project.Write("Assets/Tri.obj", "o Tri\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    LogRecorder log;
    AssetRegistry registry(project.Root(), nullptr, nullptr);
    registry.LoadAssets();

    EXPECT_TRUE(log.HasError({"Failed to import model", GetParam().file, "nests deeper than 1000 levels"}))
        << log.Dump();
    ASSERT_EQ(registry.GetAllMeshEntries().size(), 1u) << "the other model still loads";
    EXPECT_EQ(registry.GetAllMeshEntries()[0].name, "Tri");
}

INSTANTIATE_TEST_SUITE_P(
    Assets, DeepModels,
    ::testing::Values(DeepModel{"AsciiFbxScopes", "Deep.fbx", [] { return Repeated("A: {\n", 3000000); }},
                      DeepModel{"AsciiFbxScopesAfterACommentWithBraces", "Commented.fbx",
                                [] { return "; }}}}\n" + Repeated("A: \"}\" {\n", 2000); }},
                      DeepModel{"BinaryFbxRecords", "Deep.FBX", [] { return BinaryFbxChain(5000); }},
                      DeepModel{"GltfJsonArrays", "Deep.gltf",
                                []
                                {
                                    return R"({"asset": {"version": "2.0"}, "extras": )" +
                                           Repeated("[", 3000000) + Repeated("]", 3000000) + "}";
                                }}),
    [](const auto& test) { return test.param.name; });

// A FIFO in the project, named by a model as its buffer or material library.
struct FifoReference
{
    std::string name;
    friend void PrintTo(const FifoReference& testCase, std::ostream* os) { *os << testCase.name; }
    std::string file;
    std::string content;
    std::string fifo;
    bool imports;  // whether the model still imports without the reference
};

class FifoReferences : public ::testing::TestWithParam<FifoReference>
{
};

TEST_P(FifoReferences, AreRefusedInsteadOfBlockingTheLoad)
{
    const FifoReference& testCase = GetParam();
    TestProject project;
    const auto model = project.Write("Assets/" + testCase.file, testCase.content);
    ASSERT_EQ(::mkfifo((project.Assets() / testCase.fifo).c_str(), 0600), 0);
    LogRecorder log;
    AssetRegistry registry(project.Root(), nullptr, nullptr);
    registry.LoadAssets();

    const std::vector<std::string> message{testCase.file, testCase.fifo, "not a regular file"};
    if (testCase.imports)
    {
        EXPECT_TRUE(log.HasWarning(message)) << log.Dump();
        EXPECT_EQ(registry.GetAllMeshEntries().size(), 1u);
    }
    else
    {
        EXPECT_TRUE(log.HasError(message)) << log.Dump();
        EXPECT_TRUE(registry.GetAllMeshEntries().empty());
    }
    // Re-importing reads the references again, and does not block either.
    EXPECT_EQ(registry.ReimportModel(model.string()), testCase.imports) << log.Dump();
}

INSTANTIATE_TEST_SUITE_P(
    Assets, FifoReferences,
    ::testing::Values(FifoReference{"GltfBuffer", "Pipe.gltf",
                                    R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
                                         "nodes": [{"mesh": 0}],
                                         "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
                                         "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3,
                                                        "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]}],
                                         "bufferViews": [{"buffer": 0, "byteLength": 36}],
                                         "buffers": [{"byteLength": 36, "uri": "data.bin"}]})",
                                    "data.bin", false},
                      FifoReference{"ObjMaterialLibrary", "Pipe.obj",
                                    "mtllib lib.mtl\no Tri\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl Red\nf 1 2 3\n",
                                    "lib.mtl", true}),
    [](const auto& test) { return test.param.name; });

TEST(AssetRegistry, AModelFileThatIsAFifoIsNotReimported)
{
    TestProject project;
    ASSERT_EQ(::mkfifo((project.Assets() / "Pipe.obj").c_str(), 0600), 0);
    LogRecorder log;
    AssetRegistry registry(project.Root(), nullptr, nullptr);
    registry.LoadAssets();

    EXPECT_FALSE(registry.ReimportModel("Pipe.obj"));
    EXPECT_TRUE(log.HasError({"Pipe.obj", "not a regular file"})) << log.Dump();
    EXPECT_FALSE(std::filesystem::exists(project.Assets() / "Pipe.obj.json")) << "nothing is written first";
}
}  // namespace
}  // namespace ZelvarEditor::Core
