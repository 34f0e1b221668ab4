// Brings the editor in step with files saved into the project's Assets folder, by its own
// inspectors or by other programs. The file system's change notices start the work within a
// fraction of a second; a poll every second catches what a file system does not report. A burst
// of writes (a program saving in several steps) is applied once, after the files have been quiet
// for a moment, so a half-written file is never read.
#pragma once

#include <QObject>
#include <QString>

#include <chrono>

class QFileSystemWatcher;
class QTimer;
class QWidget;

namespace ZelvarEditor::GUI::QT
{
class AssetWatcher : public QObject
{
    Q_OBJECT

public:
    // How long files must stay unwritten before they are read.
    static constexpr std::chrono::milliseconds kQuietPeriod{100};
    static constexpr std::chrono::milliseconds kPollInterval{1000};

    // Watches every folder and file under `assetsPath`; progress of long work shows over `window`.
    AssetWatcher(const QString& assetsPath, QWidget* window);

private:
    // Watches the folders and files that exist now (new ones appear with every notice).
    void WatchTree();
    // Something changed: wait for the quiet period to pass without another notice.
    void OnNotice();
    void Apply();

    QString m_assetsPath;
    QWidget* m_window;
    QFileSystemWatcher* m_watcher;
    QTimer* m_quiet;
    QTimer* m_poll;
};
}  // namespace ZelvarEditor::GUI::QT
