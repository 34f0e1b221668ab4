/*
 * Runs the Vulkan asset manager and buffer factory against a live device. Meshes and textures are
 * uploaded, released and uploaded again, and each outcome is read from two places: the GPU handle
 * stored on the asset and the counts kept by the manager. Most counts are compared with a value
 * taken earlier in the same test, so those tests do not need an empty manager. Image layouts
 * cannot be queried, so a barrier that states the expected layout lets the validation layer
 * confirm it. The buffer tests at the end check refused sizes and element alignment.
 */
#include "Core/Frame/CommandResources.h"
#include "Core/Frame/ImageBarrier.h"
#include "Core/Frame/OneTimeCommands.h"
#include "RendererTestSupport.h"

#include <ZelvarEngine/Assets/ShapeBuilder.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace RendererTests
{
namespace
{
class AssetManagerTest : public RendererTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, before the first use of Manager() below.
        RendererTest::SetUp();
        assets = Manager().GetVulkanAssetManager().get();
    }

    // Borrowed pointer: the fixture takes no share in ownership, so it is good only as long as
    // Manager() keeps its asset manager.
    Vulkan::VulkanAssetManager* assets = nullptr;
};

// Fills four bytes per pixel with 200 whatever the format, so the default 2 by 2 texture holds 16
// bytes. The code is cast to the enum without a check, which lets a test pass a value that the
// format table does not hold, such as 7.
std::shared_ptr<Engine::Texture2D> MakeTexture(int32_t formatCode, uint32_t width = 2, uint32_t height = 2)
{
    return std::make_shared<Engine::Texture2D>(std::vector<uint8_t>(width * height * 4, 200), width, height,
                                               static_cast<Engine::TextureFormat>(formatCode));
}

TEST_F(AssetManagerTest, UploadingAnUploadedMeshKeepsItsGpuCopy)
{
    const auto mesh = Engine::ShapeBuilder::CreateSphere();
    assets->UploadMesh(mesh);
    const auto handle = mesh->GetGPUHandle();
    const size_t meshCount = assets->GetMeshCount();

    // The first upload used the single call; this one uses the list call and names the mesh twice.
    // Neither the repeat nor the duplicate may replace the handle or add to the count.
    assets->UploadMeshes({mesh, mesh});

    EXPECT_EQ(mesh->GetGPUHandle(), handle);
    EXPECT_EQ(assets->GetMeshCount(), meshCount);
}

TEST_F(AssetManagerTest, MeshListedTwiceIsUploadedOnce)
{
    const auto mesh = Engine::ShapeBuilder::CreatePlane();
    const size_t meshCount = assets->GetMeshCount();

    assets->UploadMeshes({mesh, mesh});

    const auto controller = std::dynamic_pointer_cast<Vulkan::VulkanMeshController>(mesh->GetGPUHandle());
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->IsDrawable());
    // The sizes are exact: 32 bytes per vertex and 4 per index, so 4 vertices and 6 indices would
    // take 128 and 24 bytes. A change to the vertex layout has to change this number too.
    EXPECT_EQ(controller->GetVertexBuffer().GetSize(), mesh->GetVertexCount() * 32u);
    EXPECT_EQ(controller->GetIndexBuffer().GetSize(), mesh->GetIndexCount() * 4u);
    EXPECT_EQ(assets->GetMeshCount(), meshCount + 1);
}

TEST_F(AssetManagerTest, ReleasingAnUnknownMeshChangesNothing)
{
    const auto held = Engine::ShapeBuilder::CreateSphere();
    assets->UploadMesh(held);
    const size_t meshCount = assets->GetMeshCount();

    // This sphere has the same shape as the held one but is another object, so a release that
    // matched on content instead of identity would take the wrong mesh.
    assets->ReleaseMesh(Engine::ShapeBuilder::CreateSphere());

    EXPECT_EQ(assets->GetMeshCount(), meshCount);
    const auto controller = std::dynamic_pointer_cast<Vulkan::VulkanMeshController>(held->GetGPUHandle());
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->IsDrawable());
}

TEST_F(AssetManagerTest, ReleasedMeshDropsItsHandleAndUploadsAgain)
{
    const auto mesh = Engine::ShapeBuilder::CreateSphere();
    assets->UploadMesh(mesh);
    // Holding the shared pointer keeps the first controller alive past the release. Its address
    // therefore cannot be reused by the second controller, and the inequality below is meaningful.
    const auto firstHandle = mesh->GetGPUHandle();

    assets->ReleaseMesh(mesh);
    EXPECT_FALSE(mesh->IsUploadedToGPU());
    assets->UploadMesh(mesh);

    ASSERT_TRUE(mesh->IsUploadedToGPU());
    EXPECT_NE(mesh->GetGPUHandle(), firstHandle);
}

TEST_F(AssetManagerTest, ReleasedTextureDropsItsHandleAndUploadsAgain)
{
    auto texture = MakeTexture(1);
    assets->UploadTexture(texture);
    // Weak on purpose, unlike the mesh test above: it watches the controller's lifetime without
    // prolonging it.
    const std::weak_ptr<Engine::Rendering::GPUTexture2DController> firstHandle = texture->GetGPUHandle();
    ASSERT_FALSE(firstHandle.expired());

    assets->ReleaseTexture(texture);
    // The controller holds its texture: a handle left on the texture would keep both alive.
    EXPECT_EQ(texture->GetGPUHandle(), nullptr);
    // Expires only when the manager and the texture have both let go of the controller.
    EXPECT_TRUE(firstHandle.expired());
    // The upload freed the pixels; a reload brings new ones before uploading again.
    *texture = std::move(*MakeTexture(1));
    assets->UploadTexture(texture);

    const auto controller =
        std::dynamic_pointer_cast<Vulkan::VulkanTexture2DController>(texture->GetGPUHandle());
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(controller->GetView(), VK_NULL_HANDLE);
}

TEST_F(AssetManagerTest, EmptyMeshCountsAsUploadedWithoutBuffers)
{
    const auto mesh = std::make_shared<Engine::Mesh>();

    assets->UploadMesh(mesh);

    const auto controller = std::dynamic_pointer_cast<Vulkan::VulkanMeshController>(mesh->GetGPUHandle());
    // A mesh without vertices still gets a controller. Being uploaded and being drawable are
    // separate states, and code that draws has to ask for the second.
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->IsDrawable());
}

TEST_F(AssetManagerTest, TextureUploadedTwiceIsUploadedOnce)
{
    const auto texture = MakeTexture(1);
    const size_t textureCount = assets->GetTextureCount();

    assets->UploadTexture(texture);
    const auto handle = texture->GetGPUHandle();
    assets->UploadTexture(texture);

    // Without this check two null handles would compare equal below and the test would pass with
    // nothing uploaded.
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(texture->GetGPUHandle(), handle);
    EXPECT_EQ(assets->GetTextureCount(), textureCount + 1);
}

// Records a barrier that claims the image is in `layout`; the validation layer checks the claim at
// submission.
void ClaimImageLayout(VkImage image, VkImageLayout layout)
{
    const VkDevice device = Manager().GetDevice();
    VkQueue queue = VK_NULL_HANDLE;
    vkGetDeviceQueue(device, Manager().GetGraphicsQueueFamily(), 0, &queue);
    const Vulkan::CommandResources commands =
        Vulkan::MakeCommandResources(device, Manager().GetGraphicsQueueFamily());
    // A failed ASSERT leaves only this function; the calling test records the failure and carries
    // on.
    ASSERT_TRUE(commands);
    // The command resources are destroyed when this function returns, so the submission has to be
    // finished by then.
    Vulkan::SubmitAndWait(commands.commandBuffer, queue,
                          [&](VkCommandBuffer recording)
                          {
                              // Old and new layout are the same, so the barrier changes nothing
                              // and merely states which layout the image is in.
                              Vulkan::RecordImageBarrier(
                                  recording, image, VK_IMAGE_ASPECT_COLOR_BIT,
                                  {layout, layout, VK_ACCESS_SHADER_READ_BIT, VK_ACCESS_SHADER_READ_BIT,
                                   VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT});
                          });
}

TEST_F(AssetManagerTest, RgbaTextureBecomesAnRgbaImageReadyForShaders)
{
    // Width and height differ so that swapping them would show in the extents below.
    const auto texture = MakeTexture(1, 4, 2);
    assets->UploadTexture(texture);
    // The device holds the picture now: the processor's copy is freed, the size and format stay.
    EXPECT_TRUE(texture->GetPixels().empty());
    // Clearing a vector leaves it empty but keeps its memory; only a capacity of zero shows that
    // the memory was given back.
    EXPECT_EQ(texture->GetPixels().capacity(), 0u);
    EXPECT_EQ(texture->GetWidth(), 4u);
    EXPECT_EQ(texture->GetHeight(), 2u);
    EXPECT_EQ(texture->GetFormatCode(), 1);

    const auto controller =
        std::dynamic_pointer_cast<Vulkan::VulkanTexture2DController>(texture->GetGPUHandle());
    ASSERT_NE(controller, nullptr);
    const Vulkan::VulkanImage& image = controller->GetImage();
    EXPECT_EQ(image.GetFormat(), VK_FORMAT_R8G8B8A8_UNORM);
    EXPECT_EQ(image.GetExtent().width, 4u);
    EXPECT_EQ(image.GetExtent().height, 2u);
    EXPECT_NE(controller->GetView(), VK_NULL_HANDLE);

    // The correct claim goes first, so that its expected zero is not mixed with the errors
    // provoked on purpose afterwards.
    ClaimImageLayout(image.Get(), VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL);
    EXPECT_EQ(AcceptValidationErrorsSoFar(), 0u) << "the upload left the image in another layout";
    // The check is live: a wrong claim is reported.
    ClaimImageLayout(image.Get(), VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
    EXPECT_GT(AcceptValidationErrorsSoFar(), 0u) << "the validation layer did not check the image layout";
}

TEST_F(AssetManagerTest, UndefinedFormatTextureIsNotUploaded)
{
    const auto texture = MakeTexture(0);

    // Code 0 is skipped quietly, with no exception and no handle. A code missing from the table
    // throws instead, as the next test shows.
    assets->UploadTexture(texture);

    EXPECT_EQ(texture->GetGPUHandle(), nullptr);
}

TEST_F(AssetManagerTest, FormatCodeOutsideTheTableThrows)
{
    const auto texture = MakeTexture(7);
    try
    {
        assets->UploadTexture(texture);
        FAIL() << "no exception for format code 7";
    }
    catch (const std::out_of_range& error)
    {
        // The text is compared literally, so a lookup that throws the same exception type with
        // other wording fails here.
        EXPECT_STREQ(error.what(), "invalid map<K, T> key");
    }
    // The failed upload must not leave a handle behind, or the texture would pass for uploaded.
    EXPECT_EQ(texture->GetGPUHandle(), nullptr);
}

TEST_F(AssetManagerTest, ReleaseAllDropsEveryHandle)
{
    const auto mesh = Engine::ShapeBuilder::CreateSphere();
    const auto texture = MakeTexture(2);
    assets->UploadMesh(mesh);
    assets->UploadTexture(texture);

    assets->ReleaseAll();

    EXPECT_FALSE(mesh->IsUploadedToGPU());
    EXPECT_EQ(texture->GetGPUHandle(), nullptr);
    // Compared with zero and not with an earlier count, because the call drops whatever the
    // manager held, including assets this test did not upload.
    EXPECT_EQ(assets->GetMeshCount(), 0u);
    EXPECT_EQ(assets->GetTextureCount(), 0u);
}

using BufferFactoryTest = RendererTest;

TEST_F(BufferFactoryTest, ZeroSizedBuffersAreRefused)
{
    const Vulkan::VulkanBufferFactory& factory = *Manager().GetBufferFactory();

    EXPECT_FALSE(factory.CreateBuffer(0, VK_BUFFER_USAGE_STORAGE_BUFFER_BIT, 0));
    // No elements of 192 bytes make zero bytes in total, so this is refused like the plain request
    // above. The refusal is an empty buffer that converts to false, not an exception.
    EXPECT_FALSE(factory.CreateAlignedHostBuffer(192, 0, VK_BUFFER_USAGE_STORAGE_BUFFER_BIT));
}

TEST_F(BufferFactoryTest, AlignedElementsMeetTheDeviceOffsetAlignment)
{
    const Vulkan::VulkanBufferFactory& factory = *Manager().GetBufferFactory();
    const VkPhysicalDeviceLimits& limits = factory.GetDeviceProperties().limits;
    struct Case
    {
        VkDeviceSize elementSize;
        VkBufferUsageFlags usage;
        VkDeviceSize alignment;
    };
    // The uniform and storage alignments come from the device, so the expected stride varies by
    // machine: with an alignment of 256, 204 becomes 256 and 808 becomes 1024. The vertex row uses
    // a fixed 4, where 6 becomes 8.
    for (const Case& c :
         {Case{204, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT, limits.minUniformBufferOffsetAlignment},
          Case{808, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT, limits.minUniformBufferOffsetAlignment},
          Case{193, VK_BUFFER_USAGE_STORAGE_BUFFER_BIT, limits.minStorageBufferOffsetAlignment},
          Case{6, VK_BUFFER_USAGE_VERTEX_BUFFER_BIT, 4}})
    {
        const Vulkan::VulkanBuffer buffer = factory.CreateAlignedHostBuffer(c.elementSize, 3, c.usage);
        const VkDeviceSize stride = factory.AlignedSize(c.elementSize, c.usage);
        ASSERT_TRUE(buffer);
        // Together the three stride checks allow one value, the smallest multiple of the alignment
        // that holds the element. For size 6 and alignment 4 that is 8: 4 is too small and 12 is
        // not below 10.
        EXPECT_EQ(stride % c.alignment, 0u) << c.elementSize;
        EXPECT_GE(stride, c.elementSize);
        EXPECT_LT(stride, c.elementSize + c.alignment);
        // The last element is padded as well: three elements of 6 bytes take 24 bytes, not 22.
        EXPECT_EQ(buffer.GetSize(), 3u * stride);
    }
}
}  // namespace
}  // namespace RendererTests
