// Shows the log entries whose level shares a bit with a mask of levels (1 log, 2 warning, 4 error)
// and whose message contains the search text.
#pragma once

#include <QSortFilterProxyModel>

#include <cstdint>

namespace ZelvarEditor::GUI::QT
{
class LogFilter : public QSortFilterProxyModel
{
public:
    explicit LogFilter(QObject* parent = nullptr);

    int32_t Mask() const { return m_mask; }
    void SetMask(int32_t mask);
    // Sets or clears the level's bits and re-filters.
    void SetLevelShown(int32_t level, bool shown);
    // Shows only messages holding `text`, in any case; empty shows all.
    void SetSearchText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    int32_t m_mask = 0;
    QString m_searchText;
};
}  // namespace ZelvarEditor::GUI::QT
