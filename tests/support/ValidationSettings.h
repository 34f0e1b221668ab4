// How tests switch on the Khronos validation layer: the renderer's switch plus the layer
// settings file of this folder, which adds synchronization validation.
#pragma once

#include <string>
#include <vector>

namespace ZelvarTestSupport
{
// "NAME=value" entries that run a child process with validation on.
std::vector<std::string> ValidationEnvironment();

// Turns validation on for the renderer this process creates; values already in the environment
// are kept. Returns true, so that a namespace-scope constant can call it before main.
bool RequestValidation();
}  // namespace ZelvarTestSupport
