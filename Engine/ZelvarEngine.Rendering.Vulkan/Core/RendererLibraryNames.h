// The renderer library's file name and the C symbols it exports, for the components that load
// it at run time. Header only: exposed through ZelvarEngine.Rendering.Vulkan.Names, which links
// nothing.
#pragma once

namespace ZelvarEngine::Rendering::Vulkan
{
inline constexpr const char* kRendererLibraryFile = "libZelvarEngine.Rendering.Vulkan.so";
// CreateVulkanApplication (CreateVulkanApplication.h).
inline constexpr const char* kCreateApplicationSymbol = "CreateVulkanApplication";
// ZelvarVulkanValidationErrorCount (Device/VulkanValidation.h).
inline constexpr const char* kValidationErrorCountSymbol = "ZelvarVulkanValidationErrorCount";
// ZelvarForwardRendererLog (RendererLogForwarding.h).
inline constexpr const char* kForwardLogSymbol = "ZelvarForwardRendererLog";
}  // namespace ZelvarEngine::Rendering::Vulkan
