#include "LogModel.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace ZelvarEditor::GUI::QT
{
using ZelvarEngine::Logger;

LogModel::LogModel(QObject* parent) : QAbstractListModel(parent)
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
    Logger::UnregisterCallback(m_callbackId);
}

void LogModel::Reset()
{
    beginResetModel();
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
            return QString::fromStdString(Logger::GetEntry(static_cast<size_t>(index.row())).message);
        case LevelRole:
            return Logger::GetEntry(static_cast<size_t>(index.row())).level;
        default:
            return {};
    }
}
}  // namespace ZelvarEditor::GUI::QT
