// Looking up the renderer's built-in programs the hybrid passes draw, trace and compute with.
#pragma once

#include "Core/Shaders/VulkanShaderRegistery.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <memory>
#include <string>

namespace ZelvarEngine::Rendering::Vulkan::Hybrid
{
// The built-in program `name` as a `Program`; null, with an error naming it and what is lost
// without it, when the registry has no such program of that kind.
template <typename Program>
std::shared_ptr<Program> FindBuiltInProgram(const VulkanShaderRegistery& registry, const char* name,
                                            const char* consequence)
{
    const auto found = registry.internalPrograms.find(name);
    auto program = found == registry.internalPrograms.end()
                       ? nullptr
                       : std::dynamic_pointer_cast<Program>(found->second);
    if (!program)
    {
        Logger::LogError(std::string("Hybrid renderer: the built-in program \"") + name + "\" is missing; " +
                         consequence);
    }
    return program;
}
}  // namespace ZelvarEngine::Rendering::Vulkan::Hybrid
