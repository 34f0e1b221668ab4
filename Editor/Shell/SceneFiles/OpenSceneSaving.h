// Saving the user's work as the user sees it: the open scene's name, a failed save in a message
// box, and unsaved changes of the scene and of edited assets offered for saving before they would
// be lost.
#pragma once

#include <QString>

class QWidget;

namespace ZelvarEditor::GUI::QT
{
// The open scene's name as the panels show it: its file name without the extension, or
// "Default Scene" while it has no file.
QString OpenSceneName();

// Work as the editor names it: the scene's name (when given), then the numbers of materials and
// shaders: "Main", "Main and 1 material", "Main, 2 materials and 1 shader", "1 material".
QString WorkName(const QString& sceneName, int materials, int shaders);

// What has unsaved changes, as the title and the question name it; empty when everything is saved.
QString UnsavedWorkName();

// Saves the open scene. A failure is shown in a message box naming the file and the reason, besides
// the log; the scene and its unsaved changes stay as they were.
bool SaveOpenScene(QWidget* parent);

// Before the open scene is closed or replaced: when it or an edited asset has unsaved changes,
// asks whether to save them all ("Save changes to Main and 1 material?", each listed below).
// Discard drops the assets' edits. True when the caller may go on (nothing unsaved, saved, or
// discarded); false when the user cancels or a save fails.
bool ResolveUnsavedChanges(QWidget* parent);

// Saves the open scene when it has unsaved changes, then every edited asset; a failure is shown
// in a message box and stops there.
bool SaveUnsavedWork(QWidget* parent);
}  // namespace ZelvarEditor::GUI::QT
