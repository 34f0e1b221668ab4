#include "Core/PipelineCache.h"

#include <gtest/gtest.h>

#include <memory>

namespace RendererTests
{
namespace
{
namespace Vulkan = ZelvarEngine::Rendering::Vulkan;

// Sharing with real pipelines is shown by the editor context's tests.
TEST(PipelineCacheTest, FailedCreationIsNotRememberedSoTheNextUseTriesAgain)
{
    // A table without debug utils: nothing is named.
    Vulkan::PipelineCache cache(std::make_shared<Vulkan::DeviceFunctions>());
    const Vulkan::PipelineKey key{nullptr, "recipe", VK_NULL_HANDLE, 0};
    int attempts = 0;
    const auto failing = [&]
    {
        ++attempts;
        return Vulkan::OwnedPipeline();
    };

    EXPECT_EQ(cache.GetOrCreate(key, failing), nullptr);
    EXPECT_EQ(cache.GetOrCreate(key, failing), nullptr);

    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(cache.Size(), 0u);
}
}  // namespace
}  // namespace RendererTests
