/*
 * Checks how a device is chosen and described, what features it must offer, and how the renderer
 * library behaves at its outer edge. Some tests read the live device through Manager(), while the
 * ranking test passes plain lists of device types and needs no device. The feature test switches
 * flags off in a queried copy to imitate a weaker device. Start-up failures run in a separate
 * process on a damaged copy of the assets.
 */
#include "Core/Device/DeviceFeatures.h"
#include "Core/Device/PhysicalDeviceSelection.h"
#include "RendererTestSupport.h"

#include <ZelvarEngine/Platform/Application.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace RendererTests
{
namespace
{
using DeviceManagerTest = RendererTest;
namespace fs = std::filesystem;

TEST_F(DeviceManagerTest, MaterialFactoriesAreNewEachTimeServicesAreShared)
{
    // Both factories exist while they are compared, so equal addresses would mean one shared
    // object.
    EXPECT_NE(Manager().CreateMaterialFactory(), Manager().CreateMaterialFactory());
    EXPECT_EQ(Manager().GetAssetManager(), Manager().GetAssetManager());
    EXPECT_EQ(Manager().GetShaderRegistery(), Manager().GetShaderRegistery());
}

TEST_F(DeviceManagerTest, GraphicsFamilyRecordsGraphicsAndCompute)
{
    uint32_t count = 0;
    // The first call, with a null array, only fetches the count; the second fills a vector of that
    // size.
    vkGetPhysicalDeviceQueueFamilyProperties(Manager().GetPhysicalDevice(), &count, nullptr);
    std::vector<VkQueueFamilyProperties> families(count);
    vkGetPhysicalDeviceQueueFamilyProperties(Manager().GetPhysicalDevice(), &count, families.data());

    // Guards the indexing on the next line.
    ASSERT_LT(Manager().GetGraphicsQueueFamily(), count);
    const VkQueueFlags flags = families[Manager().GetGraphicsQueueFamily()].queueFlags;
    EXPECT_TRUE((flags & VK_QUEUE_GRAPHICS_BIT) && (flags & VK_QUEUE_COMPUTE_BIT));
    // A size of zero would mean that the ray tracing properties were never filled in.
    EXPECT_GT(Manager().GetRayTracingPipelineProperties().shaderGroupHandleSize, 0u);

    // The description names the device as the driver reports it, the driver and the version.
    VkPhysicalDeviceProperties properties{};
    vkGetPhysicalDeviceProperties(Manager().GetPhysicalDevice(), &properties);
    const std::string description = Manager().GetDeviceDescription();
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(description.rfind(properties.deviceName, 0), 0u) << description;
    EXPECT_NE(description.find(", driver "), std::string::npos) << description;
    // The dot closes the major version: for 1 the text is ", Vulkan 1.", which a version 10 would
    // not match.
    EXPECT_NE(
        description.find(", Vulkan " + std::to_string(VK_API_VERSION_MAJOR(properties.apiVersion)) + "."),
        std::string::npos)
        << description;
}

// The editor refuses textures beyond the largest image side: an image that long must still be
// one the device makes (a side beyond its limit is a validation error, which fails the test).
TEST_F(DeviceManagerTest, AnImageAsLongAsTheLargestImageSideCanBeMade)
{
    const uint32_t side = Manager().GetMaxImageSize();
    ASSERT_GT(side, 1u);

    // One pixel high keeps the image small: a side of 16384 takes 64 KiB at four bytes per pixel,
    // where a square would take 1 GiB.
    const Vulkan::VulkanImage image =
        Manager().GetBufferFactory()->CreateSampledImage(VK_FORMAT_R8G8B8A8_UNORM, {side, 1});

    EXPECT_TRUE(image);
    EXPECT_EQ(image.GetExtent().width, side);
}

TEST(DeviceRankingTest, DiscreteGpuFirstThenIntegratedVirtualCpuFirstEnumeratedWithinAType)
{
    struct Case
    {
        std::vector<VkPhysicalDeviceType> candidates;
        // An index into `candidates`, not a type; none when there is no candidate.
        std::optional<size_t> chosen;
    };
    // The rows fix the order discrete, integrated, virtual, CPU, other. A better type wins from
    // any place in the list: virtual, integrated, CPU gives index 1. Between equals the first
    // wins, so two discrete devices give 0.
    const std::vector<Case> cases{
        {{}, std::nullopt},
        {{VK_PHYSICAL_DEVICE_TYPE_CPU}, 0},
        {{VK_PHYSICAL_DEVICE_TYPE_CPU, VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU}, 1},
        {{VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU, VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU}, 0},
        {{VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU, VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU,
          VK_PHYSICAL_DEVICE_TYPE_CPU},
         1},
        {{VK_PHYSICAL_DEVICE_TYPE_CPU, VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU}, 1},
        {{VK_PHYSICAL_DEVICE_TYPE_OTHER, VK_PHYSICAL_DEVICE_TYPE_CPU}, 1},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        EXPECT_EQ(Vulkan::PickPreferredDeviceType(cases[i].candidates), cases[i].chosen) << "case " << i;
    }
}

struct MissingFeatureCase
{
    std::string name;
    std::vector<std::string> lacking;  // features the device is made to lack, in the table's order
    // googletest finds this through argument-dependent lookup; without it a failing case would be
    // printed as raw bytes.
    friend void PrintTo(const MissingFeatureCase& testCase, std::ostream* os) { *os << testCase.name; }
};

class DeviceFeatureCheck : public RendererTest, public ::testing::WithParamInterface<MissingFeatureCase>
{
};

// Selection skips a device for exactly the features it lacks, named as Vulkan names them; this
// machine's device offers them all.
TEST_P(DeviceFeatureCheck, NamesEveryRequiredFeatureTheDeviceLacks)
{
    Vulkan::DeviceFeatureChain offered;
    Vulkan::QueryDeviceFeatures(Manager().GetPhysicalDevice(), offered);
    // The baseline has nothing missing, so whatever is reported at the end was switched off by the
    // loop.
    ASSERT_TRUE(Vulkan::MissingDeviceFeatures(offered).empty());
    for (const std::string& name : GetParam().lacking)
    {
        const auto required = Vulkan::RequiredDeviceFeatures();
        const auto feature = std::ranges::find(required, name, &Vulkan::RequiredDeviceFeature::name);
        ASSERT_NE(feature, required.end()) << name << " is not a required feature";
        // `field` gives access to the flag inside the chain. Only this queried copy changes; the
        // device itself keeps the feature.
        feature->field(offered) = VK_FALSE;
    }

    // Whole lists are compared, so an extra name fails, and so do the right names in another
    // order.
    EXPECT_EQ(Vulkan::MissingDeviceFeatures(offered), GetParam().lacking);
}

INSTANTIATE_TEST_SUITE_P(
    DeviceSelection, DeviceFeatureCheck,
    ::testing::Values(MissingFeatureCase{"NothingMissing", {}},
                      MissingFeatureCase{"PartiallyBoundDescriptors", {"descriptorBindingPartiallyBound"}},
                      MissingFeatureCase{"NonUniformIndexing",
                                         {"shaderSampledImageArrayNonUniformIndexing",
                                          "shaderStorageBufferArrayNonUniformIndexing"}},
                      MissingFeatureCase{"Maintenance4", {"maintenance4"}},
                      MissingFeatureCase{"GeometryShaderAndRayQuery", {"geometryShader", "rayQuery"}}),
    [](const ::testing::TestParamInfo<MissingFeatureCase>& param) { return param.param.name; });

TEST(RendererLibraryTest, ExportsItsCEntryPoints)
{
    const fs::path library =
        Engine::Platform::Application::GetExecutablePath() / "libZelvarEngine.Rendering.Vulkan.so";
    // RTLD_NOW resolves the library's functions while loading, so a missing one fails here and not
    // at its first call.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    // Must stop the test: with glibc a null handle makes dlsym search the whole process instead of
    // this library.
    ASSERT_NE(handle, nullptr) << dlerror();
    // The lookup uses the plain name, so a function exported with C++ name mangling would not be
    // found.
    EXPECT_NE(dlsym(handle, "CreateVulkanApplication"), nullptr);
    EXPECT_NE(dlsym(handle, "ZelvarVulkanValidationErrorCount"), nullptr);
    dlclose(handle);
}

struct InitFailureCase
{
    std::string name;
    std::optional<std::string> metadata;  // the G-buffer program's metadata; none: the file is missing
    // Text expected right after the fixed failure prefix; when empty, only the prefix is checked
    // and the wording of the reason stays open.
    std::string expectedMessage;
};

class InitFailureTest : public ::testing::TestWithParam<InitFailureCase>
{
protected:
    void SetUp() override
    {
        // Case name and process id keep test processes running at the same time out of each
        // other's folders.
        folder =
            fs::temp_directory_path() / ("zelvar-init-" + GetParam().name + "-" + std::to_string(getpid()));
        // Process ids are reused, so an earlier run that ended early may have left a folder of
        // this name.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

// The probe runs from a folder where a built-in shader's metadata is missing or broken: the renderer reports
// the failure as an empty manager with the reason on stderr instead of letting the exception escape.
TEST_P(InitFailureTest, CreateVulkanApplicationReturnsNullWithTheReason)
{
    const fs::path binaries = Engine::Platform::Application::GetExecutablePath();
    // Probe and assets are copied so that the damage below touches only the copy, not the files
    // other tests use.
    fs::copy_file(binaries / "ZelvarRendererInitProbe", folder / "probe");
    fs::copy(binaries / "Assets", folder / "Assets", fs::copy_options::recursive);
    const fs::path metadata = folder / "Assets/Shaders/g_buffer_raster.hlsl.json";
    // Removed in both cases; the malformed case then writes its own content in its place.
    fs::remove(metadata);
    if (GetParam().metadata)
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the probe reads it.
        std::ofstream(metadata) << *GetParam().metadata;
    }

    const ZelvarTestSupport::ProcessResult run = RunProgram(folder / "probe", {});

    // An exact code is required, so a probe that ends in some other way, such as an abort after an
    // uncaught exception, does not pass.
    EXPECT_EQ(run.exitCode, 3) << run.out;
    EXPECT_NE(run.out.find("Vulkan renderer initialisation failed: " + GetParam().expectedMessage),
              std::string::npos)
        << run.out;
}

INSTANTIATE_TEST_SUITE_P(BuiltInShaders, InitFailureTest,
                         ::testing::Values(InitFailureCase{"MissingMetadata", std::nullopt,
                                                           "Failed to open meta file"},
                                           InitFailureCase{"MalformedMetadata", "{ \"uuid\": ", ""}),
                         [](const ::testing::TestParamInfo<InitFailureCase>& param)
                         { return param.param.name; });
}  // namespace
}  // namespace RendererTests
