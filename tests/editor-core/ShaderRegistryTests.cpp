// Shader metadata <-> ShaderCompileProperties, shader creation, and entries without a renderer.
#include "TestProject.h"

#include <ZelvarEditor/EngineShaderRegistry.h>

#include <ZelvarEngine/Rendering/ShaderTypes.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace ZelvarEditor::Core
{
namespace
{
using Testing::LogRecorder;
using Testing::TestProject;
using ZelvarEngine::SerializationStream;
using ZelvarEngine::ShaderCompileProperties;

// Makes entry points comparable by content: EXPECT_EQ on two const char* compares addresses, and
// building a std::string from null is undefined. A missing entry becomes a visible marker, which
// keeps it apart from an empty one.
std::string Text(const char* entry)
{
    return entry != nullptr ? entry : "<null>";
}

// One metadata text and the record it must turn into. A null entry means that the metadata names
// none, which differs from an empty name.
struct MetadataCase
{
    const char* name;
    const char* data;
    // As the cases below show, 0 is rasterization, 1 ray tracing and 2 compute.
    int32_t type;
    // The same field serves every type: the vertex entry for rasterization, ray generation for ray
    // tracing and the kernel for compute.
    const char* main;
    // The pixel entry for rasterization, the miss entry for ray tracing, and null for compute.
    const char* second;
    const char* geometry;
    const char* closestHit;
};

class ShaderPropertiesTest : public ::testing::TestWithParam<MetadataCase>
{
};

// Reads the metadata into a record, then writes the record back over the same metadata, which must
// come out unchanged. A key that only one of the two directions handles would show up as a
// difference in the last check.
TEST_P(ShaderPropertiesTest, FillAndSerializeMirrorEachOther)
{
    const MetadataCase& c = GetParam();
    // Has to live as long as `properties`, whose entries are pointers into this stream rather than
    // copies.
    SerializationStream data;
    ASSERT_TRUE(data.LoadFromString(c.data));
    ShaderCompileProperties properties;
    EngineShaderRegistry::FillProperties(properties, data);
    EXPECT_EQ(properties.programType, c.type);
    EXPECT_EQ(properties.shaderModel, "6_6");
    EXPECT_EQ(Text(properties.mainEntry), Text(c.main));
    EXPECT_EQ(Text(properties.secondEntry), Text(c.second));
    EXPECT_EQ(Text(properties.geometryEntry), Text(c.geometry));
    EXPECT_EQ(Text(properties.closestHitEntry), Text(c.closestHit));

    // Writing the record into the very stream its entries point into keeps every entry.
    EngineShaderRegistry::SerializeProperties(properties, data);
    // Parsed separately from the same text, so that spacing in the literal plays no part in the
    // comparison.
    SerializationStream expected;
    ASSERT_TRUE(expected.LoadFromString(c.data));
    EXPECT_EQ(data.GetJson(), expected.GetJson());
}

// The case's name becomes part of the test's name, so it has to be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Metadata, ShaderPropertiesTest,
    ::testing::Values(
        MetadataCase{"Rasterization",
                     R"({"type": "Rasterization", "model": "6_6", "vsMain": "vs", "psMain": "ps"})", 0, "vs",
                     "ps", nullptr, nullptr},
        MetadataCase{
            "WithGeometry",
            R"({"type": "Rasterization", "model": "6_6", "vsMain": "vs", "gsMain": "gs", "psMain": "ps"})", 0,
            "vs", "ps", "gs", nullptr},
        MetadataCase{
            "RayTracingGlobal",
            R"({"type": "RayTracing", "model": "6_6", "rayGen": "rg", "miss": "ms", "closestHit": "ch"})", 1,
            "rg", "ms", nullptr, "ch"},
        MetadataCase{"RayTracingWithoutEntries", R"({"type": "RayTracing", "model": "6_6"})", 1, nullptr,
                     nullptr, nullptr, nullptr},
        MetadataCase{"Compute", R"({"type": "Compute", "model": "6_6", "csMain": "cs"})", 2, "cs", nullptr,
                     nullptr, nullptr}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ShaderProperties, SwitchingTypeDropsTheOldEntriesAndKeepsOtherKeys)
{
    SerializationStream data;
    // The metadata starts with both rasterization entries and with "comment", a key the shader
    // record has no field for.
    ASSERT_TRUE(data.LoadFromString(
        R"({"type": "Rasterization", "model": "6_6", "vsMain": "vs", "psMain": "ps", "comment": "mine"})"));
    ShaderCompileProperties properties;
    // Only the type and the main entry are set; the model is left at its default, so the "6_6"
    // checked below can come only from the metadata.
    properties.programType = static_cast<int32_t>(ZelvarEngine::Rendering::ProgramType::Compute);
    properties.mainEntry = "cs";
    EngineShaderRegistry::SerializeProperties(properties, data);
    // A leftover entry of the old type must go, since the metadata now describes a compute shader.
    EXPECT_FALSE(data.Has("vsMain"));
    EXPECT_FALSE(data.Has("psMain"));
    std::string value;
    // The && matters here: `value` is compared only after GetString has filled it, and a missing
    // key fails the check instead of comparing the text left from the check before.
    EXPECT_TRUE(data.GetString("csMain", value) && value == "cs");
    EXPECT_TRUE(data.GetString("type", value) && value == "Compute");
    EXPECT_TRUE(data.GetString("model", value) && value == "6_6") << "an empty model keeps the stored one";
    EXPECT_TRUE(data.GetString("comment", value) && value == "mine");
}

TEST(ShaderRegistry, CreateShaderWritesSourceAndMetadataForEachType)
{
    TestProject project;
    // The null argument means that there is no renderer, so shaders are written and listed but get
    // no program. The last argument is the folder of the sources that new rasterization and
    // ray-tracing shaders start from.
    EngineShaderRegistry registry(project.Root(), nullptr, Testing::EditorShaderFolder());
    struct Case
    {
        const char* name;
        int32_t type;
        const char* file;
    };
    // The type decides the extension: ray tracing gives .glsl, the other two .hlsl.
    for (const Case& c : {Case{"raster", 0, "raster.hlsl"}, Case{"tracer", 1, "tracer.glsl"},
                          Case{"kernel", 2, "kernel.hlsl"}})
    {
        ShaderCompileProperties properties;
        properties.programType = c.type;
        properties.shaderModel = "6_6";
        // Rasterization gets both entries and compute only the main one. Ray tracing asks for a
        // miss stage without ray generation, to show that a library may hold a single stage.
        properties.mainEntry = c.type == 1 ? nullptr : "main_entry";
        properties.secondEntry = c.type == 0 ? "pixel_entry" : (c.type == 1 ? "miss" : nullptr);
        // Stops the test on failure, as everything below reads the files this call writes.
        ASSERT_TRUE(registry.CreateShader(properties, c.name));
        // With no folder given, the shader goes to Assets/Shaders.
        const auto source = project.Assets() / "Shaders" / c.file;
        EXPECT_TRUE(std::filesystem::exists(source)) << c.file;

        SerializationStream metadata;
        // The metadata sits beside the source under its full name plus ".json", so raster.hlsl has
        // raster.hlsl.json.
        ASSERT_TRUE(metadata.LoadFromFile(source.string() + ".json"));
        EXPECT_FALSE(metadata.GetGuid("uuid").is_nil());
        ShaderCompileProperties read;
        // Kept in a named variable because the entries of `read` point into it; a temporary would
        // be gone before they are compared.
        const SerializationStream data = metadata.Object("data");
        EngineShaderRegistry::FillProperties(read, data);
        EXPECT_EQ(read.programType, c.type);
        EXPECT_EQ(Text(read.mainEntry), Text(properties.mainEntry));
        EXPECT_EQ(Text(read.secondEntry), Text(properties.secondEntry));
        // The entry's name must appear in the source too, or the metadata would name a function
        // that is not there. The ray-tracing case has no main entry, and searching for a null
        // pointer is undefined.
        if (properties.mainEntry != nullptr)
        {
            EXPECT_NE(TestProject::Read(source).find(properties.mainEntry), std::string::npos);
        }
    }
    // The ray-tracing library keeps only the section of the one stage asked for (miss).
    const std::string tracer = TestProject::Read(project.Assets() / "Shaders" / "tracer.glsl");
    EXPECT_NE(tracer.find("#if defined(ZELVAR_MISS)"), std::string::npos) << tracer;
    // The sections of the stages that were not asked for have to be gone altogether, not merely
    // left inactive.
    for (const char* dropped : {"ZELVAR_RAYGEN", "ZELVAR_CLOSEST_HIT", "ZELVAR_ANY_HIT"})
    {
        EXPECT_EQ(tracer.find(dropped), std::string::npos) << dropped << " in\n" << tracer;
    }
    // Without a renderer the shaders are listed, each with the reason it has no program.
    const auto entries = registry.GetAllShaderEntries();
    // CreateShader lists each new shader by itself; no separate pass over the folder was made
    // here.
    ASSERT_EQ(entries.size(), 3u);
    for (const auto& entry : entries)
    {
        EXPECT_EQ(entry.program, nullptr);
        EXPECT_NE(entry.error.find("renderer"), std::string::npos);
        // Looking an entry up by its UUID leads to the same shader as the list does.
        EXPECT_EQ(registry.GetShaderEntry(entry.uuid)->name, entry.name);
    }
}

TEST(ShaderRegistry, CreateShaderRefusesBadNamesAndExistingFiles)
{
    TestProject project;
    // An existing file whose content can be recognised afterwards, to show that a refused creation
    // leaves it as it was.
    project.Write("Assets/Shaders/taken.hlsl", "// mine");
    EngineShaderRegistry registry(project.Root(), nullptr, Testing::EditorShaderFolder());
    ShaderCompileProperties properties;
    properties.mainEntry = "vs_main";
    properties.secondEntry = "ps_main";
    LogRecorder log;
    // In turn: empty, starting with a digit, containing a space, a path, a dot, and the name of
    // the file written above. A name has to work as a plain identifier, since it becomes a file
    // name without further changes.
    for (const char* name : {"", "1st", "has space", "../escape", "dot.name", "taken"})
    {
        EXPECT_FALSE(registry.CreateShader(properties, name)) << name;
    }
    // The recorder was made before the loop, so this counts all six refusals: one error for each
    // name.
    EXPECT_EQ(log.Errors().size(), 6u) << log.Dump();
    EXPECT_EQ(TestProject::Read(project.Assets() / "Shaders/taken.hlsl"), "// mine");
    // Seen from Assets/Shaders, "../escape" would have landed here.
    EXPECT_FALSE(std::filesystem::exists(project.Assets() / "escape.hlsl"));
    // A leading underscore, capitals and digits after the first character are allowed.
    EXPECT_TRUE(registry.CreateShader(properties, "_Under_score9"));
}

TEST(ShaderRegistry, CreateShaderWritesIntoTheChosenFolderInsideAssetsOnly)
{
    TestProject project;
    EngineShaderRegistry registry(project.Root(), nullptr, Testing::EditorShaderFolder());
    ShaderCompileProperties properties;
    properties.programType = 2;
    properties.mainEntry = "main";
    struct Case
    {
        const char* folder;
        bool created;
        std::filesystem::path file;  // relative to the project
    };
    // A given folder is taken relative to Assets, not to Assets/Shaders. An empty one therefore
    // means Assets itself, which is not the same as leaving the argument out.
    for (const Case& c :
         {Case{"Effects/Water", true, "Assets/Effects/Water/inSub.hlsl"}, Case{"", true, "Assets/inSub.hlsl"},
          Case{"..", false, "inSub.hlsl"}, Case{"../Elsewhere", false, "Elsewhere/inSub.hlsl"}})
    {
        // A new recorder for each case clears the log; otherwise the error of one refused folder
        // would still be found in the next case.
        LogRecorder log;
        EXPECT_EQ(registry.CreateShader(properties, "inSub", c.folder), c.created) << c.folder;
        // For a refused folder this is the place the file would have reached if the path had
        // simply been joined, so it must not exist.
        EXPECT_EQ(std::filesystem::exists(project.Root() / c.file), c.created) << c.folder;
        EXPECT_EQ(log.HasError({"outside the project's Assets folder"}), !c.created) << log.Dump();
    }
    // An absolute path is accepted as well, as long as it lies inside Assets.
    EXPECT_TRUE(registry.CreateShader(properties, "inSub", (project.Assets() / "Absolute").string()));
    EXPECT_TRUE(std::filesystem::exists(project.Assets() / "Absolute" / "inSub.hlsl"));
}

// A project that links its shader folder or the new file's name elsewhere makes the creation
// fail; nothing outside the project is written.
TEST(ShaderRegistry, CreateShaderNeverWritesThroughLinksOutOfTheProject)
{
    struct Case
    {
        const char* name;
        const char* link;    // relative to the project
        const char* target;  // relative to the folder outside the project
    };
    const Case cases[] = {
        {"ShadersFolderIsALink", "Assets/Shaders", ""},
        {"DanglingLinkNamedLikeTheSource", "Assets/Shaders/Fresh.hlsl", "Fresh.hlsl"},
        {"DanglingLinkNamedLikeTheMetadata", "Assets/Shaders/Fresh.hlsl.json", "Fresh.hlsl.json"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestProject project;
        // A second project serves as the outside folder; it is removed at the end of each round
        // and starts with nothing but its own Assets folder.
        TestProject outside;
        std::filesystem::create_directories(project.Assets() / "Shaders");
        // In the first case this takes away the empty Shaders folder so that the link can have its
        // name. In the others there is nothing to remove, which is not an error.
        std::filesystem::remove(project.Root() / c.link);
        // A link may be made before its target exists. An existence check that follows such a link
        // reports no file, yet opening it for writing would create the target outside.
        std::filesystem::create_symlink(outside.Root() / c.target, project.Root() / c.link);
        EngineShaderRegistry registry(project.Root(), nullptr, Testing::EditorShaderFolder());
        ShaderCompileProperties properties;
        properties.programType = 2;
        properties.mainEntry = "main";
        LogRecorder log;

        // A compute shader called "Fresh" is written as Fresh.hlsl and Fresh.hlsl.json, the very
        // names the links use.
        EXPECT_FALSE(registry.CreateShader(properties, "Fresh"));
        EXPECT_TRUE(log.HasError({"Cannot create shader"})) << log.Dump();
        // Lists whatever the outside folder holds, so that a stray file is noticed under any name.
        std::vector<std::filesystem::path> written;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(outside.Root()))
        {
            written.push_back(entry.path());
        }
        EXPECT_EQ(written, std::vector<std::filesystem::path>{outside.Assets()})
            << "only its empty Assets folder";
        // The link itself must survive: the creation may neither delete it nor replace it with a
        // file of its own.
        EXPECT_TRUE(std::filesystem::is_symlink(project.Root() / c.link));
    }
}

// New rasterization and ray-tracing shaders start from the editor's shipped sources; without
// them only those two kinds are refused, each naming the file it misses.
TEST(ShaderRegistry, CreateShaderWithoutTheStartingSourcesRefusesRasterizationAndRayTracing)
{
    TestProject project;
    // Only named, not created, so looking for a starting source in it fails.
    const std::filesystem::path missingFolder = project.Root() / "NoEditorShaders";
    EngineShaderRegistry registry(project.Root(), nullptr, missingFolder);
    struct Case
    {
        const char* name;
        int32_t type;
        const char* file;
        // The starting source the type needs, or null for compute, which needs none and so still
        // succeeds.
        const char* starting;
    };
    for (const Case& c :
         {Case{"raster", 0, "raster.hlsl", "preview.hlsl"},
          Case{"tracer", 1, "tracer.glsl", "raytracing.glsl"}, Case{"kernel", 2, "kernel.hlsl", nullptr}})
    {
        ShaderCompileProperties properties;
        properties.programType = c.type;
        properties.mainEntry = c.type == 1 ? nullptr : "main_entry";
        properties.secondEntry = c.type == 1 ? "miss" : nullptr;
        LogRecorder log;
        const bool created = c.starting == nullptr;
        EXPECT_EQ(registry.CreateShader(properties, c.name), created) << c.name;
        const auto source = project.Assets() / "Shaders" / c.file;
        // A refusal leaves neither file behind; a source without metadata, or the reverse, would
        // be a half-made shader.
        EXPECT_EQ(std::filesystem::exists(source), created) << c.name;
        EXPECT_EQ(std::filesystem::exists(source.string() + ".json"), created) << c.name;
        EXPECT_EQ(log.HasError({"Cannot create shader"}), !created) << log.Dump();
        if (!created)
        {
            // The message has to give the full path, so that the reader knows where the file was
            // looked for.
            EXPECT_TRUE(log.HasError({"Cannot create shader", (missingFolder / c.starting).string()}))
                << log.Dump();
        }
    }
}

TEST(ShaderRegistry, BadMetadataBecomesTheEntrysError)
{
    TestProject project;
    // Two shaders that cannot be used, one with metadata that does not parse and one whose
    // metadata has no UUID, and an include file that has no metadata at all.
    project.Write("Assets/Shaders/broken.hlsl", "// source");
    project.Write("Assets/Shaders/broken.hlsl.json", "{ not json");
    project.Write("Assets/Shaders/nouuid.hlsl", "// source");
    project.Write("Assets/Shaders/nouuid.hlsl.json", R"({"data": {"type": "Rasterization"}})");
    project.Write("Assets/Shaders/include.hlsli", "// no metadata: not a shader of its own");
    LogRecorder log;
    EngineShaderRegistry registry(project.Root(), nullptr, Testing::EditorShaderFolder());
    registry.CompileShadersIn({project.Assets()});
    const auto entries = registry.GetAllShaderEntries();
    // The include file is not listed, while the two bad shaders are, each carrying its own reason.
    // The checks below index the list, so a wrong size has to stop the test.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "broken.hlsl");
    EXPECT_NE(entries[0].error.find("metadata"), std::string::npos) << entries[0].error;
    // The quotes belong to the search text: the message must name the missing key as it is written
    // in the metadata.
    EXPECT_NE(entries[1].error.find("\"uuid\""), std::string::npos) << entries[1].error;
    EXPECT_TRUE(log.HasError({"broken.hlsl"})) << log.Dump();
}
}  // namespace
}  // namespace ZelvarEditor::Core
