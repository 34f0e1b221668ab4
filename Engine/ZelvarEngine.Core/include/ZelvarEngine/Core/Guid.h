// 16-byte UUIDs and their text form (36 lower-case hex digits in groups 8-4-4-4-12).
#pragma once

#include <boost/uuid/uuid.hpp>

#include <string>
#include <string_view>

namespace ZelvarEngine
{
using Guid = boost::uuids::uuid;

std::string GuidToString(const Guid& guid);
// Parses the usual text forms (braces allowed); malformed text yields the nil UUID.
Guid GuidFromString(std::string_view text);
// A fresh random (version 4) UUID.
Guid NewGuid();
}  // namespace ZelvarEngine
