// Chooses the project folder the editor opens.
#pragma once

#include <filesystem>
#include <string>

namespace ZelvarEditor::Core
{
// `requested` when not empty; else $ZELVAR_PROJECT when set; else the working directory when it
// has an "Assets" folder and is not `applicationDirectory`; else "SampleProject" in `applicationDirectory`.
// Absolute, normalised, without a trailing separator.
std::filesystem::path ChooseProjectPath(const std::string& requested,
                                        const std::string& applicationDirectory);
}  // namespace ZelvarEditor::Core
