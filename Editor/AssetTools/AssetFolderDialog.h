// Choosing the folder a creation dialog writes its new asset into: a folder picker, and the check
// that keeps new assets inside the project's Assets folder.
#pragma once

#include <QString>

#include <filesystem>
#include <optional>

class QWidget;

namespace ZelvarEditor::GUI::QT
{
// Asks for a folder with a non-native dialog opened at `start`; nothing when cancelled.
std::optional<std::filesystem::path> AskForFolder(const std::filesystem::path& start);
// Whether new assets of `kind` ("scene", "material") may go into `folder`; when not, logs why and
// tells the user in a message box over `parent` titled `title`.
bool AcceptAssetFolder(QWidget* parent, const QString& title, const std::filesystem::path& folder,
                       const std::filesystem::path& assets, const QString& kind);
}  // namespace ZelvarEditor::GUI::QT
