#include "AssetWatcher.h"

#include "AssetChanges.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>
#include <QTimer>
#include <QWidget>

namespace ZelvarEditor::GUI::QT
{
AssetWatcher::AssetWatcher(const QString& assetsPath, QWidget* window)
    : QObject(window),
      m_assetsPath(assetsPath),
      m_window(window),
      m_watcher(new QFileSystemWatcher(this)),
      m_quiet(new QTimer(this)),
      m_poll(new QTimer(this))
{
    m_quiet->setSingleShot(true);
    // A coarse timer may fire a little early, when the file has not been quiet long enough yet,
    // and the next look would come a whole period later.
    m_quiet->setTimerType(Qt::PreciseTimer);
    m_quiet->setInterval(kQuietPeriod);
    connect(m_quiet, &QTimer::timeout, this, &AssetWatcher::Apply);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this,
            [this](const QString& file)
            {
                // A file saved by renaming a new one over it is another file: watch that one.
                m_watcher->removePath(file);
                if (QFileInfo::exists(file))
                {
                    m_watcher->addPath(file);
                }
                OnNotice();
            });
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &AssetWatcher::OnNotice);
    m_poll->setInterval(kPollInterval);
    connect(m_poll, &QTimer::timeout, this, &AssetWatcher::Apply);
    m_poll->start();
    WatchTree();
}

void AssetWatcher::WatchTree()
{
    QStringList paths{m_assetsPath};
    QDirIterator entries(m_assetsPath, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
    {
        paths << entries.next();
    }
    const QStringList watchedList = m_watcher->files() + m_watcher->directories();
    const QSet<QString> watched(watchedList.begin(), watchedList.end());
    paths.removeIf([&watched](const QString& path) { return watched.contains(path); });
    // Paths that cannot be watched (a file system without notices, too many watches) are left to
    // the poll.
    if (!paths.isEmpty())
    {
        m_watcher->addPaths(paths);
    }
}

void AssetWatcher::OnNotice()
{
    m_quiet->start();
}

void AssetWatcher::Apply()
{
    m_quiet->stop();
    const bool waiting =
        ApplyAssetChanges(m_window, QStringLiteral("Applying asset changes..."), kQuietPeriod);
    WatchTree();
    if (waiting)
    {
        m_quiet->start();
    }
}
}  // namespace ZelvarEditor::GUI::QT
