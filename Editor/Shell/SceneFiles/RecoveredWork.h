// At start, the work a session that did not end normally left in its recovery copy: offered
// back ("Recover unsaved changes to Main from 14:03?" Restore / Discard) before the main window
// opens. Restored work is unsaved again, exactly as the user had it: the scene with its changed
// mark, and each material's values with its entry among the unsaved assets.
#pragma once

#include <ZelvarEditor/RecoveryCopy.h>

#include <string>

class QWidget;

namespace ZelvarEditor::GUI::QT
{
// Puts the copy's work back into the open project. False, with the reason in `error`, when the
// scene cannot be restored; a material that cannot be restored is logged and skipped.
bool RestoreRecoveredWork(const Core::RecoveryCopy& copy, std::string& error);

// When the project has a recovery copy, asks whether to restore it: Restore puts it back, Discard
// removes it. A copy that cannot be restored (unreadable, another project's, naming files outside
// Assets) is reported in a message box and the log, and set aside.
void OfferRecoveredWork(QWidget* parent);
}  // namespace ZelvarEditor::GUI::QT
