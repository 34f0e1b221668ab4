// Runs a compute program once on the test device: host-visible buffers bound by binding number
// in set 0, optional push constants, and a wait for the result.
#pragma once

#include "Compute/SPIRVComputeProgram.h"
#include "Core/Resources/VulkanBuffer.h"

#include <vulkan/vulkan.h>

#include <cstddef>
#include <map>
#include <vector>

namespace ZelvarTests
{
// A host-visible, coherent buffer with its own memory.
class HostBuffer
{
public:
    HostBuffer(VkDeviceSize size, VkBufferUsageFlags usage);

    VkBuffer Get() const { return m_buffer.Get(); }
    void Write(const void* data, size_t bytes);
    void Read(void* data, size_t bytes) const;

private:
    ZelvarEngine::Rendering::Vulkan::VulkanBuffer m_buffer;
};

// Binds buffers[binding] at that binding of set 0 (dynamic buffers at offset 0), pushes
// `pushConstants` at offset 0 and dispatches `groupCount` work groups.
void DispatchCompute(const ZelvarEngine::Rendering::Vulkan::Compute::SPIRVComputeProgram& program,
                     const std::map<uint32_t, const HostBuffer*>& buffers,
                     const std::vector<std::byte>& pushConstants, uint32_t groupCount);
}  // namespace ZelvarTests
