// Creation of the concrete program kinds the registry compiles. The registry knows programs only
// as SPIRVShaderProgram; each kind's folder (Rasterization/, RayTracing/, Compute/) defines its
// function beside its program class.
#pragma once

#include "Core/Shaders/SPIRVShader.h"
#include "Core/Shaders/SPIRVShaderProgram.h"

#include <vulkan/vulkan.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
// Vertex, optional geometry and pixel stages in the given order.
std::unique_ptr<SPIRVShaderProgram> MakeRasterizationProgram(
    const std::vector<std::shared_ptr<SPIRVShader>>& shaders, VkDevice device);
// One ray-tracing library module.
std::unique_ptr<SPIRVShaderProgram> MakeRayTracingProgram(std::span<const uint32_t> code, VkDevice device);
// One compute module.
std::unique_ptr<SPIRVShaderProgram> MakeComputeProgram(std::span<const uint32_t> code, VkDevice device);
}  // namespace ZelvarEngine::Rendering::Vulkan
