/*
 * Provokes validation errors on purpose and looks for the debug names of the objects concerned in
 * the engine's log. Both tests follow the same order: note the length of the log, make the invalid
 * call, accept the errors, then search the entries added since. The length has to be read before
 * the call, or the message would fall outside the searched range.
 */
#include "Core/Device/VulkanValidation.h"
#include "Core/Resources/DebugName.h"
#include "RendererTestSupport.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace RendererTests
{
namespace
{
using DebugNameTest = RendererTest;

// Whether a validation message logged from entry `first` on contains `text`.
bool ValidationMessageMentions(size_t first, const std::string& text)
{
    const std::vector<Engine::LogEntry> entries = Engine::Logger::GetEntries();
    // The start is clamped to the size of the log, so a log that has become shorter than `first`
    // gives an empty range and the answer false.
    return std::any_of(entries.begin() + static_cast<std::ptrdiff_t>(std::min(first, entries.size())),
                       entries.end(),
                       [&](const Engine::LogEntry& entry)
                       {
                           // The prefix is required so that an ordinary log line which happens to
                           // contain the name does not count.
                           return entry.message.starts_with(Vulkan::kValidationMessagePrefix) &&
                                  entry.message.find(text) != std::string::npos;
                       });
}

// Records a clear of `image`, which the layer reports when the image cannot be a transfer
// destination (a swapchain image made for colour output only). Nothing is submitted.
void RecordClear(VkImage image)
{
    const VkDevice device = Manager().GetDevice();
    const VkCommandPoolCreateInfo poolInfo{
        .sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO,
        .queueFamilyIndex = Manager().GetGraphicsQueueFamily(),
    };
    // The owned pool is destroyed when the function ends and takes the command buffer with it.
    // That is allowed because the buffer was never submitted and so is not in use.
    const auto pool = Vulkan::MakeOwned<Vulkan::OwnedCommandPool>(vkCreateCommandPool, device, poolInfo);
    ASSERT_TRUE(pool);
    const VkCommandBufferAllocateInfo allocateInfo{
        .sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO,
        .commandPool = pool.Get(),
        .level = VK_COMMAND_BUFFER_LEVEL_PRIMARY,
        .commandBufferCount = 1,
    };
    VkCommandBuffer commands = VK_NULL_HANDLE;
    ASSERT_EQ(vkAllocateCommandBuffers(device, &allocateInfo, &commands), VK_SUCCESS);
    const VkCommandBufferBeginInfo begin{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
    ASSERT_EQ(vkBeginCommandBuffer(commands, &begin), VK_SUCCESS);
    const VkClearColorValue black{};
    const VkImageSubresourceRange range{VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    // Recording is enough for the layer to check the image's usage, so the image need not be
    // acquired or presented.
    vkCmdClearColorImage(commands, image, VK_IMAGE_LAYOUT_GENERAL, &black, 1, &range);
    vkEndCommandBuffer(commands);
}
}  // namespace

TEST_F(DebugNameTest, AValidationMessageNamesTheBufferItIsAbout)
{
    const Vulkan::VulkanBufferFactory& factory = *Manager().GetBufferFactory();
    const Vulkan::VulkanBuffer buffer =
        factory.CreateBuffer(256, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT);
    ASSERT_TRUE(buffer);
    // The name has to be set before the faulty call, since a message can carry only a name the
    // layer already knows.
    Vulkan::SetDebugName(factory.GetFunctions(), buffer, "probe buffer");
    const size_t first = Engine::Logger::GetEntries().size();

    // A buffer's memory may be bound only once.
    vkBindBufferMemory(Manager().GetDevice(), buffer.Get(), buffer.GetMemory(), 0);

    EXPECT_GE(AcceptValidationErrorsSoFar(), 1u);
    EXPECT_TRUE(ValidationMessageMentions(first, "probe buffer"));
}

TEST_F(DebugNameTest, AContextNamesItsSwapchainImagesInValidationMessages)
{
    const auto window = MakeOffscreenWindow(64, 48);
    const auto context = MakeEditorContext(window);
    ASSERT_TRUE(context);
    const std::vector<VkImage>& images = context->GetSwapchain().GetImages();
    ASSERT_FALSE(images.empty());
    // With this usage bit the clear would be legal and there would be no message to search.
    ASSERT_EQ(context->GetSwapchain().GetUsage() & VK_IMAGE_USAGE_TRANSFER_DST_BIT, 0u)
        << "the probe needs an image that cannot be cleared";
    const size_t first = Engine::Logger::GetEntries().size();

    RecordClear(images.back());

    EXPECT_GE(AcceptValidationErrorsSoFar(), 1u);
    // Images are numbered from zero, so with three images the last is "swapchain image 2". Probing
    // the last one shows that naming goes beyond the first image.
    EXPECT_TRUE(ValidationMessageMentions(first, "swapchain image " + std::to_string(images.size() - 1)));
}
}  // namespace RendererTests
