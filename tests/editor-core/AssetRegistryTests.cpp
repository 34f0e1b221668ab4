// Loading assets: metadata with stable UUIDs, textures, models with their mesh lists,
// materials, and clear errors for files that cannot be used.
#include "TestProject.h"

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/GuidGenerator.h>
#include <ZelvarEditor/Importers/AssimpModel3DImporter.h>
#include <ZelvarEditor/Importers/MaterialImporter.h>

#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace ZelvarEditor::Core
{
namespace
{
using Testing::LogRecorder;
using Testing::TestProject;

// Runs asset loading end to end and checks what it leaves in memory and on disk. The registry
// cases put files under a TestProject's Assets folder, build an AssetRegistry on its root, call
// LoadAssets, and then query the entries, the .json metadata beside the assets, or the errors a
// LogRecorder collected. Unusable files share one parameterised body, fed by BadAsset rows whose
// contents come partly from the string builders below. The importer cases need no project: they
// pass SerializationStreams to and from import properties or to and from materials made by
// MakeLitMaterial.
std::map<std::filesystem::path, std::string> MetadataFiles(const std::filesystem::path& folder)
{
    std::map<std::filesystem::path, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        // extension() yields only the last suffix, so "Bricks.png.json" matches here and
        // "Bricks.png" does not.
        if (entry.path().extension() == ".json")
        {
            // Keying by path makes two snapshots comparable whatever order the directory is walked
            // in; a file that was added, removed or altered makes the maps differ.
            files[entry.path()] = TestProject::Read(entry.path());
        }
    }
    return files;
}

// Keeps the order of the entries, so comparing the result with a literal list checks the order as
// well as the names.
template <typename Entry>
std::vector<std::string> Names(const std::vector<Entry>& entries)
{
    std::vector<std::string> names;
    for (const auto& entry : entries)
    {
        names.push_back(entry.name);
    }
    return names;
}

TEST(AssetRegistry, LoadsTheSampleProjectInAStableOrderWithoutTouchingItsMetadata)
{
    TestProject project(true);
    // Has to be taken before LoadAssets runs, because the comparison further down is against the
    // state the sample project was delivered in.
    const auto before = MetadataFiles(project.Assets());
    LogRecorder log;
    AssetRegistry registry(project.Root(), nullptr, nullptr);
    registry.LoadAssets();

    EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    EXPECT_EQ(Names(registry.GetAllTextureEntries()), (std::vector<std::string>{"Bricks", "Checker"}));
    EXPECT_EQ(Names(registry.GetAllMeshEntries()),
              (std::vector<std::string>{"Crystal", "CrystalPedestal", "Ground", "Sphere"}));
    EXPECT_EQ(registry.GetAllMaterialEntries().size(), 16u);
    EXPECT_EQ(MetadataFiles(project.Assets()), before) << "metadata is never rewritten when nothing changed";

    const auto checker =
        registry.GetTexture(GuidGenerator::GenerateGUIDFromString("c51c0339-7e57-42e6-901d-bc634b212166"));
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(checker->GetWidth(), 64u);
    EXPECT_EQ(checker->GetFormatCode(), 1);
    // 64 x 64 pixels of four bytes each make 16384 bytes, so the size covers a single image level.
    EXPECT_EQ(checker->GetByteSize(), 64u * 64u * 4u);
    EXPECT_EQ(registry.GetTextureEntry(checker)->name, "Checker");
    // The reverse lookup goes by texture object. This 1x1 texture (four bytes, one RGBA pixel) was
    // never loaded by the registry, so it must yield no entry.
    EXPECT_FALSE(registry.GetTextureEntry(std::make_shared<ZelvarEngine::Texture2D>(
        std::vector<uint8_t>(4), 1, 1, ZelvarEngine::TextureFormat::R8G8B8A8)));

    // Paths may be relative to the Assets folder or absolute, as the Sphere row shows. A texture,
    // a file that does not exist and a path leading out of the folder all give an empty mesh list
    // and no material instead of failing.
    const struct
    {
        std::string path;
        std::vector<std::string> meshes;
        std::string material;
    } files[] = {
        {"Models/Crystal.gltf", {"Crystal", "CrystalPedestal"}, ""},
        {(project.Assets() / "Models" / "Sphere.obj").string(), {"Sphere"}, ""},
        {"Materials/Gold.zmat", {}, "Gold"},
        {"Textures/Bricks.png", {}, ""},
        {"Models/Missing.obj", {}, ""},
        {"../outside.obj", {}, ""},
    };
    for (const auto& file : files)
    {
        EXPECT_EQ(Names(registry.GetMeshEntriesOfFile(file.path)), file.meshes) << file.path;
        const auto material = registry.GetMaterialEntryOfFile(file.path);
        // The entry may be absent; mapping that to an empty string lets the rows without a
        // material use the same comparison.
        EXPECT_EQ(material ? material->name : std::string(), file.material) << file.path;
    }

    // A second registry on the same folder must arrive at the same mesh UUIDs in the same order,
    // otherwise references stored by UUID would break from one session to the next.
    AssetRegistry again(project.Root(), nullptr, nullptr);
    again.LoadAssets();
    const auto first = registry.GetAllMeshEntries();
    const auto second = again.GetAllMeshEntries();
    // Fatal on purpose: the loop indexes both lists by the size of the first.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
    {
        EXPECT_EQ(first[i].uuid, second[i].uuid) << first[i].name;
    }
}

TEST(AssetRegistry, WritesMissingMetadataOnceAndKeepsItsUUID)
{
    TestProject project;
    std::filesystem::copy_file(Testing::SampleProjectSource() / "Assets/Textures/Bricks.png",
                               project.Assets() / "Bricks.png");
    project.Write("Assets/Notes.txt", "notes");
    // Shaders are the exception to the rule that loading creates missing metadata, so this file
    // must still be without any afterwards.
    project.Write("Assets/Shaders/lit.hlsl", "// a shader without its metadata yet");

    AssetRegistry registry(project.Root(), nullptr, nullptr);
    registry.LoadAssets();
    ZelvarEngine::SerializationStream metadata;
    ASSERT_TRUE(metadata.LoadFromFile(project.Assets() / "Bricks.png.json"));
    const ZelvarEngine::Guid uuid = metadata.GetGuid("uuid");
    // A nil UUID would also be what the entry and the file agree on if neither had been given one,
    // so it is ruled out before the two are compared.
    EXPECT_FALSE(uuid.is_nil());
    EXPECT_EQ(registry.GetAllTextureEntries().at(0).uuid, uuid);
    EXPECT_TRUE(std::filesystem::exists(project.Assets() / "Notes.txt.json")) << "every asset has metadata";
    EXPECT_FALSE(std::filesystem::exists(project.Assets() / "Shaders/lit.hlsl.json"))
        << "shader metadata says how to compile the shader: its author writes it";

    // The new registry has only the file on disk to go by. If it generated a UUID instead of
    // reading the stored one, this comparison would fail.
    AssetRegistry reloaded(project.Root(), nullptr, nullptr);
    reloaded.LoadAssets();
    EXPECT_EQ(reloaded.GetAllTextureEntries().at(0).uuid, uuid);
}

// Valid JSON that merely lacks "uuid" is completed and saved, unlike the metadata in the BadAsset
// rows, which cannot be used and stays byte for byte as it was. Keys the registry has no use for
// must survive that save.
TEST(AssetRegistry, AddsAUUIDToMetadataWithoutOneAndKeepsItsOtherKeys)
{
    TestProject project;
    project.Write("Assets/Notes.txt", "notes");
    project.Write("Assets/Notes.txt.json", R"({"author": "me"})");
    AssetRegistry registry(project.Root(), nullptr, nullptr);
    registry.LoadAssets();
    ZelvarEngine::SerializationStream metadata;
    ASSERT_TRUE(metadata.LoadFromFile(project.Assets() / "Notes.txt.json"));
    EXPECT_FALSE(metadata.GetGuid("uuid").is_nil());
    std::string author;
    EXPECT_TRUE(metadata.GetString("author", author));
    EXPECT_EQ(author, "me");
}

// One row of the bad file suite: an asset to write, metadata to put beside it if there is any, and
// a fragment the logged error must contain.
struct BadAsset
{
    const char* name;
    const char* file;
    // A std::string rather than a C string because the TGA and PNG contents contain NUL bytes, at
    // which a C string would end.
    std::string content;
    const char* metadata;  // null: none
    const char* expectedError;
    // GoogleTest finds this by argument-dependent lookup and prints the row by its name instead of
    // dumping its contents, which for the deep glTF chain run to 30000 nodes.
    friend void PrintTo(const BadAsset& testCase, std::ostream* os) { *os << testCase.name; }
};

class BadAssetTest : public ::testing::TestWithParam<BadAsset>
{
};

// Writes the row's files, loads the project and expects three things: an error giving both the
// file and the reason, no entry of any kind, and unchanged files on disk.
TEST_P(BadAssetTest, IsSkippedWithAClearErrorAndItsFilesAreKept)
{
    TestProject project;
    const auto file = project.Write(std::string("Assets/") + GetParam().file, GetParam().content);
    if (GetParam().metadata != nullptr)
    {
        project.Write(std::string("Assets/") + GetParam().file + ".json", GetParam().metadata);
    }
    LogRecorder log;
    AssetRegistry registry(project.Root(), nullptr, nullptr);
    registry.LoadAssets();

    EXPECT_TRUE(log.HasError({GetParam().file, GetParam().expectedError})) << log.Dump();
    EXPECT_TRUE(registry.GetAllTextureEntries().empty());
    EXPECT_TRUE(registry.GetAllMeshEntries().empty());
    EXPECT_TRUE(registry.GetAllMaterialEntries().empty());
    // Compared in full, so a loader that rewrote, shortened or emptied a file it could not read
    // would be noticed.
    EXPECT_EQ(TestProject::Read(file), GetParam().content);
    if (GetParam().metadata != nullptr)
    {
        EXPECT_EQ(TestProject::Read(file.string() + ".json"), GetParam().metadata)
            << "metadata is never overwritten";
    }
}

// A valid model, so in rows that pair it with bad metadata the metadata is the only cause for
// refusal. It has no "o" line; the test that needs a known object name puts one in front.
const std::string kObjTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

// A glTF file whose nodes form one chain `depth` long, the last drawing a triangle.
std::string GltfNodeChain(size_t depth)
{
    std::string nodes;
    // Writes the depth - 1 parents, each naming the next index as its only child; the mesh node
    // appended below is the last link. For depth 3 these are node 0 -> 1 and node 1 -> 2, followed
    // by node 2 with the mesh. Writing i + 1 < depth instead of i < depth - 1 avoids unsigned
    // wrap-around at depth 0.
    for (size_t i = 0; i + 1 < depth; ++i)
    {
        // The trailing comma is valid JSON only because the mesh node always follows.
        nodes += R"({"children": [)" + std::to_string(i + 1) + "]},";
    }
    // The 36 bytes declared for the buffer and its view are three VEC3 positions of three
    // four-byte components. They must agree with the embedded data, or the file would be refused
    // for another reason than its depth.
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [)" + nodes +
           R"({"mesh": 0}], "meshes": [{"name": "Tri", "primitives": [{"attributes": {"POSITION": 0}}]}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                       "min": [0, 0, 0], "max": [1, 1, 0]}],
        "bufferViews": [{"buffer": 0, "byteLength": 36}],
        "buffers": [{"byteLength": 36,
                     "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}]})";
}

// An uncompressed true-colour TGA header claiming `width` x `height`, with no pixels after it.
std::string TgaHeaderOnly(uint16_t width, uint16_t height)
{
    // 18 bytes is the whole fixed TGA header. Fields not set below stay zero.
    std::string header(18, '\0');
    header[2] = 2;  // uncompressed true colour
    // TGA stores sizes low byte first: 23170 is 0x5A82, so byte 12 becomes 0x82 and byte 13
    // becomes 0x5A.
    header[12] = static_cast<char>(width & 0xFF);
    header[13] = static_cast<char>(width >> 8);
    header[14] = static_cast<char>(height & 0xFF);
    header[15] = static_cast<char>(height >> 8);
    header[16] = 32;  // bits per pixel
    // The two sizes used below hit different checks. A side of 23170 exceeds the limit of 16384. A
    // side of 16000 is within it, but 16000 x 16000 x 4 bytes is 1,024,000,000, far more than
    // these 18 bytes can hold.
    return header;
}

// The sample checker PNG with the type of its first chunk after the header zeroed: the decoder
// names unknown chunks by their type, which then starts with a NUL byte.
std::string PngWithNamelessChunk()
{
    std::string png = TestProject::Read(Testing::SampleProjectSource() / "Assets/Textures/Checker.png");
    // Relies on the sample containing "IDAT"; find returns its first occurrence. Only the four
    // type bytes change, so the chunk keeps its length and data, while its checksum, which covers
    // the type too, no longer matches.
    const size_t chunk = png.find("IDAT");
    for (size_t i = 0; i < 4; ++i)
    {
        png[chunk + i] = '\0';
    }
    return png;
}

// With the 100 bytes used below, the 8-byte signature and the 25-byte header chunk survive. The
// dimensions can still be read, and the failure has to come from the incomplete image data.
std::string PngCut(size_t length)
{
    return TestProject::Read(Testing::SampleProjectSource() / "Assets/Textures/Checker.png")
        .substr(0, length);
}

// The first three rows give a good model unusable metadata; the others have none, so the asset
// itself is at fault. The cycle row runs 0 -> 1 -> 2 -> 0 and declares no scene, so it must be
// found from the node list alone. The closing lambda turns each row's name into part of the test
// name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Assets, BadAssetTest,
    ::testing::Values(
        BadAsset{"MetadataNotJson", "Tri.obj", kObjTriangle, "{ uuid", "metadata"},
        BadAsset{"MetadataUUIDMalformed", "Tri.obj", kObjTriangle, R"({"uuid": "12-34"})", "not a UUID"},
        BadAsset{"MetadataFromANewerEditor", "Tri.obj", kObjTriangle,
                 R"({"version": 7, "uuid": "0b0e7a6c-95a1-4cc6-9a5e-3c1e2a5f8d11"})", "version 7"},
        BadAsset{"TextureNotAnImage", "Broken.png", "this is no picture", nullptr, "Failed to load texture"},
        BadAsset{"ModelWithoutTriangles", "Empty.obj", "# nothing\n", nullptr, "Failed to import model"},
        BadAsset{"ModelGarbage", "Broken.gltf", "{\"asset\": 12}", nullptr, "Failed to import model"},
        BadAsset{"ModelNodeChainTooDeep", "Deep.gltf", GltfNodeChain(30000), nullptr,
                 "nest deeper than 1000"},
        BadAsset{
            "ModelNodeCycle", "Cycle.gltf",
            R"({"asset": {"version": "2.0"}, "nodes": [{"children": [1]}, {"children": [2]}, {"children": [0]}]})",
            nullptr, "is its own ancestor"},
        BadAsset{"TextureSideAboveTheLimit", "Huge.tga", TgaHeaderOnly(23170, 23170), nullptr,
                 "23170x23170 pixels; a texture side may be at most 16384"},
        BadAsset{"TextureHeaderClaimsMoreThanTheFileHolds", "Liar.tga", TgaHeaderOnly(16000, 16000), nullptr,
                 "more than a file of 18 bytes can hold"},
        BadAsset{"TextureTruncated", "Cut.png", PngCut(100), nullptr, "corrupt"},
        BadAsset{"TextureChunkWithoutAName", "Nameless.png", PngWithNamelessChunk(), nullptr,
                 "Nameless.png: the image data is corrupt"},
        BadAsset{"MaterialNotJson", "Broken.zmat", "shader = lit", nullptr, "Failed to load material"},
        BadAsset{"MaterialWithoutShader", "NoShader.zmat", R"({"version": 1, "properties": {}})", nullptr,
                 "\"shader\""},
        BadAsset{"MaterialFromANewerEditor", "New.zmat", R"({"version": 3, "shader": ""})", nullptr,
                 "version 3"}),
    [](const auto& test) { return std::string(test.param.name); });

// The deepest node tree that is accepted imports; the importer's recursion has room for it.
TEST(AssetRegistry, AModelAtTheNodeDepthLimitImports)
{
    TestProject project;
    // Exactly the 1000 quoted by the "nest deeper than 1000" error, which makes the limit
    // inclusive: a change of the comparison by one would fail here.
    project.Write("Assets/Deep.gltf", GltfNodeChain(1000));
    LogRecorder log;
    AssetRegistry registry(project.Root(), nullptr, nullptr);
    registry.LoadAssets();
    EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    ASSERT_EQ(registry.GetAllMeshEntries().size(), 1u);
    EXPECT_EQ(registry.GetAllMeshEntries()[0].name, "Tri");
}

// Both models are valid and claim the same UUID. A.obj keeps it and B.obj is refused with an error
// naming both files, so a UUID never refers to two assets.
TEST(AssetRegistry, ACopiedMetadataFileDoesNotStealAnAssetsUUID)
{
    TestProject project;
    project.Write("Assets/A.obj", kObjTriangle);
    project.Write("Assets/B.obj", kObjTriangle);
    const char* metadata = R"({"uuid": "0b0e7a6c-95a1-4cc6-9a5e-3c1e2a5f8d11"})";
    project.Write("Assets/A.obj.json", metadata);
    project.Write("Assets/B.obj.json", metadata);
    LogRecorder log;
    AssetRegistry registry(project.Root(), nullptr, nullptr);
    registry.LoadAssets();
    EXPECT_TRUE(log.HasError({"B.obj", "belongs to", "A.obj"})) << log.Dump();
    EXPECT_EQ(registry.GetAllMeshEntries().size(), 1u);
}

TEST(AssetRegistry, ModelMeshesTakeTheirImportSettingsAndReimportInPlace)
{
    TestProject project;
    // The "o" line names the object "Tri", which is what the "meshes" entry in the metadata is
    // matched by. That entry then supplies the displayed name "Triangle" and the mesh UUID.
    project.Write("Assets/Tri.obj", "o Tri\n" + kObjTriangle);
    project.Write("Assets/Tri.obj.json", R"({"uuid": "0b0e7a6c-95a1-4cc6-9a5e-3c1e2a5f8d11",
        "transform": {"scale": [2, 2, 2]},
        "meshes": [{"name": "Tri", "imported_name": "Triangle", "uuid": "5d0e8a24-3c5e-4b71-9d2d-8f5f0f0c6a01"}]})");
    AssetRegistry registry(project.Root(), nullptr, nullptr);
    registry.LoadAssets();
    const auto entries = registry.GetAllMeshEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Triangle");
    EXPECT_EQ(GuidGenerator::GUIDToString(entries[0].uuid), "5d0e8a24-3c5e-4b71-9d2d-8f5f0f0c6a01");
    // Held across the reimport below, so that both the identity of the object and its new vertices
    // can be checked through the same pointer.
    const auto mesh = entries[0].object;
    ASSERT_EQ(mesh->GetIndexCount(), 3u);
    // Vertex 1 is (1, 0, 0) in the file; the scale of 2 from the metadata moves it to x = 2.
    EXPECT_FLOAT_EQ(mesh->GetVertices()[1].position.x, 2.0f);

    ZelvarEngine::SerializationStream metadata;
    ASSERT_TRUE(metadata.LoadFromFile(project.Assets() / "Tri.obj.json"));
    ModelImportProperties properties;
    properties.position = {0.0f, 0.0f, 10.0f};
    ZelvarEngine::SerializationStream transform;
    AssimpModel3DImporter::SerializePropertiesToStream(properties, transform);
    // Replaces the whole "transform" object. The new one comes from default properties with only
    // the position set, so the earlier scale of 2 is gone.
    metadata.SetObject("transform", transform);
    ASSERT_TRUE(metadata.SaveToFile(project.Assets() / "Tri.obj.json"));

    ASSERT_TRUE(registry.ReimportModel("Tri.obj"));
    EXPECT_EQ(registry.GetAllMeshEntries().at(0).object, mesh) << "scenes keep the same mesh object";
    // The reimport starts from the file's vertices, not from those already scaled: x is 1 x 1 + 0
    // = 1 and z is 0 + 10 = 10.
    EXPECT_FLOAT_EQ(mesh->GetVertices()[1].position.x, 1.0f);
    EXPECT_FLOAT_EQ(mesh->GetVertices()[1].position.z, 10.0f);
}

TEST(ModelImportProperties, StreamKeysOverwriteOnlyWhatTheyHold)
{
    ZelvarEngine::SerializationStream stream;
    // The only key in the stream, so the axis and scale checked below must still be the defaults
    // the struct was created with.
    stream.SetFloat("rotationAngle", 90.0f);
    ModelImportProperties properties;
    AssimpModel3DImporter::FillPropertiesFromStream(stream, properties);
    EXPECT_EQ(properties.rotationAngle, 90.0f);
    EXPECT_EQ(properties.rotationAxis, (ZelvarEngine::Vector3{0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(properties.scale, (ZelvarEngine::Vector3{1.0f, 1.0f, 1.0f}));

    properties.position = {1.0f, 2.0f, 3.0f};
    ZelvarEngine::SerializationStream written;
    AssimpModel3DImporter::SerializePropertiesToStream(properties, written);
    // A fresh object, so the values compared below can only have come through the stream.
    ModelImportProperties read;
    AssimpModel3DImporter::FillPropertiesFromStream(written, read);
    EXPECT_EQ(read.position, properties.position);
    EXPECT_EQ(read.rotationAngle, 90.0f);
}

// A material whose program offers "color" (16 bytes), "ambient" (4 bytes) and "mainTexture".
std::shared_ptr<ZelvarEngine::Rendering::Material> MakeLitMaterial()
{
    // Sizes are in bytes: a colour is four floats, 16 bytes, and "ambient" is one float, 4 bytes.
    // The material gets no program; the property list alone decides which values it accepts.
    ZelvarEngine::Rendering::ProgramPropertyList list;
    list.uniforms = {{"color", 0, 16}, {"ambient", 1, 4}};
    list.resources = {{"mainTexture", 0}};
    return std::make_shared<ZelvarEngine::Rendering::Material>(nullptr, list);
}

TEST(MaterialImporter, SerializedValuesApplyBackToAFreshMaterial)
{
    const auto texture = std::make_shared<ZelvarEngine::Texture2D>(std::vector<uint8_t>(4), 1, 1,
                                                                   ZelvarEngine::TextureFormat::R8G8B8A8);
    const ZelvarEngine::Guid textureId = GuidGenerator::GenerateGUID();
    auto material = MakeLitMaterial();
    material->shaderUUID = GuidGenerator::GenerateGUID();
    material->SetColor("color", {0.25f, 0.5f, 0.75f, 1.0f});
    material->SetFloat("ambient", 0.125f);
    material->SetTexture("mainTexture", texture);

    ZelvarEngine::SerializationStream stream;
    // The stream stores textures as UUIDs, so the caller supplies the mapping from object to UUID
    // here and from UUID back to object in ApplyValues. An unknown texture maps to a nil UUID, an
    // unknown UUID to null.
    MaterialImporter::SerializeMaterial(
        *material, stream, [&](const auto& t) { return t == texture ? textureId : ZelvarEngine::Guid{}; });
    EXPECT_EQ(MaterialImporter::ReadShaderUUID(stream), material->shaderUUID);

    auto copy = MakeLitMaterial();
    std::string warnings;
    MaterialImporter::ApplyValues(
        stream, *copy, [&](const auto& uuid) { return uuid == textureId ? texture : nullptr; }, warnings);
    EXPECT_EQ(warnings, "");
    ZelvarEngine::Color color;
    float ambient = 0.0f;
    ASSERT_TRUE(copy->GetColor("color", color));
    ASSERT_TRUE(copy->GetFloat("ambient", ambient));
    // These components and 0.125 are exact binary fractions, so exact comparison holds after the
    // round trip.
    EXPECT_EQ(color, (ZelvarEngine::Color{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(ambient, 0.125f);
    EXPECT_EQ(copy->textures.at("mainTexture").texture, texture);
}

TEST(MaterialImporter, ValuesThatDoNotFitAreReportedAndSkipped)
{
    ZelvarEngine::SerializationStream stream;
    // Each fault is of a different kind: two numbers are 8 bytes where "color" needs 16, "gloss"
    // is not offered by the program, "ambient" is a string instead of a list, and the texture UUID
    // cannot be resolved because ApplyValues is given an empty lookup.
    ASSERT_TRUE(
        stream.LoadFromString(R"({"shader": "", "properties": {"color": [1, 2], "gloss": [1], "ambient": "x"},
        "textures": {"mainTexture": "0b0e7a6c-95a1-4cc6-9a5e-3c1e2a5f8d11", "bump": ""}})"));
    auto material = MakeLitMaterial();
    std::string warnings;
    MaterialImporter::ApplyValues(stream, *material, {}, warnings);
    for (const char* expected : {"\"color\" holds 8 bytes, the shader expects 16", "no property \"gloss\"",
                                 "\"ambient\" is not a list", "missing texture"})
    {
        EXPECT_NE(warnings.find(expected), std::string::npos) << expected << " in\n" << warnings;
    }
    // A rejected value must not be applied in part; the material counts as unchanged.
    EXPECT_TRUE(material->changedProperties.empty());
}

TEST(MaterialImporter, ValuesBeyondTheFloatRangeAreSkippedOnReadAndNeverWritten)
{
    ZelvarEngine::SerializationStream file;
    // The largest float is about 3.4e38, so 1e39 is a valid JSON number that would turn into
    // infinity on conversion.
    ASSERT_TRUE(file.LoadFromString(R"({"shader": "", "properties": {"ambient": [1e39]}})"));
    auto material = MakeLitMaterial();
    std::string warnings;
    MaterialImporter::ApplyValues(file, *material, {}, warnings);
    EXPECT_NE(warnings.find("\"ambient\" is not a list of numbers that fit a float"), std::string::npos)
        << warnings;
    EXPECT_TRUE(material->changedProperties.empty());

    // JSON has no notation for infinity. The value is written as the largest float instead, which
    // keeps the output parseable and lets it be read back without a warning.
    material->SetFloat("ambient", std::numeric_limits<float>::infinity());
    ZelvarEngine::SerializationStream written;
    MaterialImporter::SerializeMaterial(*material, written, {});
    ZelvarEngine::SerializationStream reread;
    ASSERT_TRUE(reread.LoadFromString(written.ToString())) << written.ToString();
    auto copy = MakeLitMaterial();
    // Drops the warning from the first half, so the check below covers the reread alone.
    warnings.clear();
    MaterialImporter::ApplyValues(reread, *copy, {}, warnings);
    EXPECT_EQ(warnings, "");
    float ambient = 0.0f;
    ASSERT_TRUE(copy->GetFloat("ambient", ambient));
    EXPECT_EQ(ambient, std::numeric_limits<float>::max());
}

// Two calls must not return the same UUID: assets sharing one would collide, and the registry lets
// only one of them keep it.
TEST(MaterialImporter, DefaultMetadataCarriesAFreshUUID)
{
    const auto first = MaterialImporter::CreateDefaultMetaData();
    const auto second = MaterialImporter::CreateDefaultMetaData();
    EXPECT_FALSE(first.GetGuid("uuid").is_nil());
    EXPECT_NE(first.GetGuid("uuid"), second.GetGuid("uuid"));
}
}  // namespace
}  // namespace ZelvarEditor::Core
