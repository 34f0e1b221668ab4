// The rules a new name of an asset file or folder must follow.
#pragma once

#include <QFileInfo>
#include <QString>

#include <filesystem>

namespace ZelvarEditor::GUI::QT
{
// The name the browser shows and edits: a folder's whole name, a file's name without its last
// extension (which a rename keeps).
QString EditableName(const QFileInfo& entry);

// Why `name` (already trimmed) cannot become the new base name of `entry`, or an empty string
// when it can: it must follow the editor core's rule for names (NameRefusal), hold no "..", and
// not name an existing entry of the same folder once the entry's extension is added.
QString RenameRefusal(const QString& name, const QFileInfo& entry);

// Why new assets of `kind` ("scene", "material") cannot go into `folder`, or an empty string
// when they can: the folder must be the project's `assets` folder or lie inside it, once links
// and ".." are resolved.
QString FolderRefusal(const std::filesystem::path& folder, const std::filesystem::path& assets,
                      const QString& kind);
}  // namespace ZelvarEditor::GUI::QT
