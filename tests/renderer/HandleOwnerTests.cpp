#include "Core/Resources/VulkanHandle.h"
#include "RendererTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

namespace RendererTests
{
namespace
{
using HandleOwnerTest = RendererTest;

Vulkan::OwnedFence MakeFence()
{
    const VkFenceCreateInfo info{.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
    return Vulkan::MakeOwned<Vulkan::OwnedFence>(vkCreateFence, Manager().GetDevice(), info);
}

// The validation layer fails the test when an object is destroyed twice or used after it went.
TEST_F(HandleOwnerTest, MovesHandTheObjectOverAndAssignmentDestroysTheOneReplaced)
{
    Vulkan::OwnedFence first = MakeFence();
    Vulkan::OwnedFence second = MakeFence();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    const VkFence handed = first.Get();

    second = std::move(first);
    Vulkan::OwnedFence third(std::move(second));

    EXPECT_FALSE(first);   // NOLINT(bugprone-use-after-move): the moved-from state is what is checked
    EXPECT_FALSE(second);  // NOLINT(bugprone-use-after-move)
    ASSERT_EQ(third.Get(), handed);
    EXPECT_EQ(third.GetParent(), Manager().GetDevice());
    EXPECT_EQ(vkGetFenceStatus(Manager().GetDevice(), third.Get()), VK_NOT_READY);
    third.Reset();
    EXPECT_FALSE(third);
    third.Reset();
}
}  // namespace
}  // namespace RendererTests
