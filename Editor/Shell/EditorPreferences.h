// The per-project preferences file: the project folder's "ZelvarEditorPrefs.ini" (INI format),
// which remembers the scene that was open when the editor last quit and the recently opened scenes.
#pragma once

#include <QString>
#include <QStringList>

#include <string>

namespace ZelvarEditor::GUI::QT
{
// `list` with `item` moved (or added) to the front, cut to `limit` entries: a recent-items list.
QStringList MostRecentFirst(QStringList list, const QString& item, int limit);

class EditorPreferences
{
public:
    static QString FilePath(const std::string& projectPath);
    // The remembered scene path; empty when the file or the key is missing.
    static std::string ReadLastOpenedScene(const std::string& projectPath);
    // Remembers `scenePath`; a file that cannot be written is logged as a warning.
    static void WriteLastOpenedScene(const std::string& projectPath, const std::string& scenePath);
    // The recently opened scenes' project-relative paths, the latest first.
    static QStringList ReadRecentScenes(const std::string& projectPath);
    // Puts `scenePath` first in the recent scenes, keeping at most kRecentSceneCount of them.
    static void RememberRecentScene(const std::string& projectPath, const std::string& scenePath);

    static constexpr int kRecentSceneCount = 10;
};
}  // namespace ZelvarEditor::GUI::QT
