// The payload of an asset file dragged from the asset browser: its absolute path under a type of
// the editor's own, read by the browser itself (moves), the scene view, the hierarchy and the
// inspector's asset fields.
#pragma once

#include <QString>

class QMimeData;

namespace ZelvarEditor::GUI::QT
{
inline constexpr char kPathDragFormat[] = "path_drag_item";

// The drag payload for the entry at `path`.
QMimeData* CreatePathDragData(const QString& path);
// The path a drag carries; empty when it carries no browser entry.
QString DraggedAssetPath(const QMimeData& data);
}  // namespace ZelvarEditor::GUI::QT
