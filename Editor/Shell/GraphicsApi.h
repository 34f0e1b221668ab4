// The graphics APIs the launcher offers, coded as the editor core's ApplicationConfig expects.
#pragma once

#include <cstdint>

namespace ZelvarEditor::GUI::QT
{
enum GraphicsApi : int32_t
{
    GraphicsApiDirectX12 = 0,
    GraphicsApiVulkan = 1,
};

// DirectX 12 exists only on Windows; elsewhere Vulkan is the one choice.
constexpr bool IsDirectX12Available()
{
#ifdef _WIN32
    return true;
#else
    return false;
#endif
}

inline const char* GraphicsApiName(int32_t api)
{
    return api == GraphicsApiVulkan ? "Vulkan" : "DirectX 12";
}
}  // namespace ZelvarEditor::GUI::QT
