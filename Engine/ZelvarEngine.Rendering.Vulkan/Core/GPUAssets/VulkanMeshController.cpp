#include "Core/GPUAssets/VulkanMeshController.h"

namespace ZelvarEngine::Rendering::Vulkan
{
VulkanMeshController::VulkanMeshController(std::shared_ptr<Mesh> mesh, VkDevice device)
    : m_mesh(std::move(mesh)), m_device(device)
{
}

void VulkanMeshController::ReleaseBuffers()
{
    m_vertexBuffer.Reset();
    m_indexBuffer.Reset();
}
}  // namespace ZelvarEngine::Rendering::Vulkan
