// The renderer library's C entry point, which the editor core looks up at run time.
#pragma once

#include "Core/RendererExport.h"

#include <ZelvarEngine/Rendering/GPUDeviceManager.h>

// Creates and initialises the process's device manager. Null when the device could not be
// initialised (no usable device, or the built-in programs could not be loaded); the reason
// goes to the log and stderr. A successful manager lives until the process ends.
extern "C" ZELVAR_RENDERER_EXPORT ZelvarEngine::Rendering::GPUDeviceManager* CreateVulkanApplication();
