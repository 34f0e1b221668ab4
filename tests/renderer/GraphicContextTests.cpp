/*
 * Checks two parts of frame setup: the uniform block holding a scene's lights, and the choice of a
 * surface format among those offered. The light tests prepare a scene through a context that draws
 * nothing, then map the buffer and compare its counts and entries with the scene's lights. The
 * format test hands plain lists to the chooser and uses no fixture.
 */
#include "Core/Frame/LightBlock.h"
#include "Core/Frame/VulkanSwapchain.h"
#include "Core/VulkanGraphicContext.h"
#include "RendererTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace RendererTests
{
namespace
{
// A context that only builds its light block from a scene's lights.
class LightBlockContext : public Vulkan::VulkanGraphicContext
{
public:
    using VulkanGraphicContext::VulkanGraphicContext;

    int Render() override { return VK_SUCCESS; }
    bool HasFrameTargets() const override { return true; }
    bool PrepareScene(const std::shared_ptr<Engine::Scene>& scene) override
    {
        // Takes the place of the base preparation, so the result tells only whether the light
        // buffer could be made.
        return CreateLightBuffer(scene->directionalLights, scene->pointLights);
    }
};

struct LightCountCase
{
    size_t lightsPerKind;
    // Holds for each kind separately: 12 directional and 12 point lights give 10 and 10.
    uint32_t expectedCount;
    friend void PrintTo(const LightCountCase& testCase, std::ostream* os)
    {
        *os << testCase.lightsPerKind << " lights of each kind";
    }
};

class LightBlockTest : public RendererTest, public ::testing::WithParamInterface<LightCountCase>
{
};

TEST_P(LightBlockTest, HoldsUpToTenLightsOfEachKindInSceneOrder)
{
    const auto scene = std::make_shared<Engine::Scene>();
    for (size_t i = 0; i < GetParam().lightsPerKind; ++i)
    {
        // Each light carries its index as its value, so a swapped or skipped light shows up below.
        scene->directionalLights.push_back({.intensity = static_cast<float>(i)});
        scene->pointLights.push_back({.radius = static_cast<float>(i)});
    }
    LightBlockContext context(Manager().GetContextDevice(), MakeOffscreenWindow(8, 8));
    ASSERT_TRUE(context.PrepareScene(scene));

    const Vulkan::VulkanBuffer& buffer = context.GetSceneBlocks().GetLightBuffer();
    // Fatal on failure, since the copy below would read past the end of a smaller buffer.
    ASSERT_GE(buffer.GetSize(), sizeof(Vulkan::LightBlock));
    // Vulkan requires uniform buffer offsets to be multiples of this limit, so blocks laid end to
    // end need a size that is one too.
    EXPECT_EQ(context.GetSceneBlocks().GetLightBlockSize() %
                  Manager().GetBufferFactory()->GetDeviceProperties().limits.minUniformBufferOffsetAlignment,
              0u);
    Vulkan::LightBlock block;
    std::memcpy(&block, buffer.Map(), sizeof block);
    buffer.Unmap();

    EXPECT_EQ(block.directionalLightCount, GetParam().expectedCount);
    EXPECT_EQ(block.pointLightCount, GetParam().expectedCount);
    // With 12 lights this checks entries 0 to 9: the first ten stay and the last two are dropped.
    for (uint32_t i = 0; i < GetParam().expectedCount; ++i)
    {
        EXPECT_EQ(block.directionalLights[i].intensity, static_cast<float>(i));
        EXPECT_EQ(block.pointLights[i].radius, static_cast<float>(i));
    }
}

INSTANTIATE_TEST_SUITE_P(LightCounts, LightBlockTest,
                         ::testing::Values(LightCountCase{0, 0}, LightCountCase{3, 3},
                                           LightCountCase{12, 10}),
                         [](const ::testing::TestParamInfo<LightCountCase>& param)
                         { return std::to_string(param.param.lightsPerKind) + "LightsPerKind"; });
TEST(SurfaceFormatTest, PrefersUnormFormatsThatStoreColoursAsWritten)
{
    constexpr VkColorSpaceKHR srgb = VK_COLOR_SPACE_SRGB_NONLINEAR_KHR;
    struct Case
    {
        std::vector<VkSurfaceFormatKHR> offered;
        VkFormat chosen;
    };
    // An 8-bit UNORM format wins even when offered second, RGBA goes before BGRA, and an empty
    // list yields VK_FORMAT_UNDEFINED.
    const std::vector<Case> cases{
        {{{VK_FORMAT_B8G8R8A8_SRGB, srgb}, {VK_FORMAT_B8G8R8A8_UNORM, srgb}}, VK_FORMAT_B8G8R8A8_UNORM},
        {{{VK_FORMAT_B8G8R8A8_UNORM, srgb}, {VK_FORMAT_R8G8B8A8_UNORM, srgb}}, VK_FORMAT_R8G8B8A8_UNORM},
        {{{VK_FORMAT_A2B10G10R10_UNORM_PACK32, srgb}, {VK_FORMAT_B8G8R8A8_SRGB, srgb}},
         VK_FORMAT_A2B10G10R10_UNORM_PACK32},
        {{}, VK_FORMAT_UNDEFINED},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        EXPECT_EQ(Vulkan::ChooseSurfaceFormat(cases[i].offered).format, cases[i].chosen) << "case " << i;
    }
}
}  // namespace
}  // namespace RendererTests
