// The renderer library keeps its own engine log (the engine core is linked into it privately).
// A host that loads the library at run time asks for the entries logged from then on.
#pragma once

#include "Core/RendererExport.h"

#include <cstdint>

// Receives one log entry: its text and its ZelvarEngine::LogLevel.
using ZelvarRendererLogSink = void (*)(const char* message, int32_t level);

// From this call on, every entry the renderer logs is also handed to `sink` on the logging
// thread; a later call replaces the sink and null stops the forwarding. The sink must not log
// into the renderer's own log.
extern "C" ZELVAR_RENDERER_EXPORT void ZelvarForwardRendererLog(ZelvarRendererLogSink sink);
