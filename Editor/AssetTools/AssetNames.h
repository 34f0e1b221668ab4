// The rules a new name of an asset file or folder must follow.
#pragma once

#include <QFileInfo>
#include <QString>

namespace ZelvarEditor::GUI::QT
{
// The name the browser shows and edits: a folder's whole name, a file's name without its last
// extension (which a rename keeps).
QString EditableName(const QFileInfo& entry);

// Why `name` (already trimmed) cannot become the new base name of `entry`, or an empty string
// when it can: it must be non-empty, hold no "/", "\" or "..", and not name an existing entry
// of the same folder once the entry's extension is added.
QString RenameRefusal(const QString& name, const QFileInfo& entry);
}  // namespace ZelvarEditor::GUI::QT
