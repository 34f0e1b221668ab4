// The per-project preferences file: the project folder's "ZelvarEditorPrefs.ini" (INI format),
// which remembers the scene that was open when the editor last quit.
#pragma once

#include <QString>

#include <string>

namespace ZelvarEditor::GUI::QT
{
class EditorPreferences
{
public:
    static QString FilePath(const std::string& projectPath);
    // The remembered scene path; empty when the file or the key is missing.
    static std::string ReadLastOpenedScene(const std::string& projectPath);
    // Remembers `scenePath`; a file that cannot be written is logged as a warning.
    static void WriteLastOpenedScene(const std::string& projectPath, const std::string& scenePath);
};
}  // namespace ZelvarEditor::GUI::QT
