// Creates the renderer's device manager and reports through the exit code whether it came back:
// 0 with a manager, 3 without. Run from a folder whose built-in shaders the test controls.
#include "Core/CreateVulkanApplication.h"

int main()
{
    return CreateVulkanApplication() != nullptr ? 0 : 3;
}
