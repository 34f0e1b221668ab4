/*
 * Stores a dragged path as UTF-8 bytes under kPathDragFormat and decodes it the same way, so
 * non-ASCII characters survive.
 */
#include "AssetDrag.h"

#include <QMimeData>

namespace ZelvarEditor::GUI::QT
{
QMimeData* CreatePathDragData(const QString& path)
{
    auto* data = new QMimeData();
    data->setData(QString::fromLatin1(kPathDragFormat), path.toUtf8());
    return data;
}

QString DraggedAssetPath(const QMimeData& data)
{
    return QString::fromUtf8(data.data(QString::fromLatin1(kPathDragFormat)));
}
}  // namespace ZelvarEditor::GUI::QT
