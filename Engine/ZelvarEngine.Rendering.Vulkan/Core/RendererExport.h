// Marks the few symbols the renderer library exports; everything else is hidden.
#pragma once

#define ZELVAR_RENDERER_EXPORT __attribute__((visibility("default")))
