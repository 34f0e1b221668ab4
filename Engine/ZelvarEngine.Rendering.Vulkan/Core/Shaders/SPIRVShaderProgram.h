// Base of the SPIR-V programs: the device, the program sampler and the reflected layout.
#pragma once

#include "Core/Resources/VulkanHandle.h"
#include "Core/Shaders/ProgramLayout.h"

#include <ZelvarEngine/Rendering/Shader.h>

#include <vulkan/vulkan.h>

#include <optional>
#include <string>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
struct ProgramEntryPoint
{
    std::string name;
    VkShaderStageFlagBits stage = VK_SHADER_STAGE_VERTEX_BIT;
};

class SPIRVShaderProgram : public ZelvarEngine::Rendering::ShaderProgram
{
public:
    SPIRVShaderProgram(const SPIRVShaderProgram&) = delete;
    SPIRVShaderProgram& operator=(const SPIRVShaderProgram&) = delete;

    VkDevice GetDevice() const { return m_device; }
    const ProgramLayout& GetLayout() const { return m_layout; }
    // Immutable sampler of the program's plain sampler bindings; null in ray-tracing programs.
    VkSampler GetSampler() const { return m_sampler.Get(); }
    // The entry points the program's modules export, in stage order.
    virtual std::vector<ProgramEntryPoint> GetEntryPoints() const = 0;
    // Why a module could not be reflected; empty when every module was read.
    virtual std::string GetReflectionError() const = 0;
    // The editable values and texture slots a material of this program offers; none by default.
    virtual std::optional<ProgramPropertyList> BuildMaterialPropertyList() const { return std::nullopt; }

protected:
    explicit SPIRVShaderProgram(VkDevice device) : m_device(device) {}
    void CreateSampler();

    VkDevice m_device;
    OwnedSampler m_sampler;
    ProgramLayout m_layout;
};

// A sampler with the program sampler's settings: linear filtering, repeat addressing, LOD 0.
// Empty when creation fails.
OwnedSampler CreateProgramSampler(VkDevice device);
}  // namespace ZelvarEngine::Rendering::Vulkan
