#include "RendererTestSupport.h"

#include <ZelvarEngine/Platform/Application.h>

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace RendererTests
{
namespace
{
namespace fs = std::filesystem;

fs::path Tool()
{
    return Engine::Platform::Application::GetExecutablePath() / "zelvar-render";
}
fs::path SampleProject()
{
    return Engine::Platform::Application::GetExecutablePath() / "SampleProject";
}

std::vector<std::string> Arguments(const std::string& project, const std::string& scene,
                                   const std::string& size, const std::string& frames, const std::string& out,
                                   const std::string& mode = "editor")
{
    return {"--project", project, "--scene",  scene,  "--mode", mode,
            "--size",    size,    "--frames", frames, "--out",  out};
}

struct RefusedCase
{
    std::string name;
    std::vector<std::string> arguments;
    int exitCode;
    std::string message;
};

class RenderToolRefusalTest : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(RenderToolRefusalTest, ExplainsWhatIsWrongAndFails)
{
    const ZelvarTestSupport::ProcessResult run = RunProgram(Tool(), GetParam().arguments);

    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.out;
    EXPECT_NE(run.out.find(GetParam().message), std::string::npos) << run.out;
}

const std::string kScene = "Assets/Scenes/Main.zscene";
const std::string kOut = "/tmp/zelvar-render-refused.png";

INSTANTIATE_TEST_SUITE_P(
    Arguments, RenderToolRefusalTest,
    ::testing::Values(
        RefusedCase{"NoArguments", {}, 2, "missing option --frames"},
        RefusedCase{"UnknownOption", {"--colour", "red"}, 2, "unknown option \"--colour\""},
        RefusedCase{"OptionWithoutValue", {"--project"}, 2, "option \"--project\" needs a value"},
        RefusedCase{"SizeWithoutHeight", Arguments("p", kScene, "640", "1", kOut), 2, "--size must be"},
        RefusedCase{"ZeroWidth", Arguments("p", kScene, "0x10", "1", kOut), 2, "--size must be"},
        RefusedCase{"TooWide", Arguments("p", kScene, "70000x10", "1", kOut), 2, "--size must be"},
        RefusedCase{"NoFrames", Arguments("p", kScene, "8x8", "0", kOut), 2, "--frames must be"},
        RefusedCase{"UnknownMode", Arguments("p", kScene, "8x8", "1", kOut, "wireframe"), 2,
                    "unsupported --mode \"wireframe\" (supported: editor, raytracing"},
        RefusedCase{"MissingProject", Arguments("/nonexistent/project", kScene, "8x8", "1", kOut), 1,
                    "project folder /nonexistent/project does not exist"},
        RefusedCase{"FolderWithoutAssets", Arguments("/tmp", kScene, "8x8", "1", kOut), 1,
                    "it has no Assets folder"},
        RefusedCase{"LongerThanTheDeviceHolds",
                    Arguments(SampleProject().string(), kScene, "65535x1", "1", kOut), 1,
                    "--size 65535x1 is larger than the device's largest image side of 16384 pixels"},
        RefusedCase{"TallerThanTheDeviceHolds",
                    Arguments(SampleProject().string(), kScene, "8x16385", "1", kOut), 1,
                    "--size 8x16385 is larger than the device's largest image side"},
        RefusedCase{"MissingScene",
                    Arguments(SampleProject().string(), "Assets/Scenes/Nope.zscene", "8x8", "1", kOut), 1,
                    "Nope.zscene does not exist"}),
    [](const ::testing::TestParamInfo<RefusedCase>& param) { return param.param.name; });

TEST(RenderToolTest, ReportsAMachineWithoutAUsableDevice)
{
    const ZelvarTestSupport::ProcessResult run =
        RunProgram(Tool(), Arguments(SampleProject().string(), kScene, "8x8", "1", kOut),
                   {"VK_ICD_FILENAMES=/nonexistent/icd.json"});

    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find("no usable Vulkan device"), std::string::npos) << run.out;
}

TEST(RenderToolTest, AScenePreparedForNoContextFailsWithTheReason)
{
    // The sample project, its scene without a global ray-tracing material.
    const fs::path project =
        fs::temp_directory_path() / ("zelvar-render-project-" + std::to_string(getpid()));
    fs::remove_all(project);
    fs::copy(SampleProject(), project, fs::copy_options::recursive);
    const fs::path scene = project / kScene;
    std::string text = (std::ostringstream() << std::ifstream(scene).rdbuf()).str();
    const size_t global = text.find("\"globalRayTracingMaterial\"");
    ASSERT_NE(global, std::string::npos);
    text.erase(global, text.find('\n', global) + 1 - global);
    std::ofstream(scene) << text;

    const ZelvarTestSupport::ProcessResult run =
        RunProgram(Tool(), Arguments(project.string(), kScene, "8x8", "1", kOut, "raytracing"),
                   {"ZELVAR_VULKAN_VALIDATION=1"});

    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find("has no global ray-tracing material"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("could not prepare scene " + kScene), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(kOut));
    fs::remove_all(project);
}

TEST(RenderToolTest, RendersTheSampleSceneAsTheSceneViewShowsIt)
{
    const fs::path out = fs::temp_directory_path() / ("zelvar-render-" + std::to_string(getpid()) + ".png");

    const ZelvarTestSupport::ProcessResult run =
        RunProgram(Tool(), Arguments(SampleProject().string(), kScene, "96x54", "3", out.string()),
                   {"ZELVAR_VULKAN_VALIDATION=1"});

    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out.find("Validation Error"), std::string::npos) << run.out;
    std::vector<std::string> frameLines;
    std::string lastLine;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.starts_with("frame "))
        {
            frameLines.push_back(line);
        }
        if (line.starts_with("frame ") || line.starts_with("median_frame_ms="))
        {
            lastLine = line;
        }
    }
    EXPECT_EQ(frameLines.size(), 3u) << run.out;
    EXPECT_TRUE(lastLine.starts_with("median_frame_ms=")) << run.out;

    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(out.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << "no PNG at " << out;
    EXPECT_EQ(width, 96);
    EXPECT_EQ(height, 54);
    // The editor camera looks over the ground: clear colour above, ground below.
    EXPECT_TRUE(IsClearColor({pixels[0], pixels[1], pixels[2], pixels[3]}));
    const size_t bottomLeft = static_cast<size_t>(53 * 96) * 4;
    EXPECT_FALSE(IsClearColor({pixels[bottomLeft], pixels[bottomLeft + 1], pixels[bottomLeft + 2], 255}));
    stbi_image_free(pixels);
    fs::remove(out);
}
}  // namespace
}  // namespace RendererTests
