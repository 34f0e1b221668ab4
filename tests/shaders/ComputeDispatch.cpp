#include "ComputeDispatch.h"

#include "ShaderTestFixture.h"

#include <cstring>

namespace ZelvarTests
{
using namespace ZelvarEngine::Rendering::Vulkan;

HostBuffer::HostBuffer(VkDeviceSize size, VkBufferUsageFlags usage) : m_device(TestDevice()), m_size(size)
{
    const VkBufferCreateInfo bufferInfo{.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO,
                                        .size = size,
                                        .usage = usage,
                                        .sharingMode = VK_SHARING_MODE_EXCLUSIVE};
    vkCreateBuffer(m_device, &bufferInfo, nullptr, &m_buffer);
    VkMemoryRequirements requirements;
    vkGetBufferMemoryRequirements(m_device, m_buffer, &requirements);
    VkPhysicalDeviceMemoryProperties properties;
    vkGetPhysicalDeviceMemoryProperties(TestPhysicalDevice(), &properties);
    const VkMemoryPropertyFlags wanted =
        VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
    uint32_t type = 0;
    while (!((requirements.memoryTypeBits >> type) & 1u) ||
           (properties.memoryTypes[type].propertyFlags & wanted) != wanted)
        ++type;
    const VkMemoryAllocateInfo allocateInfo{.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO,
                                            .allocationSize = requirements.size,
                                            .memoryTypeIndex = type};
    vkAllocateMemory(m_device, &allocateInfo, nullptr, &m_memory);
    vkBindBufferMemory(m_device, m_buffer, m_memory, 0);
}

HostBuffer::~HostBuffer()
{
    vkDestroyBuffer(m_device, m_buffer, nullptr);
    vkFreeMemory(m_device, m_memory, nullptr);
}

void HostBuffer::Write(const void* data, size_t bytes)
{
    void* mapped = nullptr;
    vkMapMemory(m_device, m_memory, 0, m_size, 0, &mapped);
    std::memcpy(mapped, data, bytes);
    vkUnmapMemory(m_device, m_memory);
}

void HostBuffer::Read(void* data, size_t bytes) const
{
    void* mapped = nullptr;
    vkMapMemory(m_device, m_memory, 0, m_size, 0, &mapped);
    std::memcpy(data, mapped, bytes);
    vkUnmapMemory(m_device, m_memory);
}

namespace
{
VkDescriptorSet AllocateAndWriteSet(const Compute::SPIRVComputeProgram& program, VkDescriptorPool& pool,
                                    const std::map<uint32_t, const HostBuffer*>& buffers,
                                    uint32_t& dynamicCount)
{
    const VkDevice device = TestDevice();
    std::vector<VkDescriptorPoolSize> poolSizes;
    for (const BindingRecord& record : program.GetLayout().bindings) poolSizes.push_back({record.type, 1});
    const VkDescriptorPoolCreateInfo poolInfo{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO,
                                              .maxSets = 1,
                                              .poolSizeCount = static_cast<uint32_t>(poolSizes.size()),
                                              .pPoolSizes = poolSizes.data()};
    vkCreateDescriptorPool(device, &poolInfo, nullptr, &pool);
    const VkDescriptorSetAllocateInfo setInfo{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO,
                                              .descriptorPool = pool,
                                              .descriptorSetCount = 1,
                                              .pSetLayouts = program.GetSetLayouts().data()};
    VkDescriptorSet set = VK_NULL_HANDLE;
    vkAllocateDescriptorSets(device, &setInfo, &set);

    dynamicCount = program.GetLayout().GetDynamicOffsetCount();
    for (const BindingRecord& record : program.GetLayout().bindings)
    {
        const auto buffer = buffers.find(record.binding);
        if (buffer == buffers.end())
        {
            ADD_FAILURE() << "no buffer for binding " << record.name;
            continue;
        }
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
    VkDescriptorPool pool = VK_NULL_HANDLE;
    uint32_t dynamicCount = 0;
    const VkDescriptorSet set = AllocateAndWriteSet(program, pool, buffers, dynamicCount);
    const std::vector<uint32_t> dynamicOffsets(dynamicCount, 0);

    const VkComputePipelineCreateInfo pipelineInfo{.sType = VK_STRUCTURE_TYPE_COMPUTE_PIPELINE_CREATE_INFO,
                                                   .stage = program.GetStageCreateInfo(),
                                                   .layout = program.GetPipelineLayout()};
    VkPipeline pipeline = VK_NULL_HANDLE;
    vkCreateComputePipelines(device, VK_NULL_HANDLE, 1, &pipelineInfo, nullptr, &pipeline);

    const VkCommandPoolCreateInfo commandPoolInfo{.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO,
                                                  .queueFamilyIndex = TestQueueFamily()};
    VkCommandPool commandPool = VK_NULL_HANDLE;
    vkCreateCommandPool(device, &commandPoolInfo, nullptr, &commandPool);
    const VkCommandBufferAllocateInfo commandInfo{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO,
                                                  .commandPool = commandPool,
                                                  .level = VK_COMMAND_BUFFER_LEVEL_PRIMARY,
                                                  .commandBufferCount = 1};
    VkCommandBuffer commands = VK_NULL_HANDLE;
    vkAllocateCommandBuffers(device, &commandInfo, &commands);
    const VkCommandBufferBeginInfo beginInfo{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO,
                                             .flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT};
    vkBeginCommandBuffer(commands, &beginInfo);
    vkCmdBindPipeline(commands, VK_PIPELINE_BIND_POINT_COMPUTE, pipeline);
    if (!pushConstants.empty())
        vkCmdPushConstants(commands, program.GetPipelineLayout(), VK_SHADER_STAGE_COMPUTE_BIT, 0,
                           static_cast<uint32_t>(pushConstants.size()), pushConstants.data());
    vkCmdBindDescriptorSets(commands, VK_PIPELINE_BIND_POINT_COMPUTE, program.GetPipelineLayout(), 0, 1, &set,
                            dynamicCount, dynamicOffsets.data());
    vkCmdDispatch(commands, groupCount, 1, 1);
    vkEndCommandBuffer(commands);

    VkQueue queue = VK_NULL_HANDLE;
    vkGetDeviceQueue(device, TestQueueFamily(), 0, &queue);
    const VkSubmitInfo submit{
        .sType = VK_STRUCTURE_TYPE_SUBMIT_INFO, .commandBufferCount = 1, .pCommandBuffers = &commands};
    vkQueueSubmit(queue, 1, &submit, VK_NULL_HANDLE);
    vkQueueWaitIdle(queue);

    vkDestroyCommandPool(device, commandPool, nullptr);
    vkDestroyPipeline(device, pipeline, nullptr);
    vkDestroyDescriptorPool(device, pool, nullptr);
}
}  // namespace ZelvarTests
