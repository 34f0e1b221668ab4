// Writes JSON indented by two spaces per level, one member or element per line.
#pragma once

#include <boost/json/value.hpp>

#include <ostream>

namespace ZelvarTools
{
void WritePrettyJson(std::ostream& out, const boost::json::value& value, int depth = 0);
}  // namespace ZelvarTools
