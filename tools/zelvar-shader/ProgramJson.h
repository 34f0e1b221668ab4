// A compiled program as JSON: what the engine will bind to it and what a material may edit.
#pragma once

#include "Core/Shaders/SPIRVShaderProgram.h"

#include <boost/json/value.hpp>

namespace ZelvarTools
{
boost::json::value ProgramToJson(const ZelvarEngine::Rendering::Vulkan::SPIRVShaderProgram& program);
}  // namespace ZelvarTools
