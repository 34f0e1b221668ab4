// A live list view of the engine logger: one row per entry, in logging order.
#pragma once

#include <QAbstractListModel>

#include <QString>

#include <cstdint>

namespace ZelvarEditor::GUI::QT
{
// `message` with every path that starts in `projectFolder` written relative to it.
QString ProjectRelativeText(QString message, const QString& projectFolder);

class LogModel : public QAbstractListModel
{
public:
    // Role numbers the console's filter and item style read.
    static constexpr int MessageRole = 1;
    static constexpr int LevelRole = 2;

    // Paths under `projectFolder` are shown relative to it ("Assets/Materials/Red.zmat").
    explicit LogModel(QString projectFolder, QObject* parent = nullptr);
    ~LogModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Re-reads the logger; the view loses its scroll position and selection.
    void Reset();

private:
    QString m_projectPrefix;
    uint64_t m_callbackId = 0;
    // The row count announced to the views at the last reset. The logger may already hold
    // more entries (appended on another thread); they appear with the next reset.
    int m_rowCount = 0;
};
}  // namespace ZelvarEditor::GUI::QT
