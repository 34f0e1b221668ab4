// Tells the editor that the open scene was edited in place by an inspector.
#pragma once

namespace ZelvarEditor::GUI::QT
{
// The open scene now holds unsaved changes and the views draw them at once.
void ShowSceneEdit();
}  // namespace ZelvarEditor::GUI::QT
