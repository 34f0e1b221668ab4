/*
 * Decides whether a drag may become a move, and turns drops into registry moves or queued imports.
 * Move repeats the AcceptsMove test on the drop event itself, so it does not rely on an earlier
 * answer given while the drag was under way. The tests compare paths with links resolved, while
 * the registry receives the dragged path as it stands. Import only hands the files to the queue,
 * which works on them after the drop has returned.
 */
#include "AssetDrops.h"

#include "ImportQueue.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <QDropEvent>
#include <QMimeData>

#include <filesystem>

namespace ZelvarEditor::GUI::QT
{
namespace
{
std::filesystem::path StdPath(const QString& path)
{
    // Going through UTF-16 keeps names outside the system's narrow code page intact on Windows.
    return std::filesystem::path(path.toStdU16String());
}

// The path with every link resolved, or nothing when it does not exist.
std::optional<std::filesystem::path> Resolved(const QString& path)
{
    // With an error_code, canonical reports a missing path here instead of throwing.
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::canonical(StdPath(path), error);
    if (error)
    {
        return std::nullopt;
    }
    return resolved;
}

bool IsSameOrInside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    // Compares whole components: against /P/Assets, the path /P/Assets/Tex gives "Tex" and the
    // folder itself gives ".", both accepted, while /P/Assets2 gives "../Assets2" and is refused.
    // The result is empty when no relative path exists, as between two drives.
    const std::filesystem::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

QString DraggedPath(const QDropEvent& event)
{
    return DraggedAssetPath(*event.mimeData());
}
}  // namespace

AssetDrops::AssetDrops(std::shared_ptr<Core::AssetRegistry> registry, QString rootPath, ImportQueue* imports)
    : m_registry(std::move(registry)), m_rootPath(std::move(rootPath)), m_imports(imports)
{
}

bool AssetDrops::ResolvesInsideAssets(const QString& path) const
{
    const auto root = Resolved(m_rootPath);
    const auto resolved = Resolved(path);
    return root && resolved && IsSameOrInside(*resolved, *root);
}

bool AssetDrops::AcceptsMove(const QDropEvent& event, const QString& targetFolder) const
{
    // A payload from another program could name any file on the machine.
    if (!m_registry || event.source() == nullptr ||
        !event.mimeData()->hasFormat(QString::fromLatin1(kPathDragFormat)))
    {
        return false;
    }
    const QString source = DraggedPath(event);
    if (!ResolvesInsideAssets(source) || !ResolvesInsideAssets(targetFolder))
    {
        return false;
    }
    // Here the target is tested against the entry: moving A into A/B is refused, moving A/B into A
    // is not.
    return !IsSameOrInside(*Resolved(targetFolder), *Resolved(source));
}

bool AssetDrops::HasExternalFiles(const QDropEvent& event)
{
    // A drag in the browser's own format is never external, even if it also carries URLs, so it
    // cannot turn into an import.
    return event.mimeData()->hasUrls() && !event.mimeData()->hasFormat(QString::fromLatin1(kPathDragFormat));
}

bool AssetDrops::Move(const QDropEvent& event, const QString& targetFolder) const
{
    if (!AcceptsMove(event, targetFolder))
    {
        ZelvarEngine::Logger::LogError(("Cannot move " + DraggedPath(event) + " to " + targetFolder +
                                        ": both must be inside the project's Assets folder, and a folder "
                                        "cannot move into itself.")
                                           .toUtf8()
                                           .toStdString());
        return false;
    }
    return Core::AssetRegistry_MovePath(*m_registry, DraggedPath(event).toUtf8().toStdString(),
                                        targetFolder.toUtf8().toStdString());
}

void AssetDrops::Import(const QDropEvent& event, const QString& folder) const
{
    QStringList files;
    for (const QUrl& url : event.mimeData()->urls())
    {
        // A URL that names no local file, such as a web link, gives an empty path and is left out.
        if (!url.toLocalFile().isEmpty())
        {
            files << url.toLocalFile();
        }
    }
    m_imports->Add(files, folder);
}
}  // namespace ZelvarEditor::GUI::QT
