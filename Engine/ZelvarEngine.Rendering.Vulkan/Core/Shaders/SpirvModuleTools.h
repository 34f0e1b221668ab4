// SPIRV-Tools steps of a shader compile for Vulkan 1.3: legalising and optimising, linking
// several stage modules into one library module, and validating the result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ZelvarEngine::Rendering::Vulkan
{
// Rewrites `words` in place: HLSL legalisation passes when `legalize`, performance passes when
// `optimize`. False with the optimiser's messages in `error` on failure.
bool OptimizeModule(std::vector<uint32_t>& words, bool legalize, bool optimize, std::string& error);
// Links modules that each export their own entry points into one module.
bool LinkModules(const std::vector<std::vector<uint32_t>>& modules, std::vector<uint32_t>& linked,
                 std::string& error);
// Checks the module against SPIR-V and Vulkan 1.3 rules.
bool ValidateModule(const std::vector<uint32_t>& words, std::string& error);
}  // namespace ZelvarEngine::Rendering::Vulkan
