/*
 * Moves mesh and texture data through temporary staging buffers into GPU buffers and images, and
 * tracks what was uploaded in two maps. CreateCommandResources must succeed before the first
 * upload, because mesh and texture copies share its one command buffer and queue; for the same
 * reason uploads must not overlap. An asset receives its handle and map entry only after its copy
 * has succeeded, so a failed copy attaches nothing. Releasing undoes both, handle first and map
 * entry second.
 */
#include "Core/GPUAssets/VulkanAssetManager.h"

#include "Core/Frame/CommandResources.h"
#include "Core/Frame/ImageBarrier.h"
#include "Core/Frame/OneTimeCommands.h"
#include "Core/GPUAssets/TextureFormatTable.h"

#include <cstddef>

namespace ZelvarEngine::Rendering::Vulkan
{
namespace
{
// Ray-tracing shaders read the triangles they hit from the same buffers, as storage buffers.
constexpr VkBufferUsageFlags kVertexBufferUsage =
    VK_BUFFER_USAGE_TRANSFER_DST_BIT | VK_BUFFER_USAGE_VERTEX_BUFFER_BIT |
    VK_BUFFER_USAGE_STORAGE_BUFFER_BIT | VK_BUFFER_USAGE_ACCELERATION_STRUCTURE_BUILD_INPUT_READ_ONLY_BIT_KHR;
constexpr VkBufferUsageFlags kIndexBufferUsage =
    VK_BUFFER_USAGE_TRANSFER_DST_BIT | VK_BUFFER_USAGE_INDEX_BUFFER_BIT | VK_BUFFER_USAGE_STORAGE_BUFFER_BIT |
    VK_BUFFER_USAGE_ACCELERATION_STRUCTURE_BUILD_INPUT_READ_ONLY_BIT_KHR;
// Coherent memory makes the CPU's writes visible to the device without an explicit flush before
// the submission.
constexpr VkMemoryPropertyFlags kHostMemory =
    VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
constexpr VkDeviceSize kVertexSize = sizeof(ZelvarEngine::Vertex);
// Staging offsets and buffer sizes are computed from this size, so a change to Vertex that alters
// it stops the build here.
static_assert(kVertexSize == 32);
constexpr VkDeviceSize kIndexSize = sizeof(uint32_t);

void RecordBufferCopy(VkCommandBuffer commandBuffer, VkBuffer source, VkDeviceSize sourceOffset,
                      const VulkanBuffer& destination, VkDeviceSize size)
{
    // Vulkan forbids copy regions of size 0, so an empty mesh in a batch records nothing.
    if (size == 0 || !destination)
    {
        return;
    }
    const VkBufferCopy region{.srcOffset = sourceOffset, .dstOffset = 0, .size = size};
    vkCmdCopyBuffer(commandBuffer, source, destination.Get(), 1, &region);
}
}  // namespace

VulkanAssetManager::VulkanAssetManager(VkDevice device, std::shared_ptr<VulkanBufferFactory> bufferFactory)
    : m_device(device), m_bufferFactory(std::move(bufferFactory))
{
}

bool VulkanAssetManager::CreateCommandResources(uint32_t graphicsQueueFamily)
{
    vkGetDeviceQueue(m_device, graphicsQueueFamily, 0, &m_queue);
    m_commands = MakeCommandResources(m_device, graphicsQueueFamily);
    return static_cast<bool>(m_commands);
}

void VulkanAssetManager::UploadMesh(const std::shared_ptr<Mesh>& mesh)
{
    // Going through the batch path applies the same checks for null and already uploaded meshes.
    UploadMeshes({mesh});
}

void VulkanAssetManager::UploadMeshes(const std::vector<std::shared_ptr<Mesh>>& meshes)
{
    // The set removes duplicates, so a mesh listed twice is uploaded once. Its iteration order
    // also stays fixed for the rest of the call, which the index pairing below depends on.
    MeshSet pending;
    for (const std::shared_ptr<Mesh>& mesh : meshes)
    {
        if (mesh && !mesh->IsUploadedToGPU())
        {
            pending.insert(mesh);
        }
    }
    if (pending.empty())
    {
        return;
    }

    std::vector<std::shared_ptr<VulkanMeshController>> controllers;
    VkDeviceSize totalSize = 0;
    for (const std::shared_ptr<Mesh>& mesh : pending)
    {
        // Entry i belongs to the i-th mesh of the set; CopyMeshesToGpu and the final loop both
        // walk the set in that order to find it again.
        controllers.push_back(CreateMeshBuffers(mesh));
        totalSize += mesh->GetTotalSize();
    }
    // Empty meshes have nothing to copy but still count as uploaded.
    if (totalSize > 0 && !CopyMeshesToGpu(pending, controllers, totalSize))
    {
        // No mesh of the batch is attached, and the new buffers are freed along with their
        // controllers.
        return;
    }
    size_t i = 0;
    for (const std::shared_ptr<Mesh>& mesh : pending)
    {
        mesh->SetGPUHandle(controllers[i]);
        // If a mesh that reports itself as not uploaded still has an entry, the new controller
        // replaces the old one; a plain insert would keep the old.
        m_meshes.insert_or_assign(mesh, controllers[i]);
        ++i;
    }
}

std::shared_ptr<VulkanMeshController> VulkanAssetManager::CreateMeshBuffers(
    const std::shared_ptr<Mesh>& mesh) const
{
    auto controller = std::make_shared<VulkanMeshController>(mesh);
    controller->GetVertexBuffer() = m_bufferFactory->CreateDeviceAddressBuffer(
        mesh->GetVertexCount() * kVertexSize, kVertexBufferUsage, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    controller->GetIndexBuffer() = m_bufferFactory->CreateDeviceAddressBuffer(
        mesh->GetIndexCount() * kIndexSize, kIndexBufferUsage, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    return controller;
}

bool VulkanAssetManager::CopyMeshesToGpu(
    const MeshSet& meshes, const std::vector<std::shared_ptr<VulkanMeshController>>& controllers,
    VkDeviceSize totalSize)
{
    // One buffer holds the whole batch. It is freed on return, so it has to outlast the GPU's
    // copy, which is why the submission is waited for.
    VulkanBuffer staging =
        m_bufferFactory->CreateBuffer(totalSize, VK_BUFFER_USAGE_TRANSFER_SRC_BIT, kHostMemory);
    if (!staging)
    {
        return false;
    }
    auto* mapped = static_cast<std::byte*>(staging.Map());
    if (mapped == nullptr)
    {
        return false;
    }
    // Meshes lie back to back, each with its vertices before its indices. A mesh of 4 vertices and
    // 6 indices takes 128 + 24 = 152 bytes, so the next one starts at 152. This relies on
    // GetTotalSize being the sum of both parts.
    VkDeviceSize position = 0;
    for (const std::shared_ptr<Mesh>& mesh : meshes)
    {
        mesh->CopyVertexData(mapped + position);
        mesh->CopyIndexData(mapped + position + mesh->GetVertexCount() * kVertexSize);
        position += mesh->GetTotalSize();
    }
    staging.Unmap();

    const VkResult result =
        SubmitAndWait(m_commands.commandBuffer, m_queue,
                      [&](VkCommandBuffer commandBuffer)
                      {
                          // These offsets must advance exactly as in the fill loop above, or a
                          // mesh would receive another's bytes.
                          VkDeviceSize offset = 0;
                          size_t i = 0;
                          for (const std::shared_ptr<Mesh>& mesh : meshes)
                          {
                              const VkDeviceSize vertexBytes = mesh->GetVertexCount() * kVertexSize;
                              const VkDeviceSize indexBytes = mesh->GetIndexCount() * kIndexSize;
                              RecordBufferCopy(commandBuffer, staging.Get(), offset,
                                               controllers[i]->GetVertexBuffer(), vertexBytes);
                              RecordBufferCopy(commandBuffer, staging.Get(), offset + vertexBytes,
                                               controllers[i]->GetIndexBuffer(), indexBytes);
                              offset += mesh->GetTotalSize();
                              ++i;
                          }
                      });
    return result == VK_SUCCESS;
}

void VulkanAssetManager::UploadTexture(const std::shared_ptr<Texture2D>& texture)
{
    // A texture already in the map is skipped even if its pixels have changed, so a reload has to
    // call ReleaseTexture first.
    if (!texture || m_textures.contains(texture))
    {
        return;
    }
    // An unknown code throws here, before anything has been created or recorded.
    const VkFormat format = TextureFormatToVulkan(texture->GetFormatCode());
    // An undefined format or an empty texture has nothing an image could hold.
    if (format == VK_FORMAT_UNDEFINED || texture->GetByteSize() == 0)
    {
        return;
    }
    auto controller = std::make_shared<VulkanTexture2DController>(texture, m_device);
    // A reference into the controller, so the image assigned below lives as long as the controller
    // does.
    VulkanImage& image = controller->GetImage();
    image = m_bufferFactory->CreateSampledImage(format, {texture->GetWidth(), texture->GetHeight()});
    // On failure the controller goes away with its image, while the texture keeps its pixels and
    // can be uploaded again.
    if (!image || !CopyPixelsToImage(*texture, image))
    {
        return;
    }
    texture->SetGPUHandle(controller);
    m_textures.emplace(texture, controller);
    // The image is what is drawn from now on; a reload brings new pixels before uploading again.
    texture->ReleasePixels();
}

bool VulkanAssetManager::CopyPixelsToImage(const Texture2D& texture, VulkanImage& image)
{
    VulkanBuffer staging =
        m_bufferFactory->CreateBuffer(texture.GetByteSize(), VK_BUFFER_USAGE_TRANSFER_SRC_BIT, kHostMemory);
    if (!staging || !staging.Write(0, texture.GetData(), texture.GetByteSize()))
    {
        return false;
    }
    const VkResult result = SubmitAndWait(
        m_commands.commandBuffer, m_queue,
        [&](VkCommandBuffer commandBuffer)
        {
            // Starting from the undefined layout discards the old contents, which is fine because
            // the copy overwrites the whole image. The barrier also puts the image in the layout
            // the copy requires.
            RecordImageBarrier(commandBuffer, image.Get(), VK_IMAGE_ASPECT_COLOR_BIT,
                               {VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 0,
                                VK_ACCESS_TRANSFER_WRITE_BIT, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT,
                                VK_PIPELINE_STAGE_TRANSFER_BIT});
            // Row length and image height are left at 0, which tells Vulkan that the pixels are
            // tightly packed.
            const VkBufferImageCopy region{
                .imageSubresource = {.aspectMask = VK_IMAGE_ASPECT_COLOR_BIT, .layerCount = 1},
                .imageExtent = {texture.GetWidth(), texture.GetHeight(), 1},
            };
            vkCmdCopyBufferToImage(commandBuffer, staging.Get(), image.Get(),
                                   VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
            // Makes the copied pixels visible to shader reads in later graphics work and leaves
            // the image in the layout for sampling.
            RecordImageBarrier(
                commandBuffer, image.Get(), VK_IMAGE_ASPECT_COLOR_BIT,
                {VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
                 VK_ACCESS_TRANSFER_WRITE_BIT, VK_ACCESS_SHADER_READ_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
                 VK_PIPELINE_STAGE_ALL_GRAPHICS_BIT});
        });
    return result == VK_SUCCESS;
}

std::shared_ptr<const VulkanTexture2DController> VulkanAssetManager::GetFallbackTexture()
{
    // The member is set only after a successful copy, so a failed attempt is repeated at the next
    // call.
    if (!m_fallbackTexture)
    {
        auto white = std::make_shared<Texture2D>(std::vector<uint8_t>{255, 255, 255, 255}, 1, 1,
                                                 TextureFormat::R8G8B8A8, "fallback");
        auto controller = std::make_shared<VulkanTexture2DController>(white, m_device);
        // This texture gets no handle and no entry in m_textures, so ReleaseAll leaves the
        // fallback in place and GetTextureCount does not include it.
        controller->GetImage() = m_bufferFactory->CreateSampledImage(VK_FORMAT_R8G8B8A8_UNORM, {1, 1});
        if (!controller->GetImage() || !CopyPixelsToImage(*white, controller->GetImage()))
        {
            return nullptr;
        }
        m_fallbackTexture = std::move(controller);
    }
    return m_fallbackTexture;
}

void VulkanAssetManager::ReleaseAll()
{
    // The assets drop their handles while the maps still list them; clearing first would leave
    // nothing to walk.
    for (auto& [texture, controller] : m_textures)
    {
        texture->Release();
    }
    for (auto& [mesh, controller] : m_meshes)
    {
        mesh->Release();
    }
    // Counted before the map is cleared, when its size is still the number of meshes released:
    // three meshes raise the count by 3, an empty map by none.
    m_meshReleases += m_meshes.size();
    m_textures.clear();
    m_meshes.clear();
}

void VulkanAssetManager::ReleaseMesh(const std::shared_ptr<Mesh>& mesh)
{
    const auto it = m_meshes.find(mesh);
    // A mesh this manager does not hold is left alone and does not raise the release count.
    if (it == m_meshes.end())
    {
        return;
    }
    // Dropping the handle lets a later UploadMeshes upload the mesh again.
    mesh->Release();
    m_meshes.erase(it);
    ++m_meshReleases;
}

void VulkanAssetManager::ReleaseTexture(const std::shared_ptr<Texture2D>& texture)
{
    const auto it = m_textures.find(texture);
    if (it == m_textures.end())
    {
        return;
    }
    // The texture drops its handle (breaking the texture <-> controller cycle), so a later upload
    // happens again; materials still naming the old image keep it until they write the new one.
    texture->Release();
    // Textures need no release count, because WrittenSlotTexture::TakeChange notices a replaced
    // copy by comparing it with the one it wrote.
    m_textures.erase(it);
}
}  // namespace ZelvarEngine::Rendering::Vulkan
