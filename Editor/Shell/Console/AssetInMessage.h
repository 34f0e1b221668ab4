// Finds the asset a console message names, so that double-clicking the message can choose it.
#pragma once

#include <QString>

namespace ZelvarEditor::GUI::QT
{
// The absolute path of the first file or folder inside the project's Assets folder that `message`
// names, written relative to `projectFolder` ("Assets/Materials/Red.zmat", as the console shows
// paths); the longest such path that exists wins, so names with spaces are found whole. Empty when
// there is none.
QString AssetInMessage(const QString& message, const QString& projectFolder);
}  // namespace ZelvarEditor::GUI::QT
