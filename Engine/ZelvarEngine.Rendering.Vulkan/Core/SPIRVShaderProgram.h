// Base of the SPIR-V programs: the device, the program sampler and the reflected layout.
#pragma once

#include "Core/ProgramLayout.h"

#include <ZelvarEngine/Rendering/Shader.h>

#include <vulkan/vulkan.h>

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
    ~SPIRVShaderProgram() override;

    SPIRVShaderProgram(const SPIRVShaderProgram&) = delete;
    SPIRVShaderProgram& operator=(const SPIRVShaderProgram&) = delete;

    VkDevice GetDevice() const { return m_device; }
    const ProgramLayout& GetLayout() const { return m_layout; }
    // Immutable sampler of the program's plain sampler bindings; null in ray-tracing programs.
    VkSampler GetSampler() const { return m_sampler; }
    // The entry points the program's modules export, in stage order.
    virtual std::vector<ProgramEntryPoint> GetEntryPoints() const = 0;
    // Why a module could not be reflected; empty when every module was read.
    virtual std::string GetReflectionError() const = 0;

protected:
    explicit SPIRVShaderProgram(VkDevice device) : m_device(device) {}
    void CreateSampler();

    VkDevice m_device;
    VkSampler m_sampler = VK_NULL_HANDLE;
    ProgramLayout m_layout;
};

// A sampler with the program sampler's settings: linear filtering, repeat addressing, LOD 0.
VkResult CreateProgramSampler(VkDevice device, VkSampler& outSampler);
}  // namespace ZelvarEngine::Rendering::Vulkan
