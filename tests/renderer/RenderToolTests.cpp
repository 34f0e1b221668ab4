#include "RendererTestSupport.h"

#include <ZelvarEngine/Platform/Application.h>

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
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
                                   const std::string& size, const std::string& frames, const std::string& out)
{
    return {"--project", project, "--scene",  scene,  "--mode", "editor",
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
        RefusedCase{"OtherMode",
                    {"--project", "p", "--scene", kScene, "--mode", "wireframe", "--size", "8x8", "--frames",
                     "1", "--out", kOut},
                    2,
                    "unsupported --mode \"wireframe\""},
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

// The sample scene rendered in `mode` at 96x54 over three frames, with the checks every mode
// shares (no validation error, one line per frame, the median last); the PNG's pixels.
struct SampleRender
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Rgba At(int x, int y) const
    {
        const size_t offset = (static_cast<size_t>(y) * width + x) * 4;
        return {rgba[offset], rgba[offset + 1], rgba[offset + 2], rgba[offset + 3]};
    }
};

SampleRender RenderSampleScene(const std::string& mode)
{
    const fs::path out = fs::temp_directory_path() / ("zelvar-render-" + std::to_string(getpid()) + ".png");
    std::vector<std::string> arguments =
        Arguments(SampleProject().string(), kScene, "96x54", "3", out.string());
    arguments[5] = mode;

    const ZelvarTestSupport::ProcessResult run =
        RunProgram(Tool(), arguments, {"ZELVAR_VULKAN_VALIDATION=1"});

    SampleRender render;
    EXPECT_EQ(run.exitCode, 0) << run.out;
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

    int channels = 0;
    stbi_uc* pixels = stbi_load(out.c_str(), &render.width, &render.height, &channels, 4);
    EXPECT_NE(pixels, nullptr) << "no PNG at " << out;
    if (pixels != nullptr)
    {
        render.rgba.assign(pixels, pixels + static_cast<size_t>(render.width) * render.height * 4);
        stbi_image_free(pixels);
    }
    fs::remove(out);
    return render;
}

TEST(RenderToolTest, RendersTheSampleSceneAsTheSceneViewShowsIt)
{
    const SampleRender render = RenderSampleScene("editor");

    ASSERT_EQ(std::tuple(render.width, render.height), std::tuple(96, 54));
    // The editor camera looks over the ground: clear colour above, ground below.
    EXPECT_TRUE(IsClearColor(render.At(0, 0)));
    EXPECT_FALSE(IsClearColor(render.At(0, 53)));
}

TEST(RenderToolTest, RendersTheSampleSceneThroughTheHybridContextFromItsCamera)
{
    const SampleRender render = RenderSampleScene("hybrid");

    ASSERT_EQ(std::tuple(render.width, render.height), std::tuple(96, 54));
    // The scene's own colour (0.1, 0.1, 0.15) above the horizon.
    const Rgba corner = render.At(0, 0);
    EXPECT_TRUE(std::abs(corner.r - 26) <= 1 && std::abs(corner.g - 26) <= 1 && std::abs(corner.b - 38) <= 1)
        << corner;
    // The white arc of the spline spans the sky over the spheres.
    int arcPixels = 0;
    for (int y = 0; y < render.height / 2; ++y)
    {
        for (int x = 0; x < render.width; ++x)
        {
            const Rgba pixel = render.At(x, y);
            arcPixels += std::min({pixel.r, pixel.g, pixel.b}) > 200 ? 1 : 0;
        }
    }
    EXPECT_GE(arcPixels, 20);
}
}  // namespace
}  // namespace RendererTests
