// Saving the open scene as the user sees it: its name, a failed save in a message box, and
// unsaved changes offered for saving before they would be lost.
#pragma once

#include <QString>

class QWidget;

namespace ZelvarEditor::GUI::QT
{
// The open scene's name as the panels show it: its file name without the extension, or
// "Default Scene" while it has no file.
QString OpenSceneName();

// Saves the open scene. A failure is shown in a message box naming the file and the reason, besides
// the log; the scene and its unsaved changes stay as they were.
bool SaveOpenScene(QWidget* parent);

// Before the open scene is closed or replaced: when it has unsaved changes, asks whether to save
// them. True when the caller may go on (nothing unsaved, saved, or discarded); false when the
// user cancels or the save fails.
bool ResolveUnsavedChanges(QWidget* parent);
}  // namespace ZelvarEditor::GUI::QT
