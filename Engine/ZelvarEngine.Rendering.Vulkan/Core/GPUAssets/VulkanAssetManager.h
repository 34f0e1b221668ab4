// Uploads engine meshes and textures into device-local memory and attaches the results to
// them as GPU handles. Uploads are synchronous: recorded into the manager's own command
// buffer, submitted to the graphics queue and waited for before the call returns. Releasing an
// asset only detaches its GPU copy: the copy's memory goes when its last user drops it, so a
// view that still draws it never reads freed memory and prepares again when it notices.
#pragma once

#include "Core/Frame/CommandResources.h"
#include "Core/GPUAssets/VulkanMeshController.h"
#include "Core/GPUAssets/VulkanTexture2DController.h"
#include "Core/Resources/VulkanBufferFactory.h"

#include <ZelvarEngine/Rendering/GPUAssetManager.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
class VulkanAssetManager : public GPUAssetManager
{
public:
    VulkanAssetManager(VkDevice device, std::shared_ptr<VulkanBufferFactory> bufferFactory);
    VulkanAssetManager(const VulkanAssetManager&) = delete;
    VulkanAssetManager& operator=(const VulkanAssetManager&) = delete;

    // Takes queue 0 of the graphics family and creates the command pool and buffer for uploads.
    bool CreateCommandResources(uint32_t graphicsQueueFamily);

    void UploadMesh(const std::shared_ptr<Mesh>& mesh) override;
    // All meshes not yet on the GPU go up with one staging buffer and one submission.
    void UploadMeshes(const std::vector<std::shared_ptr<Mesh>>& meshes) override;
    // Throws std::out_of_range for a texture format code outside the format table.
    void UploadTexture(const std::shared_ptr<Texture2D>& texture) override;
    void ReleaseAll() override;
    // Drops the mesh's GPU handle, so that a later upload happens again.
    void ReleaseMesh(const std::shared_ptr<Mesh>& mesh) override;
    // Drops the texture's GPU handle, so that a later upload happens again.
    void ReleaseTexture(const std::shared_ptr<Texture2D>& texture) override;

    size_t GetMeshCount() const { return m_meshes.size(); }
    size_t GetTextureCount() const { return m_textures.size(); }
    // Grows whenever a mesh loses its GPU copy: a context that saw the same value at its last
    // frame draws no replaced mesh.
    uint64_t GetMeshReleaseCount() const { return m_meshReleases; }
    // A 1x1 white image that stands in for a material's texture that is unset, missing or not on
    // the GPU, made at the first call; null when it cannot be made.
    std::shared_ptr<const VulkanTexture2DController> GetFallbackTexture();

private:
    using MeshSet = std::set<std::shared_ptr<Mesh>>;

    std::shared_ptr<VulkanMeshController> CreateMeshBuffers(const std::shared_ptr<Mesh>& mesh) const;
    bool CopyMeshesToGpu(const MeshSet& meshes,
                         const std::vector<std::shared_ptr<VulkanMeshController>>& controllers,
                         VkDeviceSize totalSize);
    bool CopyPixelsToImage(const Texture2D& texture, VulkanImage& image);

    VkDevice m_device;
    std::shared_ptr<VulkanBufferFactory> m_bufferFactory;
    CommandResources m_commands;
    VkQueue m_queue = VK_NULL_HANDLE;
    std::map<std::shared_ptr<Texture2D>, std::shared_ptr<VulkanTexture2DController>> m_textures;
    std::map<std::shared_ptr<Mesh>, std::shared_ptr<VulkanMeshController>> m_meshes;
    uint64_t m_meshReleases = 0;
    std::shared_ptr<VulkanTexture2DController> m_fallbackTexture;
};
}  // namespace ZelvarEngine::Rendering::Vulkan
