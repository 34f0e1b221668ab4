// Imports files into the project one per turn of the event loop, and keeps handling events while
// one file imports, so that the editor stays responsive and shows the progress of a long import
// (many files, large models).
#pragma once

#include <ZelvarEditor/AssetRegistry.h>

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QQueue>
#include <QString>

#include <memory>
#include <utility>

class QWidget;

namespace ZelvarEditor::GUI::QT
{
class ImportQueue : public QObject
{
    Q_OBJECT

public:
    ImportQueue(std::shared_ptr<Core::AssetRegistry> registry, QWidget* dialogParent);

    // Queues `files` for import into `folder` (absolute, inside the Assets folder).
    void Add(const QStringList& files, const QString& folder);

signals:
    // Files were queued while none were pending: file operations must wait for Finished.
    void Started();
    // Every queued file was imported or skipped.
    void Finished();

private:
    void ImportNext();

    std::shared_ptr<Core::AssetRegistry> m_registry;
    QWidget* m_dialogParent;
    QQueue<std::pair<QString, QString>> m_pending;
    QPointer<QProgressDialog> m_progress;
    int m_total = 0;
};
}  // namespace ZelvarEditor::GUI::QT
