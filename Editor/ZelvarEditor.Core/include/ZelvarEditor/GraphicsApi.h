// The graphics APIs the editor knows, coded as ApplicationConfig::graphicApi and the launcher's
// rows: 0 = DirectX 12, 1 = Vulkan.
#pragma once

#include <cstdint>

namespace ZelvarEditor::Core
{
enum GraphicApi : int32_t
{
    DirectX12 = 0,
    Vulkan = 1,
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

inline const char* GraphicApiName(int32_t api)
{
    return api == Vulkan ? "Vulkan" : "DirectX 12";
}
}  // namespace ZelvarEditor::Core
