// The application: which project it opens, start-up without and with the renderer, shutdown.
#include "TestProject.h"

#include <ZelvarEditor/EditorPreview.h>
#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/GuidGenerator.h>

#include <ZelvarEngine/Platform/GraphicWindow.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <set>

namespace ZelvarEditor::Core
{
namespace
{
using Testing::LogRecorder;
using Testing::TestProject;

// Restores the working directory and $ZELVAR_PROJECT when it goes.
class ProcessStateGuard
{
public:
    // The value is copied into a string because the pointer from getenv may stop being valid once
    // the test changes the variable.
    ProcessStateGuard() : m_directory(std::filesystem::current_path())
    {
        if (const char* value = std::getenv("ZELVAR_PROJECT"))
        {
            m_project = value;
        }
    }
    ~ProcessStateGuard()
    {
        std::filesystem::current_path(m_directory);
        if (m_project)
        {
            // The final 1 allows overwriting, needed because the test has set a value of its own
            // by then.
            setenv("ZELVAR_PROJECT", m_project->c_str(), 1);
        }
        else
        {
            // A variable that was unset is removed again, not left empty, since the two are
            // different states.
            unsetenv("ZELVAR_PROJECT");
        }
    }

private:
    std::filesystem::path m_directory;
    // Empty means the variable was not set at all; a set but blank variable is kept as an empty
    // string.
    std::optional<std::string> m_project;
};

// Each call creates a new application, so the folder is chosen afresh from the current directory
// and environment.
std::string ProjectChosen(const std::string& requested, const std::string& applicationDirectory)
{
    ApplicationConfig config;
    config.applicationDirectory = applicationDirectory;
    return CreateEngineApplication(config, requested)->GetProjectPath();
}

// The checks climb from the weakest source to the strongest: sample folder, working directory,
// environment variable, explicit request. Earlier settings stay in place, so each step also proves
// that the new source wins over the ones before it. Reordering the steps would lose that.
TEST(Application, ChoosesTheProjectFolder)
{
    ProcessStateGuard guard;
    TestProject fromEnvironment;
    TestProject workingDirectory;
    TestProject elsewhere;
    // Without an Assets folder this directory does not count as a project when it is the working
    // directory. std::filesystem::remove deletes a directory only when it is empty and throws
    // otherwise, so this relies on a plain TestProject having nothing in Assets.
    std::filesystem::remove(elsewhere.Assets());
    // The folder need not exist: the sample path is returned even though nothing is there.
    const std::string programFolder = "/nonexistent/zelvar/bin";
    // The machine running the tests may have the variable set, which would decide the first
    // checks.
    unsetenv("ZELVAR_PROJECT");

    std::filesystem::current_path(elsewhere.Root());
    EXPECT_EQ(ProjectChosen("", programFolder), programFolder + "/SampleProject")
        << "the sample beside the program";

    std::filesystem::current_path(workingDirectory.Root());
    EXPECT_EQ(ProjectChosen("", programFolder), workingDirectory.Root().string());
    // The program's folder has an Assets folder of its own (built-in shaders) but is no project.
    EXPECT_EQ(ProjectChosen("", workingDirectory.Root().string()),
              workingDirectory.Root().string() + "/SampleProject");

    // The slash is added on purpose; the result must equal the root without it.
    setenv("ZELVAR_PROJECT", (fromEnvironment.Root().string() + "/").c_str(), 1);
    EXPECT_EQ(ProjectChosen("", programFolder), fromEnvironment.Root().string()) << "no trailing separator";

    // The variable is still set and this folder has no Assets, yet an explicit request is taken as
    // given.
    EXPECT_EQ(ProjectChosen(elsewhere.Root().string(), programFolder), elsewhere.Root().string());
    // The free function answers for the application created last.
    EXPECT_EQ(GetProjectPath(), elsewhere.Root().string());
}

TEST(Application, StartsWithoutTheRendererAndReportsOnlyThat)
{
    TestProject project(true);
    TestProject programFolder;  // holds no renderer library
    // Declared before the application so that messages logged during its creation are recorded
    // too.
    LogRecorder log;
    ApplicationConfig config;
    config.applicationDirectory = programFolder.Root().string();
    EngineApplication* application = CreateEngineApplication(config, project.Root().string());
    ASSERT_EQ(application, EngineApplication::m_appInstance);
    // Without a device these three calls must still work, in the order the tests below also use:
    // shaders, assets, scene.
    application->CompileShaders();
    application->LoadAssets();
    application->LoadScene("Assets/Scenes/Main.zscene");

    EXPECT_EQ(application->GetGPUApplication(), nullptr);
    EXPECT_EQ(GetGPUApplication(), nullptr);
    // Exactly one error is allowed, the missing library. Shader and asset loading must therefore
    // not log further errors for want of a device.
    ASSERT_EQ(log.Errors().size(), 1u) << log.Dump();
    EXPECT_TRUE(log.HasError({"Renderer library not found", programFolder.Root().string()}));
    EXPECT_EQ(GetSceneManager()->GetCurrentScenePath(), "Assets/Scenes/Main.zscene");
    // The entity and shader counts are tied to the project's content, so adding an entity to the
    // scene or another shader means changing these numbers.
    EXPECT_EQ(GetSceneManager()->GetEntityList().size(), 7u);
    EXPECT_EQ(GetShaderRegistry()->GetAllShaderEntries().size(), 6u);
    EXPECT_FALSE(GetAssetManager()->GetAllMaterialEntries().empty());
}

TEST(Application, ShutDownLeavesTheServicesUsable)
{
    TestProject project;
    ApplicationConfig config;
    config.applicationDirectory = project.Root().string();
    EngineApplication* application = CreateEngineApplication(config, project.Root().string());
    // Fetched before the shutdown and used after it, as code that still holds the manager would
    // do.
    auto scenes = application->GetSceneManager();
    int loads = 0;
    const uint64_t id = scenes->RegisterSceneLoadedCallback([&](const auto&) { ++loads; });
    // An empty path still counts as a load: the callback runs once, and a current scene exists
    // afterwards.
    application->LoadScene("");
    EXPECT_EQ(loads, 1);

    application->ShutDownApplication();
    scenes->UnregisterSceneLoadedCallback(id);
    // Nothing in this test registered id 7, so these calls cover an unknown id as well as a late
    // one. They have no result to check; returning normally is the test.
    GetSelectionManager()->UnregisterSelectionChangedCallback(7);
    GetAssetManager()->UnregisterMaterialChangedCallback(7);
    EXPECT_NE(scenes->GetCurrentScene(), nullptr);
    // Shutting down neither clears nor replaces the global instance pointer.
    EXPECT_EQ(EngineApplication::m_appInstance, application);
}

TEST(Application, UnknownGraphicsApiFallsBackToVulkanWithAWarning)
{
    TestProject project;
    LogRecorder log;
    ApplicationConfig config;
    config.applicationDirectory = project.Root().string();
    config.graphicApi = DirectX12;
    // The API is read back from the application's own configuration, which shows the value in use,
    // not the one requested.
    EXPECT_EQ(CreateEngineApplication(config, project.Root().string())->GetConfig().graphicApi, Vulkan);
    EXPECT_FALSE(log.Warnings().empty());
}

// With the renderer built beside the tests, the sample project loads without any error and
// the scene view's preview material gets its values.
TEST(ApplicationWithRenderer, LoadsTheSampleProjectWithoutErrors)
{
    if (!Testing::RendererLibraryBuilt())
    {
        GTEST_SKIP() << "the renderer library is not built in " << Testing::OutputDirectory();
    }
    TestProject project(true);
    LogRecorder log;
    ApplicationConfig config;
    // The application directory is the build output, because the renderer library and the built-in
    // shaders are looked for there.
    config.applicationDirectory = Testing::OutputDirectory().string();
    EngineApplication* application = CreateEngineApplication(config, project.Root().string());
    // The device is dereferenced further down, so the test stops here without one, printing the
    // log to tell why.
    ASSERT_NE(application->GetGPUApplication(), nullptr) << log.Dump();
    application->CompileShaders();
    application->LoadAssets();
    application->LoadScene("Assets/Scenes/Main.zscene");
    // Checked before new shaders are created below, so it covers start-up and loading alone.
    EXPECT_TRUE(log.Errors().empty()) << log.Dump();

    for (const auto& entry : application->GetShaderRegistry()->GetAllShaderEntries())
    {
        EXPECT_NE(entry.program, nullptr) << entry.name << ": " << entry.error;
    }
    for (const auto& entry : application->GetAssetManager()->GetAllMaterialEntries())
    {
        EXPECT_NE(entry.object->program, nullptr) << entry.name;
    }
    const auto preview =
        CreatePreviewMaterial(*application->GetGPUApplication(), *application->GetShaderRegistry());
    ASSERT_NE(preview->program, nullptr) << "the preview shader ships beside the program";
    // Starting at zero ensures that 0.7 can only come from the material.
    float specular = 0.0f;
    EXPECT_TRUE(preview->GetFloat("specular", specular));
    EXPECT_FLOAT_EQ(specular, 0.7f);

    // Every starting source a new shader gets compiles as it is.
    struct NewShader
    {
        const char* name;
        // In the table below 0 is a raster program, 1 ray tracing and 2 compute.
        int32_t type;
        // The meaning depends on the type: the vertex, ray generation or compute entry.
        const char* main;
        // The pixel entry of a raster program or the miss entry of a ray tracing one. A null name,
        // here or in the other entry fields, leaves that stage out, as "hitOnly" does with all but
        // its closest hit.
        const char* second;
        const char* geometry;
        const char* closestHit;
    };
    auto shaders = application->GetShaderRegistry();
    for (const NewShader& shader : {NewShader{"raster", 0, "vertexMain", "pixelMain", nullptr, nullptr},
                                    NewShader{"geometry", 0, "vs_main", "ps_main", "gs_main", nullptr},
                                    NewShader{"tracer", 1, "rayGen", "miss", nullptr, "chs"},
                                    NewShader{"hitOnly", 1, nullptr, nullptr, nullptr, "chs"},
                                    NewShader{"kernel", 2, "cs_main", nullptr, nullptr, nullptr}})
    {
        ZelvarEngine::ShaderCompileProperties properties;
        properties.programType = shader.type;
        properties.shaderModel = "6_6";
        properties.mainEntry = shader.main;
        properties.secondEntry = shader.second;
        properties.geometryEntry = shader.geometry;
        properties.closestHitEntry = shader.closestHit;
        ASSERT_TRUE(shaders->CreateShader(properties, shader.name));
        // The shader just created is expected at the end of the list. Its program must already be
        // there, as no separate compile call is made.
        const auto entry = shaders->GetAllShaderEntries().back();
        EXPECT_NE(entry.program, nullptr) << shader.name << ": " << entry.error;
        // A missing program gives -1, which equals none of the types 0 to 2, so the check fails
        // without dereferencing null.
        EXPECT_EQ(entry.program != nullptr ? static_cast<int32_t>(entry.program->GetProgramType()) : -1,
                  shader.type);
    }
    application->ShutDownApplication();
}
// A downloaded project holding hostile assets opens in bounded time: each broken asset gets an
// error naming it, everything else loads, and a user's file that looks like a save leftover stays.
TEST(ApplicationWithRenderer, AProjectWithHostileAssetsOpensWithAClearMessageForEach)
{
    if (!Testing::RendererLibraryBuilt())
    {
        GTEST_SKIP() << "the renderer library is not built in " << Testing::OutputDirectory();
    }
    TestProject project(true);
    // Half a million nested statements are about 5.5 MB of source, far past the limit of 1000
    // levels named in the expected error.
    std::string nestedIfs = "float4 ps_main(float4 p : SV_Position) : SV_Target0 { float x = p.x;\n";
    for (int i = 0; i < 500000; ++i)
    {
        nestedIfs += "if (x > 0)\n";
    }
    nestedIfs += "x = 1; return float4(x, 0, 0, 1); }\n";
    project.Write("Assets/Shaders/hostile.hlsl", nestedIfs);
    project.Write("Assets/Shaders/hostile.hlsl.json", R"({"uuid": "9d2f7a10-8c1b-4e5a-b3d4-1f2e3a4b5c6d",
        "data": {"type": "Rasterization", "model": "6_6", "psMain": "ps_main"}})");
    // Three million nodes are opened and none closed: 5 bytes each, 15 MB in all.
    std::string deepFbx;
    for (int i = 0; i < 3000000; ++i)
    {
        deepFbx += "A: {\n";
    }
    project.Write("Assets/Models/Deep.fbx", deepFbx);
    // The triangle itself is valid; only the material library it names is unusable, which is why a
    // warning and not an error is expected.
    project.Write("Assets/Models/Pipe.obj", "mtllib pipe.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    // Opening a named pipe for reading normally blocks until a writer appears, and none ever does
    // here. The loader has to look at the kind of file before opening it, or the test would hang.
    ASSERT_EQ(::mkfifo((project.Assets() / "Models/pipe.mtl").c_str(), 0600), 0);
    project.Write("Assets/.notes.20240101.tmp", "my notes");
    LogRecorder log;
    ApplicationConfig config;
    config.applicationDirectory = Testing::OutputDirectory().string();
    // The clock starts once the files are written, so only opening the project is timed.
    const auto start = std::chrono::steady_clock::now();
    EngineApplication* application = CreateEngineApplication(config, project.Root().string());
    ASSERT_NE(application->GetGPUApplication(), nullptr) << log.Dump();
    application->CompileShaders();
    application->LoadAssets();
    application->LoadScene("Assets/Scenes/Main.zscene");
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_TRUE(log.HasError({"hostile.hlsl", "nest deeper than 1000 levels"})) << log.Dump();
    EXPECT_TRUE(log.HasError({"Deep.fbx", "nests deeper than 1000 levels"})) << log.Dump();
    EXPECT_TRUE(log.HasWarning({"Pipe.obj", "pipe.mtl", "not a regular file"})) << log.Dump();
    // Two errors, for the shader and the model; any more would mean a broken asset had disturbed
    // something else.
    EXPECT_EQ(log.Errors().size(), 2u) << log.Dump();
    for (const auto& entry : application->GetShaderRegistry()->GetAllShaderEntries())
    {
        // Comparing the two conditions checks both directions: the hostile shader has no program,
        // and every other shader has one.
        EXPECT_EQ(entry.program == nullptr, entry.name == "hostile.hlsl")
            << entry.name << ": " << entry.error;
    }
    EXPECT_EQ(TestProject::Read(project.Assets() / ".notes.20240101.tmp"), "my notes");
    EXPECT_LT(elapsed, std::chrono::seconds(60));
    application->ShutDownApplication();
}

// The scene view's way of drawing: the sample scene, seen by the editor camera and drawn with the
// preview material, shows its ground and spheres.
TEST(ApplicationWithRenderer, TheSampleSceneDrawsWithTheEditorCameraAndPreviewMaterial)
{
    if (!Testing::RendererLibraryBuilt())
    {
        GTEST_SKIP() << "the renderer library is not built in " << Testing::OutputDirectory();
    }
    TestProject project(true);
    ApplicationConfig config;
    config.applicationDirectory = Testing::OutputDirectory().string();
    EngineApplication* application = CreateEngineApplication(config, project.Root().string());
    application->CompileShaders();
    application->LoadAssets();
    application->LoadScene("Assets/Scenes/Main.zscene");
    auto* device = application->GetGPUApplication();
    ASSERT_NE(device, nullptr);

    // Recording starts after loading, so the final check covers only creating the context and
    // drawing.
    LogRecorder log;
    ZelvarEngine::Platform::WindowProperties properties;
    // 96 x 54 is small but keeps the 16:9 shape, and the camera below is given the same ratio so
    // the picture is not stretched.
    properties.width = 96;
    properties.height = 54;
    const auto context = device->CreateEditorGraphicContext(
        std::make_shared<ZelvarEngine::Platform::GraphicWindow>(properties));
    ASSERT_NE(context, nullptr);
    const auto scene = application->GetSceneManager()->GetCurrentScene();
    // The scene belongs to the scene manager, so its own camera and material are saved here and
    // put back once PrepareScene has run. Rendering comes after that, so PrepareScene must have
    // taken over what the frame needs; the editor's values are no longer in the scene by then.
    const auto sceneCamera = scene->camera;
    const auto sceneMaterial = scene->globalRayTracingMaterial;
    scene->camera = CreateEditorCamera(96.0f / 54.0f);
    scene->globalRayTracingMaterial = CreatePreviewMaterial(*device, *application->GetShaderRegistry());
    EXPECT_TRUE(context->PrepareScene(scene));
    scene->camera = sceneCamera;
    scene->globalRayTracingMaterial = sceneMaterial;
    context->Render();

    ZelvarEngine::Rendering::FramePixels frame;
    ASSERT_TRUE(context->ReadLastFrame(frame));
    context->WaitIdle();
    // Four bytes per pixel with no row padding, 20736 in all, which the loop below relies on when
    // it steps by 4.
    ASSERT_EQ(frame.rgba.size(), 96u * 54u * 4u);
    // Lit curved surfaces give many shades; an empty or unlit frame gives one or two.
    std::set<uint32_t> shades;
    for (size_t i = 0; i < frame.rgba.size(); i += 4)
    {
        // Packs red, green and blue into one number and leaves alpha out, so (255, 128, 0) becomes
        // 0xFF8000 and equal colours count once.
        shades.insert(frame.rgba[i] << 16 | frame.rgba[i + 1] << 8 | frame.rgba[i + 2]);
    }
    EXPECT_GT(shades.size(), 20u);
    EXPECT_TRUE(log.Errors().empty()) << log.Dump();
}
}  // namespace
}  // namespace ZelvarEditor::Core
