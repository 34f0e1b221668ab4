/*
 * Switches Vulkan validation on through two environment variables, either as entries for a child
 * process or directly in this one.
 */
#include "ValidationSettings.h"

#include <cstdlib>

namespace ZelvarTestSupport
{
namespace
{
constexpr const char* kValidationVariable = "ZELVAR_VULKAN_VALIDATION";
constexpr const char* kLayerSettingsVariable = "VK_LAYER_SETTINGS_PATH";
}  // namespace

std::vector<std::string> ValidationEnvironment()
{
    return {std::string(kValidationVariable) + "=1",
            std::string(kLayerSettingsVariable) + "=" + ZELVAR_LAYER_SETTINGS_FILE};
}

bool RequestValidation()
{
    // The last argument, 0, is what leaves a value already set in place.
    setenv(kValidationVariable, "1", 0);
    setenv(kLayerSettingsVariable, ZELVAR_LAYER_SETTINGS_FILE, 0);
    return true;
}
}  // namespace ZelvarTestSupport
