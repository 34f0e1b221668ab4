// The editor's dark look: one palette and one application style sheet for every window.
#pragma once

class QApplication;
class QPainter;
class QPalette;
class QPixmap;
class QRect;
class QString;

namespace ZelvarEditor::GUI::QT
{
QPalette CreateDarkPalette();
QString EditorStyleSheet();
// Installs the palette and the style sheet on the application.
void ApplyEditorLook(QApplication& application);
// Fills `target` with `picture` scaled to cover it, keeping its proportions (the middle is shown).
void DrawCoveringPicture(QPainter& painter, const QRect& target, const QPixmap& picture);
// Registers the editor's images under ":/ZelvarEditorWindow/". Safe to call more than once.
void InitializeEditorResources();
}  // namespace ZelvarEditor::GUI::QT
