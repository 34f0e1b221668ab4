// The per-project preferences file: the project folder's "ZelvarEditorPrefs.ini" (INI format),
// which remembers the scene that was open when the editor last quit, the recently opened scenes,
// where the scene view's camera stood and which view mode it showed in each scene, and the steps
// the gizmo snaps in.
#pragma once

#include <QString>
#include <QStringList>

#include <ZelvarEditor/GizmoDrag.h>

#include <ZelvarEngine/Math/Transform.h>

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

    // The editor camera remembered for the scene at `scenePath`; false (and `camera` unchanged)
    // when none is remembered or the stored values are unreadable.
    static bool ReadEditorCamera(const std::string& projectPath, const std::string& scenePath,
                                 ZelvarEngine::Transform& camera);
    static void WriteEditorCamera(const std::string& projectPath, const std::string& scenePath,
                                  const ZelvarEngine::Transform& camera);

    // The name of the scene view's mode remembered for the scene at `scenePath`; empty when none is.
    static QString ReadSceneViewMode(const std::string& projectPath, const std::string& scenePath);
    static void WriteSceneViewMode(const std::string& projectPath, const std::string& scenePath,
                                   const QString& mode);

    // The gizmo's snapping steps; a missing, unreadable or non-positive step reads as its default.
    static Core::SnapSteps ReadSnapSteps(const std::string& projectPath);
    static void WriteSnapSteps(const std::string& projectPath, const Core::SnapSteps& steps);
};
}  // namespace ZelvarEditor::GUI::QT
