// What the asset browser does with a drop, shared by its grid and its address bar: moves of
// entries dragged inside the browser ("path_drag_item") and imports of files from outside.
#pragma once

#include "AssetDrag.h"

#include <ZelvarEditor/AssetRegistry.h>

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

class QDropEvent;
class QMimeData;
class QWidget;

namespace ZelvarEditor::GUI::QT
{
class ImportQueue;

class AssetDrops
{
public:
    AssetDrops(std::shared_ptr<Core::AssetRegistry> registry, QString rootPath, ImportQueue* imports);

    // Whether the dragged entry may move into `targetFolder`: the drag started in this program,
    // the entry and the folder both resolve (links followed) inside the Assets folder, and the
    // folder is neither the entry nor inside it.
    bool AcceptsMove(const QDropEvent& event, const QString& targetFolder) const;
    // Whether the event carries local files to import.
    static bool HasExternalFiles(const QDropEvent& event);

    // Moves the dragged entry into `targetFolder` when AcceptsMove allows it.
    bool Move(const QDropEvent& event, const QString& targetFolder) const;
    // Queues the dropped local files for import into `folder`.
    void Import(const QDropEvent& event, const QString& folder) const;

private:
    bool ResolvesInsideAssets(const QString& path) const;

    std::shared_ptr<Core::AssetRegistry> m_registry;
    QString m_rootPath;
    ImportQueue* m_imports;
};
}  // namespace ZelvarEditor::GUI::QT
