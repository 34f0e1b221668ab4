/*
 * Keeps a table's memory mapped from Create until destruction or replacement. A non-null m_mapped
 * means this object holds the mapping, so it decides both validity and whether Unmap has work to
 * do; moves hand it over together with the memory.
 */
#include "Core/Resources/ShaderBindingTableBuffer.h"

#include <utility>

namespace ZelvarEngine::Rendering::Vulkan
{
ShaderBindingTableBuffer::~ShaderBindingTableBuffer()
{
    Unmap();
}

ShaderBindingTableBuffer::ShaderBindingTableBuffer(ShaderBindingTableBuffer&& other) noexcept
    : m_memory(std::move(other.m_memory)), m_mapped(std::exchange(other.m_mapped, nullptr))
{
}

ShaderBindingTableBuffer& ShaderBindingTableBuffer::operator=(ShaderBindingTableBuffer&& other) noexcept
{
    if (this != &other)
    {
        // Must come before the memory is replaced, because Unmap acts on the buffer m_memory holds
        // at that moment.
        Unmap();
        m_memory = std::move(other.m_memory);
        m_mapped = std::exchange(other.m_mapped, nullptr);
    }
    return *this;
}

ShaderBindingTableBuffer ShaderBindingTableBuffer::Create(
    const VulkanBufferFactory& factory, VkDeviceSize size,
    const VkPhysicalDeviceRayTracingPipelinePropertiesKHR& properties)
{
    ShaderBindingTableBuffer created;
    created.m_memory = AlignedDeviceBuffer::Create(
        factory, size, properties.shaderGroupBaseAlignment, VK_BUFFER_USAGE_SHADER_BINDING_TABLE_BIT_KHR,
        VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
    auto* mapped = created.m_memory ? static_cast<std::byte*>(created.m_memory.GetBuffer().Map()) : nullptr;
    if (mapped == nullptr)
    {
        // Here m_mapped is still null, so destroying created frees any memory without unmapping
        // it.
        return {};
    }
    // Map returns the start of the whole buffer, so the offset moves the pointer to the aligned
    // start: with an offset of 48, host writes begin at mapped + 48.
    created.m_mapped = mapped + created.m_memory.GetOffset();
    return created;
}

void ShaderBindingTableBuffer::Unmap()
{
    if (m_mapped != nullptr)
    {
        m_memory.GetBuffer().Unmap();
        m_mapped = nullptr;
    }
}
}  // namespace ZelvarEngine::Rendering::Vulkan
