// The editor program's main sequence: launcher, editor core start-up behind the splash, the offer
// of work a crashed session left unsaved, the main window and the event loop with the recovery
// copy kept up to date, and saving the open scene's path on quit.
#pragma once

class QApplication;

namespace ZelvarEditor::GUI::QT
{
// Runs the editor on an application created from the program's arguments. Returns the event
// loop's exit code, or 0 when the launcher is dismissed.
int RunEditor(QApplication& application);
}  // namespace ZelvarEditor::GUI::QT
