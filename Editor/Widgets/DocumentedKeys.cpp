#include "DocumentedKeys.h"

namespace ZelvarEditor::GUI::QT
{
namespace
{
// Filled while the program's static objects are made, before any window exists.
std::vector<DocumentedKey>& Registry()
{
    static std::vector<DocumentedKey> keys;
    return keys;
}
}  // namespace

DocumentKey::DocumentKey(const char* panel, const char* name, const char* keys, const char* description)
{
    Registry().push_back({QString::fromUtf8(panel), QString::fromUtf8(name), QString::fromUtf8(keys),
                          QString::fromUtf8(description)});
}

const std::vector<DocumentedKey>& DocumentedKeys()
{
    return Registry();
}
}  // namespace ZelvarEditor::GUI::QT
