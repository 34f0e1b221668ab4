/*
 * Runs the zelvar-render program as a child process and judges it from outside: by exit code, by
 * printed text and by the PNG it leaves. Table-driven cases cover command lines and inputs that it
 * must turn down, two single tests cover a missing Vulkan device and a scene that cannot be
 * prepared, and the rest look at rendered pixels. Those pixel tests share one helper that runs the
 * tool, checks its output, decodes the PNG and deletes it, so each test only samples the returned
 * image. Sampled positions and colours are tied to the sample project and to the 96x54 size.
 */
#include "RendererTestSupport.h"
#include "ValidationSettings.h"

#include <ZelvarEngine/Platform/Application.h>

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// Builds a complete command line, so a case can spoil one value and leave the others well formed.
// The mode comes last here, unlike in the resulting list, because it is the only one with a
// default.
std::vector<std::string> Arguments(const std::string& project, const std::string& scene,
                                   const std::string& size, const std::string& frames, const std::string& out,
                                   const std::string& mode = "editor")
{
    return {"--project", project, "--scene",  scene,  "--mode", mode,
            "--size",    size,    "--frames", frames, "--out",  out};
}

// One command line the tool must turn down. The message is a fragment searched for in the output,
// so it need not be the whole line. The name becomes part of the test's name, so it must be unique
// and made of letters and digits.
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

// Exit code 2 goes with faults visible in the arguments alone, 1 with well-formed requests that
// fail against the file system or the device. "0x10" is width 0 and height 10, not a hexadecimal
// number. 70000 is above 65535, the largest 16-bit value, and is refused as an argument, while
// 65535x1 passes that check and is stopped by the device limit of 16384. 16385 is one past that
// limit and tests the height. The device cases therefore depend on a device with exactly this
// limit.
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
                    "unsupported --mode \"wireframe\" (supported: editor, hybrid, raytracing)"},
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
    // The variable points the Vulkan loader at a driver manifest that does not exist, so it finds
    // no driver. Project, scene and size are otherwise usable, which leaves the device as the
    // reason for the failure.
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
    // Clears what an earlier process with the same id may have left. The copy below has no
    // overwrite option and would throw on files that already exist.
    fs::remove_all(project);
    fs::copy(SampleProject(), project, fs::copy_options::recursive);
    const fs::path scene = project / kScene;
    std::string text = (std::ostringstream() << std::ifstream(scene).rdbuf()).str();
    const size_t global = text.find("\"globalRayTracingMaterial\"");
    ASSERT_NE(global, std::string::npos);
    // Cuts from the key's opening quote through the line break. With the key at 100 and the break
    // at 120, 120 + 1 - 100 = 21 characters go. This relies on the key and its whole value
    // standing on one line of the scene file.
    text.erase(global, text.find('\n', global) + 1 - global);
    // The temporary stream closes at the end of this statement, so the edited scene is on disk
    // before the tool starts.
    std::ofstream(scene) << text;

    const ZelvarTestSupport::ProcessResult run =
        RunProgram(Tool(), Arguments(project.string(), kScene, "8x8", "1", kOut, "raytracing"),
                   ZelvarTestSupport::ValidationEnvironment());

    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find("has no global ray-tracing material"), std::string::npos) << run.out;
    // The output must name both the cause and the scene it stopped, and the next check makes sure
    // no image was written for the failed run.
    EXPECT_NE(run.out.find("could not prepare scene " + kScene), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(kOut));
    fs::remove_all(project);
}

// A PNG the tool wrote, as 8-bit RGBA rows.
struct Image
{
    int width = 0;
    int height = 0;
    std::vector<stbi_uc> pixels;

    // Rows are stored top to bottom without padding, four bytes a pixel. In a 96-pixel-wide image
    // (48, 30) starts at byte (30 * 96 + 48) * 4 = 11712. Nothing checks the range, so callers
    // first assert that pixels is not empty.
    Rgba At(int x, int y) const
    {
        const stbi_uc* pixel = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }
};

// Renders three 96x54 frames of the sample scene in `mode` with validation on, checks the frame
// lines and the median after them, and returns the PNG.
Image RenderSample(const std::string& mode)
{
    // The process id keeps test processes that run at the same time from overwriting each other's
    // image.
    const fs::path out = fs::temp_directory_path() / ("zelvar-render-" + std::to_string(getpid()) + ".png");
    const ZelvarTestSupport::ProcessResult run =
        RunProgram(Tool(), Arguments(SampleProject().string(), kScene, "96x54", "3", out.string(), mode),
                   ZelvarTestSupport::ValidationEnvironment());

    // The checks in this helper are EXPECT ones because gtest's ASSERT macros cannot be used in a
    // function that returns a value. After a failure it carries on and may return an image without
    // pixels.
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
        // Only these two kinds of line update lastLine, so other output after the median does no
        // harm. A frame line printed after the median would replace it and fail the check below.
        if (line.starts_with("frame ") || line.starts_with("median_frame_ms="))
        {
            lastLine = line;
        }
    }
    EXPECT_EQ(frameLines.size(), 3u) << run.out;
    EXPECT_TRUE(lastLine.starts_with("median_frame_ms=")) << run.out;

    Image image;
    int channels = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file holds; channels receives the
    // file's own count and is not used further.
    stbi_uc* pixels = stbi_load(out.c_str(), &image.width, &image.height, &channels, 4);
    EXPECT_NE(pixels, nullptr) << "no PNG at " << out;
    if (pixels != nullptr)
    {
        image.pixels.assign(pixels, pixels + static_cast<size_t>(image.width) * image.height * 4);
        stbi_image_free(pixels);
    }
    fs::remove(out);
    EXPECT_EQ(std::tuple(image.width, image.height), std::tuple(96, 54));
    return image;
}

TEST(RenderToolTest, RendersTheSampleSceneAsTheSceneViewShowsIt)
{
    const Image image = RenderSample("editor");
    ASSERT_FALSE(image.pixels.empty());

    // The editor camera looks over the ground: clear colour above, ground below.
    EXPECT_TRUE(IsClearColor(image.At(0, 0)));
    // Row 0 is the top, so 53 is the last of the 54 rows.
    EXPECT_FALSE(IsClearColor(image.At(0, 53)));
}

TEST(RenderToolTest, TracesTheSampleSceneFromItsOwnCamera)
{
    const Image image = RenderSample("raytracing");
    ASSERT_FALSE(image.pixels.empty());

    // Above the horizon rays miss: the scene's colour (0.1, 0.1, 0.15).
    EXPECT_EQ(image.At(0, 0), (Rgba{26, 26, 38, 255}));
    // The spheres in front of the camera show their own materials' colours, lit well above the
    // ambient fifth: blue in the middle, red to the left, gold to the right.
    const Rgba blue = image.At(48, 30);
    // Each sphere is sampled at one fixed pixel, so moving the spheres or the camera in the sample
    // scene means choosing new positions here.
    const Rgba red = image.At(28, 26);
    const Rgba gold = image.At(67, 26);
    EXPECT_GT(blue.b, 100) << blue;
    // The ratio tests the hue apart from the brightness: a grey or white pixel has equal channels
    // and fails, however bright it is.
    EXPECT_GT(blue.b, 2 * std::max(blue.r, blue.g)) << blue;
    EXPECT_GT(red.r, 100) << red;
    EXPECT_GT(red.r, 2 * std::max(red.g, red.b)) << red;
    EXPECT_GT(gold.r, 150) << gold;
    // Gold is strong in red and green alike, so only blue is required to be low.
    EXPECT_GT(gold.g, 2 * gold.b) << gold;
    // The ground's checker texture: light and dark squares along the bottom row.
    int light = 0;
    int dark = 0;
    for (int x = 0; x < image.width; ++x)
    {
        // Brightness is the sum of three channels, 0 to 765. Above 450 averages over 150 a channel
        // and below 300 averages under 100; values between, as on blended square edges, count for
        // neither side.
        const int brightness = image.At(x, 50).Brightness();
        light += brightness > 450 ? 1 : 0;
        dark += brightness < 300 ? 1 : 0;
    }
    EXPECT_GT(light, 10);
    EXPECT_GT(dark, 10);
}

TEST(RenderToolTest, RendersTheSampleSceneThroughTheHybridContextFromItsCamera)
{
    const Image image = RenderSample("hybrid");
    ASSERT_FALSE(image.pixels.empty());

    // The scene's own colour (0.1, 0.1, 0.15) above the horizon.
    const Rgba corner = image.At(0, 0);
    // 0.1 * 255 = 25.5 and 0.15 * 255 = 38.25, hence 26, 26 and 38. One step either way is
    // accepted here, while the ray-traced test asks for the exact values.
    EXPECT_TRUE(std::abs(corner.r - 26) <= 1 && std::abs(corner.g - 26) <= 1 && std::abs(corner.b - 38) <= 1)
        << corner;
    // The white arc of the spline spans the sky over the spheres.
    int arcPixels = 0;
    for (int y = 0; y < image.height / 2; ++y)
    {
        for (int x = 0; x < image.width; ++x)
        {
            const Rgba pixel = image.At(x, y);
            // Taking the smallest channel means all three must exceed 200, so the dark sky and
            // strongly coloured pixels are not counted as part of the arc.
            arcPixels += std::min({pixel.r, pixel.g, pixel.b}) > 200 ? 1 : 0;
        }
    }
    EXPECT_GE(arcPixels, 20);
}
}  // namespace
}  // namespace RendererTests
