/*
 * Passes the editor's GUID requests straight to the engine, adding no checks, so the engine alone
 * decides what malformed text yields.
 */
#include <ZelvarEditor/GuidGenerator.h>

namespace ZelvarEditor::Core
{
std::string GuidGenerator::GUIDToString(const ZelvarEngine::Guid& guid)
{
    return ZelvarEngine::GuidToString(guid);
}

ZelvarEngine::Guid GuidGenerator::GenerateGUIDFromString(const std::string& text)
{
    return ZelvarEngine::GuidFromString(text);
}

ZelvarEngine::Guid GuidGenerator::GenerateGUID()
{
    return ZelvarEngine::NewGuid();
}
}  // namespace ZelvarEditor::Core
