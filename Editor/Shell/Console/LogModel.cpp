/*
 * Presents the engine logger as a list model without keeping a copy of the entries: data reads
 * them from the logger on request, and only the row count is stored. The logger's callback leads
 * to Reset, directly on the GUI thread or through the event queue from another thread.
 */
#include "LogModel.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <utility>

namespace ZelvarEditor::GUI::QT
{
using ZelvarEngine::Logger;

QString ProjectRelativeText(QString message, const QString& projectFolder)
{
    if (projectFolder.isEmpty())
    {
        return message;
    }
    QString prefix = projectFolder;
    // The closing slash keeps a sibling folder apart: with "/work/Game", the path
    // "/work/Game/Assets/Red.zmat" becomes "Assets/Red.zmat", while "/work/Game2/Assets" stays
    // whole.
    if (!prefix.endsWith(QLatin1Char('/')))
    {
        prefix += QLatin1Char('/');
    }
    return message.replace(prefix, QString());
}

LogModel::LogModel(QString projectFolder, QObject* parent)
    : QAbstractListModel(parent), m_projectPrefix(std::move(projectFolder))
{
    m_rowCount = static_cast<int>(Logger::GetCount());
    // The logger calls back on whichever thread logged; views may only change on the GUI thread.
    QPointer<LogModel> model(this);
    m_callbackId = Logger::RegisterCallback(
        [model]
        {
            QCoreApplication* application = QCoreApplication::instance();
            if (application == nullptr)
            {
                return;
            }
            if (QThread::currentThread() == application->thread())
            {
                if (model)
                {
                    model->Reset();
                }
                return;
            }
            // Posted to the application object rather than to the model, which may be gone by the
            // time the call runs; the guarded pointer is checked there, on the GUI thread.
            QMetaObject::invokeMethod(
                application,
                [model]
                {
                    if (model)
                    {
                        model->Reset();
                    }
                },
                Qt::QueuedConnection);
        });
}

LogModel::~LogModel()
{
    // A reset still waiting in the queue afterwards finds the guarded pointer null and does
    // nothing.
    Logger::UnregisterCallback(m_callbackId);
}

void LogModel::Reset()
{
    beginResetModel();
    // The count changes only between the begin and end calls, so views never see it change
    // unannounced.
    m_rowCount = static_cast<int>(Logger::GetCount());
    endResetModel();
}

int LogModel::rowCount(const QModelIndex& /*parent*/) const
{
    return m_rowCount;
}

QVariant LogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount)
    {
        return {};
    }
    switch (role)
    {
        case MessageRole:
            return ProjectRelativeText(
                QString::fromStdString(Logger::GetEntry(static_cast<size_t>(index.row())).message),
                m_projectPrefix);
        case LevelRole:
            return Logger::GetEntry(static_cast<size_t>(index.row())).level;
        default:
            return {};
    }
}
}  // namespace ZelvarEditor::GUI::QT
