/*
 * Collects files with their target folders and passes them to the registry one at a time, each
 * ImportNext scheduling the next through a zero timer. The count and the progress dialog span a
 * whole run: batches added meanwhile enlarge both, and they are reset once nothing is pending. The
 * dialog is optional throughout, because it can vanish before the run ends.
 */
#include "ImportQueue.h"

#include "BusyWork.h"

#include <ZelvarEngine/Logging/Logger.h>
#include <ZelvarEngine/Platform/LargeStack.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

namespace ZelvarEditor::GUI::QT
{
ImportQueue::ImportQueue(std::shared_ptr<Core::AssetRegistry> registry, QWidget* dialogParent)
    : QObject(dialogParent), m_registry(std::move(registry)), m_dialogParent(dialogParent)
{
}

void ImportQueue::Add(const QStringList& files, const QString& folder)
{
    // Returning before Started matters: with nothing queued, no Finished would follow to release
    // those who wait for it.
    if (files.isEmpty() || !m_registry)
    {
        return;
    }
    const bool wasIdle = m_pending.isEmpty();
    for (const QString& file : files)
    {
        m_pending.enqueue({file, folder});
    }
    // Counts the files of the whole run: 3 files, then 2 more before the queue is empty, make 5.
    m_total += static_cast<int>(files.size());
    if (!m_progress)
    {
        m_progress = new QProgressDialog(QStringLiteral("Importing assets..."), QStringLiteral("Cancel"), 0,
                                         m_total, m_dialogParent);
        m_progress->setWindowTitle(QStringLiteral("Import"));
        m_progress->setMinimumDuration(500);
        // Closing deletes the dialog and nulls the QPointer, so uses of m_progress after this call
        // test it, and a later run builds a new one.
        m_progress->setAttribute(Qt::WA_DeleteOnClose);
    }
    // One file shows a busy indicator: its import reports no progress of its own.
    m_progress->setMaximum(m_total > 1 ? m_total : 0);
    if (wasIdle)
    {
        emit Started();
        // The drop returns first; the files follow one per turn of the event loop.
        QTimer::singleShot(0, this, &ImportQueue::ImportNext);
    }
}

void ImportQueue::ImportNext()
{
    // Cancelling takes effect between files; one whose import has begun is completed.
    if (m_progress && m_progress->wasCanceled())
    {
        ZelvarEngine::Logger::LogWarning("Import cancelled; " + std::to_string(m_pending.size()) +
                                         " files were not imported.");
        // Emptying the queue leads on to the common end below, so Finished is sent after a cancel
        // too.
        m_pending.clear();
    }
    if (!m_pending.isEmpty())
    {
        const auto [file, folder] = m_pending.dequeue();
        if (m_progress)
        {
            m_progress->setLabelText(QStringLiteral("Importing %1...").arg(file));
        }
        {
            // A model imports on a worker thread; the window keeps handling its events meanwhile.
            const BusyWork::Scope busy(QStringLiteral("Importing %1...").arg(QFileInfo(file).fileName()));
            // The events handled here can include clicks and drops, so members may have changed
            // when the import returns.
            ZelvarEngine::Platform::ScopedWaitHook keepResponsive([] { QCoreApplication::processEvents(); });
            m_registry->ImportExternalFile(file.toUtf8().toStdString(), folder.toUtf8().toStdString());
        }
        if (m_progress)
        {
            // The value is the number of files taken so far: a total of 5 with 3 pending gives 2.
            m_progress->setValue(m_total - static_cast<int>(m_pending.size()));
        }
    }
    if (!m_pending.isEmpty())
    {
        QTimer::singleShot(0, this, &ImportQueue::ImportNext);
        return;
    }
    m_total = 0;
    if (m_progress)
    {
        m_progress->close();
    }
    emit Finished();
}
}  // namespace ZelvarEditor::GUI::QT
