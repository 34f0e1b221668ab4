// Help > About Zelvar: what a bug report needs to name, the editor's version, whether the Vulkan
// renderer runs, and the Qt version it runs on.
#pragma once

#include <QString>

class QWidget;

namespace ZelvarEditor::GUI::QT
{
// "Zelvar 0.1.0", then the renderer and Qt, one per line (plain text).
QString AboutText();
void ShowAboutBox(QWidget* parent);
}  // namespace ZelvarEditor::GUI::QT
