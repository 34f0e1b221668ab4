// Writes JSON the way every engine file is written: four spaces per level, one member or
// element per line, arrays of plain values on one line. Tools that print JSON use it too.
#pragma once

#include <boost/json/value.hpp>

#include <ostream>

namespace ZelvarEngine
{
void WritePrettyJson(std::ostream& out, const boost::json::value& value);
}  // namespace ZelvarEngine
