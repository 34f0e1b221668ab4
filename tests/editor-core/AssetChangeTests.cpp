// Edits saved to disk reach the loaded assets: textures, models and materials reload in place,
// and materials follow their recompiled shader.
#include "TestProject.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/GuidGenerator.h>
#include <ZelvarEditor/Importers/AssimpModel3DImporter.h>

#include <ZelvarEngine/Scene/GameEntity.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>

namespace ZelvarEditor::Core
{
namespace
{
using Testing::LogRecorder;
using Testing::TestProject;

// Marks `file` as written a second later than it was, as a save would.
void Touch(const std::filesystem::path& file)
{
    // The new time is counted from the file's own stamp, not from the clock, so it differs from
    // the old one even when the edit fell within the same clock tick. The file must exist, or the
    // call throws.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(1));
}

// Start opens the project in an application, a test then edits files on disk and calls
// ProcessAssetChanges, and the announced materials gather in changed. Start is left to each test
// because files that must differ at opening have to be written before it.
class AssetChangeTest : public ::testing::Test
{
protected:
    // The program folder decides whether shaders can compile: tests that need programs pass
    // Testing::OutputDirectory() after checking that the renderer library is there, the others
    // pass an empty project's root. Calling it again replaces application and assets, but leaves
    // the contents of changed.
    void Start(const std::filesystem::path& programFolder)
    {
        ApplicationConfig config;
        config.applicationDirectory = programFolder.string();
        application = CreateEngineApplication(config, project.Root().string());
        // Shaders are compiled before the assets load, so that a material finds its program when
        // it is read.
        application->CompileShaders();
        application->LoadAssets();
        assets = application->GetAssetManager();
        // Registered after loading, so changed holds only what is announced once the project is
        // open.
        assets->RegisterMaterialChangedCallback([this](const auto& material)
                                                { changed.push_back(material); });
    }

    // Looks the name up afresh on each call and returns null when there is none. A reload may put
    // a new object under the same name, so call it again after ProcessAssetChanges where the
    // current object is wanted.
    std::shared_ptr<ZelvarEngine::Rendering::Material> Material(const std::string& name) const
    {
        for (const auto& entry : assets->GetAllMaterialEntries())
        {
            if (entry.name == name)
            {
                return entry.object;
            }
        }
        return nullptr;
    }

    // Passing true yields a project already filled with assets: the tests edit Red.zmat,
    // Sphere.obj and Checker.png without creating them.
    TestProject project{true};
    // Only its root is used, as a program folder for tests that run without compiled shaders.
    TestProject noRenderer;
    EngineApplication* application = nullptr;
    std::shared_ptr<AssetRegistry> assets;
    std::vector<std::shared_ptr<ZelvarEngine::Rendering::Material>> changed;
};

TEST_F(AssetChangeTest, NothingHappensWithoutEdits)
{
    Start(noRenderer.Root());
    // Made after Start, since the test is about what ProcessAssetChanges logs, not about messages
    // from opening the project.
    LogRecorder log;
    application->ProcessAssetChanges();
    EXPECT_TRUE(changed.empty());
    EXPECT_TRUE(ZelvarEngine::Logger::GetEntries().empty()) << log.Dump();
}

TEST_F(AssetChangeTest, TexturesModelsAndMaterialsReloadInPlace)
{
    Start(noRenderer.Root());
    // This pointer and the one to the sphere are taken before the edits and kept. Later checks
    // read through them, which is what proves that the objects were refilled rather than replaced.
    const auto texture =
        assets->GetTexture(GuidGenerator::GenerateGUIDFromString("c51c0339-7e57-42e6-901d-bc634b212166"));
    // Relies on the sphere being the last mesh entry; the assertion below stops the test if
    // another mesh takes that place.
    const auto sphere = assets->GetAllMeshEntries().back().object;
    ASSERT_EQ(assets->GetAllMeshEntries().back().name, "Sphere");
    // The distance of one vertex from the origin is enough to measure the scale: a uniform factor
    // of 3 triples it whatever direction the vertex lies in.
    const float radius = sphere->GetVertices()[0].position.Length();
    const std::vector<uint8_t> checkerPixels = texture->GetPixels();

    std::filesystem::copy_file(project.Assets() / "Textures/Bricks.png",
                               project.Assets() / "Textures/Checker.png",
                               std::filesystem::copy_options::overwrite_existing);
    Touch(project.Assets() / "Textures/Checker.png");
    // Only the model's metadata is edited, and Sphere.obj itself keeps its time, so a change to
    // the .json alone must import the model again. The metadata is loaded first so that replacing
    // "transform" leaves its other entries as they were.
    ZelvarEngine::SerializationStream metadata;
    ASSERT_TRUE(metadata.LoadFromFile(project.Assets() / "Models/Sphere.obj.json"));
    ModelImportProperties properties;
    properties.scale = {3.0f, 3.0f, 3.0f};
    ZelvarEngine::SerializationStream transform;
    AssimpModel3DImporter::SerializePropertiesToStream(properties, transform);
    metadata.SetObject("transform", transform);
    ASSERT_TRUE(metadata.SaveToFile(project.Assets() / "Models/Sphere.obj.json"));
    Touch(project.Assets() / "Models/Sphere.obj.json");
    // The content stays the same: a newer time alone is enough for a reload and an announcement.
    Touch(project.Assets() / "Materials/Red.zmat");

    LogRecorder log;
    application->ProcessAssetChanges();
    EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    EXPECT_NE(texture->GetPixels(), checkerPixels) << "the texture object shows the new picture";
    EXPECT_NEAR(sphere->GetVertices()[0].position.Length(), 3.0f * radius, 1e-4f);
    // Compares the whole list, so Red must be announced exactly once and the texture and model
    // reloads must announce no other material.
    EXPECT_EQ(changed, std::vector{Material("Red")});

    // Emptied so that the second pass is judged alone; an edit whose new state had not been
    // remembered would show up here again.
    changed.clear();
    application->ProcessAssetChanges();
    EXPECT_TRUE(changed.empty()) << "each edit is applied once";
}

TEST_F(AssetChangeTest, MaterialsFollowTheirRecompiledShader)
{
    if (!Testing::RendererLibraryBuilt())
    {
        GTEST_SKIP() << "the renderer library is not built in " << Testing::OutputDirectory();
    }
    Start(Testing::OutputDirectory());
    const auto red = Material("Red");
    const auto ground = Material("Ground");
    // A copy of the owning pointer keeps the old program alive. Without it a new program could be
    // given the same address, and the comparison below would fail by chance.
    const auto oldProgram = red->program;
    ASSERT_NE(oldProgram, nullptr);

    // The temporary stream closes at the end of the statement, so the text is on disk before Touch
    // sets the time; a later flush would change the time again.
    std::ofstream(project.Assets() / "Shaders/lit.hlsl", std::ios::app) << "\n// edited\n";
    Touch(project.Assets() / "Shaders/lit.hlsl");
    LogRecorder log;
    application->ProcessAssetChanges();

    EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    EXPECT_NE(red->program, oldProgram);
    // The material must hold the very program the registry now lists under its shader, not merely
    // a different one.
    EXPECT_EQ(red->program.get(), application->GetShaderRegistry()->GetProgram(red->shaderUUID));
    EXPECT_EQ(changed.size(), 5u) << "every material of the lit shader is announced";
    EXPECT_EQ(std::count(changed.begin(), changed.end(), ground), 0)
        << "other shaders' materials are untouched";
    float ambient = 0.0f;
    EXPECT_TRUE(red->GetFloat("ambient", ambient));
    // The value comes from the material, not from the shader, and must survive the change of
    // program.
    EXPECT_FLOAT_EQ(ambient, 0.15f) << "values stay";
}

TEST_F(AssetChangeTest, MaterialsTakeTheProgramOfTheirMendedOrReshapedShader)
{
    if (!Testing::RendererLibraryBuilt())
    {
        GTEST_SKIP() << "the renderer library is not built in " << Testing::OutputDirectory();
    }
    const std::filesystem::path source = project.Assets() / "Shaders/lit.hlsl";
    const std::filesystem::path metadata = project.Assets() / "Shaders/lit.hlsl.json";
    const std::string goodSource = TestProject::Read(source);
    const std::string goodMetadata = TestProject::Read(metadata);
    // Works on its own copy of the text and replaces the first match. If the text is not found,
    // replace throws, so a changed sample shader fails the test instead of leaving a case without
    // its edit.
    const auto replace = [](std::string text, const std::string& from, const std::string& to)
    { return text.replace(text.find(from), from.size(), to); };
    // The first case opens with metadata naming a missing entry point, so Red starts without a
    // program and gains one. The second opens intact, and a new float then changes the layout of
    // the shader's values.
    const struct
    {
        const char* name;
        std::string startMetadata;  // the shader's metadata when the project opens
        std::string editedSource;   // the source saved afterwards
        // Also selects the expected diffuse value, since the unsaved edit is made only when there
        // is a program.
        bool programAtStart;
    } cases[] = {
        {"a wrong entry point is mended", replace(goodMetadata, "\"ps_main\"", "\"ps_missing\""), goodSource,
         false},
        {"the shader gains a value", goodMetadata,
         replace(goodSource, "float specular;", "float specular;\n    float sheen;"), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both files are written before Start so that each round opens in its own state, whatever
        // the round before left on disk.
        std::ofstream(metadata) << c.startMetadata;
        std::ofstream(source) << goodSource;
        Start(Testing::OutputDirectory());
        const auto red = Material("Red");
        ASSERT_NE(red, nullptr);
        ASSERT_EQ(red->program != nullptr, c.programAtStart);
        // Stands for a user of the material outside the registry: its pointer must be switched too
        // if the reload makes a new object.
        auto entity = std::make_shared<ZelvarEngine::GameEntity>("Red Ball");
        entity->renderer = std::make_shared<ZelvarEngine::MeshRenderer>();
        entity->renderer->material = red;
        application->GetSceneManager()->AddEntity(entity);
        if (red->program != nullptr)
        {
            red->SetFloat("diffuse", 0.6f);  // an edit not saved yet
        }

        // Both files are rewritten and touched in both cases, though only one of them differs in
        // content from what the project opened with.
        std::ofstream(metadata) << goodMetadata;
        std::ofstream(source) << c.editedSource;
        Touch(source);
        Touch(metadata);
        LogRecorder log;
        application->ProcessAssetChanges();

        EXPECT_TRUE(log.Errors().empty()) << log.Dump();
        // Fetched again because red may be the replaced object by now.
        const auto now = Material("Red");
        ASSERT_NE(now->program, nullptr);
        EXPECT_EQ(now->program.get(), application->GetShaderRegistry()->GetProgram(now->shaderUUID));
        EXPECT_EQ(entity->renderer->material, now) << "the scene draws with the material's new object";
        // Asks for at least one announcement, not exactly one, as both the shader's source and its
        // metadata were touched.
        EXPECT_NE(std::count(changed.begin(), changed.end(), now), 0);
        float ambient = 0.0f;
        EXPECT_TRUE(now->GetFloat("ambient", ambient));
        EXPECT_FLOAT_EQ(ambient, 0.15f) << "the file's values";
        float diffuse = 0.0f;
        EXPECT_TRUE(now->GetFloat("diffuse", diffuse));
        // In the first case nothing was set, so the file's 0.8 is expected; in the second the 0.6
        // set before the reload must be carried over the file's value.
        EXPECT_FLOAT_EQ(diffuse, c.programAtStart ? 0.6f : 0.8f) << "an unsaved edit stays";
        // The list belongs to the fixture and would otherwise carry this round's announcements
        // into the next.
        changed.clear();
    }
}

TEST_F(AssetChangeTest, MaterialsRebindAReloadedTexture)
{
    if (!Testing::RendererLibraryBuilt())
    {
        GTEST_SKIP() << "the renderer library is not built in " << Testing::OutputDirectory();
    }
    Start(Testing::OutputDirectory());
    const auto checker =
        assets->GetTexture(GuidGenerator::GenerateGUIDFromString("c51c0339-7e57-42e6-901d-bc634b212166"));
    const auto ground = Material("Ground");
    ASSERT_NE(ground, nullptr);
    // Emptied so that an entry found afterwards can only come from the reload.
    ground->changedTextures.clear();  // as after a draw

    Touch(project.Assets() / "Textures/Checker.png");
    application->ProcessAssetChanges();

    // The old image is gone from the GPU: the slot must be written again before the next draw.
    ASSERT_EQ(ground->changedTextures.size(), 1u);
    // The slot still refers to the same texture object; only what lies behind it was renewed.
    EXPECT_EQ((*ground->changedTextures.begin())->texture, checker);
}
TEST_F(AssetChangeTest, AFileStillBeingWrittenWaitsUntilItHasBeenQuiet)
{
    const std::filesystem::path checker = project.Assets() / "Textures/Checker.png";
    // The project was copied a moment ago: its metadata is not what is being written.
    std::filesystem::last_write_time(
        checker.string() + ".json", std::filesystem::file_time_type::clock::now() - std::chrono::seconds(10));
    Start(noRenderer.Root());
    const auto texture =
        assets->GetTexture(GuidGenerator::GenerateGUIDFromString("c51c0339-7e57-42e6-901d-bc634b212166"));
    const std::vector<uint8_t> checkerPixels = texture->GetPixels();
    std::filesystem::copy_file(project.Assets() / "Textures/Bricks.png", checker,
                               std::filesystem::copy_options::overwrite_existing);
    // Taken once, so that both stamps below are measured from the same moment.
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(checker, now);

    // The argument is the quiet time a file needs, and a true result means that something is still
    // waiting. With a stamp of just now the file's age is far below 100 ms, so it is left unread.
    EXPECT_TRUE(application->ProcessAssetChanges(std::chrono::milliseconds(100)))
        << "a file written just now may be half-written";
    EXPECT_EQ(texture->GetPixels(), checkerPixels);

    // Setting the stamp back replaces a sleep: at 150 ms the age exceeds the 100 ms asked for, so
    // the file is read and nothing is left waiting.
    std::filesystem::last_write_time(checker, now - std::chrono::milliseconds(150));
    EXPECT_FALSE(application->ProcessAssetChanges(std::chrono::milliseconds(100)));
    EXPECT_NE(texture->GetPixels(), checkerPixels) << "read once it has been quiet";
}

TEST_F(AssetChangeTest, ReloadsAndRemovalsAreAnnouncedAndAskForARender)
{
    Start(noRenderer.Root());
    std::vector<std::filesystem::path> reloaded;
    std::vector<std::filesystem::path> removed;
    int renders = 0;
    assets->RegisterAssetReloadedCallback([&](const auto& file) { reloaded.push_back(file); });
    assets->RegisterPathRemovedCallback([&](const auto& path) { removed.push_back(path); });
    application->GetSceneManager()->RegisterRequestRenderCallback([&] { ++renders; });

    Touch(project.Assets() / "Textures/Checker.png");
    Touch(project.Assets() / "Models/Sphere.obj");
    application->ProcessAssetChanges();
    // The texture was touched first, yet the model is expected first: reloads are announced in
    // path order, not in the order of the edits.
    EXPECT_EQ(reloaded, (std::vector{project.Assets() / "Models/Sphere.obj",
                                     project.Assets() / "Textures/Checker.png"}));
    // One render request for each of the two reloaded files.
    EXPECT_EQ(renders, 2);

    // Deleting through the registry announces the path by itself, whereas Red.zmat is removed
    // behind its back and is only noticed by the next ProcessAssetChanges.
    ASSERT_TRUE(assets->DeletePath("Materials/Blue.zmat"));
    std::filesystem::remove(project.Assets() / "Materials/Red.zmat");
    application->ProcessAssetChanges();
    EXPECT_EQ(removed, (std::vector{project.Assets() / "Materials/Blue.zmat",
                                    project.Assets() / "Materials/Red.zmat"}))
        << "deleted by the editor at once, by another program when changes are processed";
}

TEST_F(AssetChangeTest, AMovedAssetIsStillFollowedAtItsNewPlace)
{
    Start(noRenderer.Root());
    std::vector<std::filesystem::path> reloaded;
    assets->RegisterAssetReloadedCallback([&](const auto& file) { reloaded.push_back(file); });
    std::filesystem::create_directories(project.Assets() / "Moved");
    // The folder is moved into the target and keeps its name, so the texture ends up in
    // Moved/Textures. The rename below keeps the .zmat extension.
    ASSERT_TRUE(assets->MovePath("Textures", "Moved"));
    ASSERT_TRUE(assets->RenamePath("Materials/Red.zmat", "Crimson"));
    application->ProcessAssetChanges();
    EXPECT_TRUE(reloaded.empty()) << "a move is no edit";

    // The files exist only at their new paths, so these edits are noticed only if the registry
    // carried its records along with the move.
    Touch(project.Assets() / "Moved/Textures/Checker.png");
    Touch(project.Assets() / "Materials/Crimson.zmat");
    application->ProcessAssetChanges();
    EXPECT_EQ(reloaded, (std::vector{project.Assets() / "Materials/Crimson.zmat",
                                     project.Assets() / "Moved/Textures/Checker.png"}));
}

TEST_F(AssetChangeTest, AFileTheEditorSavedItselfIsNotReadBack)
{
    Start(noRenderer.Root());
    Touch(project.Assets() / "Materials/Red.zmat");
    // Noted after the touch, as a save is noted once it is written: what is remembered must be the
    // file's final state, or the touch itself would count as an edit.
    assets->NoteOwnSave("Materials/Red.zmat");
    application->ProcessAssetChanges();
    EXPECT_TRUE(changed.empty()) << "a reload would overwrite edits made after the save";

    // Files that are no loaded asset stay unknown.
    project.Write("Assets/Materials/Notes.txt", "x");
    // Noting a file that was never loaded must not start following it, so the touch after it leads
    // to no attempt at a reload.
    assets->NoteOwnSave("Materials/Notes.txt");
    Touch(project.Assets() / "Materials/Notes.txt");
    LogRecorder log;
    application->ProcessAssetChanges();
    EXPECT_TRUE(log.Errors().empty()) << log.Dump();
}
// A second write within the file system's clock tick keeps the file's time: what else changed
// about the file still tells the edit apart.
struct SameTickWrite
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    bool throughRename;
    // Text added to the file: one newline makes it a byte longer, while an empty string leaves the
    // length as it was.
    const char* appended;
};

class SameTickWriteTest : public AssetChangeTest, public ::testing::WithParamInterface<SameTickWrite>
{
};

TEST_P(SameTickWriteTest, IsNoticed)
{
    Start(noRenderer.Root());
    const std::filesystem::path material = project.Assets() / "Materials/Red.zmat";
    // Kept so that the file can be given back the exact time it had when the project was opened.
    const auto time = std::filesystem::last_write_time(material);
    std::string text;
    {
        // The block closes the input before the same file is opened for writing.
        std::ifstream in(material);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    text += GetParam().appended;
    const std::filesystem::path written =
        GetParam().throughRename ? std::filesystem::path(material.string() + ".tmp") : material;
    std::ofstream(written, std::ios::trunc) << text;
    if (GetParam().throughRename)
    {
        // The same length as before: only the file's identity changed.
        std::filesystem::rename(written, material);
    }
    // Must follow both the write and the rename: writing sets a new time, and a renamed file
    // brings its own along. After this line the time no longer gives the edit away.
    std::filesystem::last_write_time(material, time);

    application->ProcessAssetChanges();
    EXPECT_EQ(changed, std::vector{Material("Red")});
}

INSTANTIATE_TEST_SUITE_P(Cases, SameTickWriteTest,
                         ::testing::Values(SameTickWrite{"LongerInPlace", false, "\n"},
                                           SameTickWrite{"SameLengthThroughARename", true, ""}),
                         [](const auto& test) { return std::string(test.param.name); });
}  // namespace
}  // namespace ZelvarEditor::Core
