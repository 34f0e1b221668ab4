/*
 * Runs a compute shader once and hands its results back to the test. A caller fills HostBuffer
 * objects through Write, passes them to DispatchCompute keyed by binding number, and fetches the
 * output through Read afterwards. DispatchCompute builds a descriptor pool, set, pipeline and
 * command buffer for that one call, then blocks until the queue is idle, so the shader has
 * finished by the time it returns.
 */
#include "ComputeDispatch.h"

#include "ShaderTestFixture.h"

#include "Core/Frame/CommandResources.h"
#include "Core/Resources/VulkanHandle.h"

#include <cstring>

namespace ZelvarTests
{
using namespace ZelvarEngine::Rendering::Vulkan;

HostBuffer::HostBuffer(VkDeviceSize size, VkBufferUsageFlags usage)
    : m_buffer(TestBufferFactory().CreateBuffer(
          size, usage, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT))
{
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow. After a failure the object still exists, but around an empty buffer.
    EXPECT_TRUE(m_buffer) << "host buffer of " << size << " bytes";
}

void HostBuffer::Write(const void* data, size_t bytes)
{
    ASSERT_TRUE(m_buffer.Write(0, data, bytes));
}

void HostBuffer::Read(void* data, size_t bytes) const
{
    // The memory is host-coherent, so the mapped range needs no invalidate call before the copy.
    // If mapping fails, the test fails and `data` keeps its old contents.
    const void* mapped = m_buffer.Map();
    ASSERT_NE(mapped, nullptr);
    std::memcpy(data, mapped, bytes);
    m_buffer.Unmap();
}

namespace
{
// Allocates one set from the program's first set layout, so the program must have at least one.
// The set belongs to `pool` and is freed with it.
VkDescriptorSet AllocateAndWriteSet(const Compute::SPIRVComputeProgram& program, VkDescriptorPool pool,
                                    const std::map<uint32_t, const HostBuffer*>& buffers)
{
    const VkDevice device = TestDevice();
    const VkDescriptorSetAllocateInfo setInfo{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO,
                                              .descriptorPool = pool,
                                              .descriptorSetCount = 1,
                                              .pSetLayouts = program.GetSetLayouts().data()};
    VkDescriptorSet set = VK_NULL_HANDLE;
    vkAllocateDescriptorSets(device, &setInfo, &set);

    // Records are matched by binding number alone, so the program's buffers must all sit in set 0.
    for (const BindingRecord& record : program.GetLayout().bindings)
    {
        const auto buffer = buffers.find(record.binding);
        if (buffer == buffers.end())
        {
            // Carrying on after a missing buffer lets one run report all the missing bindings.
            ADD_FAILURE() << "no buffer for binding " << record.name;
            continue;
        }
        // With VK_WHOLE_SIZE a dynamic descriptor may only be bound at dynamic offset 0, which is
        // what DispatchCompute passes.
        const VkDescriptorBufferInfo bufferInfo{buffer->second->Get(), 0, VK_WHOLE_SIZE};
        const VkWriteDescriptorSet write{.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET,
                                         .dstSet = set,
                                         .dstBinding = record.binding,
                                         .descriptorCount = 1,
                                         .descriptorType = record.type,
                                         .pBufferInfo = &bufferInfo};
        vkUpdateDescriptorSets(device, 1, &write, 0, nullptr);
    }
    return set;
}
}  // namespace

void DispatchCompute(const Compute::SPIRVComputeProgram& program,
                     const std::map<uint32_t, const HostBuffer*>& buffers,
                     const std::vector<std::byte>& pushConstants, uint32_t groupCount)
{
    const VkDevice device = TestDevice();
    std::vector<VkDescriptorPoolSize> poolSizes;
    // Types may repeat, because Vulkan adds up the entries: two storage buffers give two entries
    // of 1 and room for two.
    for (const BindingRecord& record : program.GetLayout().bindings) poolSizes.push_back({record.type, 1});
    const VkDescriptorPoolCreateInfo poolInfo{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO,
                                              .maxSets = 1,
                                              .poolSizeCount = static_cast<uint32_t>(poolSizes.size()),
                                              .pPoolSizes = poolSizes.data()};
    const auto pool = MakeOwned<OwnedDescriptorPool>(vkCreateDescriptorPool, device, poolInfo);
    const VkDescriptorSet set = AllocateAndWriteSet(program, pool.Get(), buffers);
    const uint32_t dynamicCount = program.GetLayout().GetDynamicOffsetCount();
    // Vulkan expects exactly one offset for each dynamic descriptor in the bound set, so the count
    // comes from the layout.
    const std::vector<uint32_t> dynamicOffsets(dynamicCount, 0);

    const VkComputePipelineCreateInfo pipelineInfo{.sType = VK_STRUCTURE_TYPE_COMPUTE_PIPELINE_CREATE_INFO,
                                                   .stage = program.GetStageCreateInfo(),
                                                   .layout = program.GetPipelineLayout()};
    VkPipeline createdPipeline = VK_NULL_HANDLE;
    vkCreateComputePipelines(device, VK_NULL_HANDLE, 1, &pipelineInfo, nullptr, &createdPipeline);
    const OwnedPipeline pipeline(device, createdPipeline);

    const CommandResources commandResources = MakeCommandResources(device, TestQueueFamily());
    const VkCommandBuffer commands = commandResources.commandBuffer;
    const VkCommandBufferBeginInfo beginInfo{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO,
                                             .flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT};
    vkBeginCommandBuffer(commands, &beginInfo);
    vkCmdBindPipeline(commands, VK_PIPELINE_BIND_POINT_COMPUTE, pipeline.Get());
    // Vulkan forbids a push of size 0, so an empty vector skips the call.
    if (!pushConstants.empty())
        vkCmdPushConstants(commands, program.GetPipelineLayout(), VK_SHADER_STAGE_COMPUTE_BIT, 0,
                           static_cast<uint32_t>(pushConstants.size()), pushConstants.data());
    vkCmdBindDescriptorSets(commands, VK_PIPELINE_BIND_POINT_COMPUTE, program.GetPipelineLayout(), 0, 1, &set,
                            dynamicCount, dynamicOffsets.data());
    vkCmdDispatch(commands, groupCount, 1, 1);
    vkEndCommandBuffer(commands);

    VkQueue queue = VK_NULL_HANDLE;
    // The queue must come from the family the command resources were made for.
    vkGetDeviceQueue(device, TestQueueFamily(), 0, &queue);
    const VkSubmitInfo submit{
        .sType = VK_STRUCTURE_TYPE_SUBMIT_INFO, .commandBufferCount = 1, .pCommandBuffers = &commands};
    vkQueueSubmit(queue, 1, &submit, VK_NULL_HANDLE);
    // No fence is used. The command buffer, pipeline and pool are released when this function
    // returns, so the GPU must be done with them here.
    vkQueueWaitIdle(queue);
}
}  // namespace ZelvarTests
