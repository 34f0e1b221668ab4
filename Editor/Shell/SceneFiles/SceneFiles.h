// Opening scene files from the File menu: the file dialog rooted at the project's Assets folder,
// the recent-scenes list and the rule that only scenes inside the Assets folder open.
#pragma once

#include <QString>

#include <filesystem>

class QMenu;
class QWidget;

namespace ZelvarEditor::GUI::QT
{
// Whether `path` is `folder` or lies inside it, once links and ".." are resolved.
bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder);

// Opens the scene file `file` (absolute, or relative to the project) after the open scene's
// unsaved-changes question. A file outside the project's Assets folder, or one that cannot be
// read, is refused with a message box and a log entry; the open scene then stays.
bool OpenSceneFile(QWidget* parent, const QString& file);

// Lets the user pick a scene file in a dialog rooted at the project's Assets folder and opens it.
void ChooseSceneToOpen(QWidget* parent);

// Refills `menu` with the project's recent scenes, each opening its scene; disabled when empty.
void FillRecentScenesMenu(QMenu* menu, QWidget* parent);
}  // namespace ZelvarEditor::GUI::QT
