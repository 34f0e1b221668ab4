// UUID helpers for the editor: text form and fresh UUIDs, over the engine core's Guid.
#pragma once

#include <ZelvarEngine/Core/Guid.h>

#include <string>

namespace ZelvarEditor::Core
{
class GuidGenerator
{
public:
    // 36 lower-case hexadecimal digits in groups 8-4-4-4-12.
    static std::string GUIDToString(const ZelvarEngine::Guid& guid);
    // The UUID written in `text` (braces and upper case accepted); the nil UUID for malformed text.
    static ZelvarEngine::Guid GenerateGUIDFromString(const std::string& text);
    // A fresh random UUID.
    static ZelvarEngine::Guid GenerateGUID();
};
}  // namespace ZelvarEditor::Core
