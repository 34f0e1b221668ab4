/*
 * Decides row by row what the console list shows, from a level mask and a search text; changing
 * either one re-runs the test on the rows. The mask starts at 0, which hides every entry until
 * SetMask is called.
 */
#include "LogFilter.h"

#include "LogModel.h"

namespace ZelvarEditor::GUI::QT
{
LogFilter::LogFilter(QObject* parent) : QSortFilterProxyModel(parent) {}

void LogFilter::SetMask(int32_t mask)
{
    m_mask = mask;
    invalidateFilter();
}

void LogFilter::SetLevelShown(int32_t level, bool shown)
{
    // From mask 7, hiding warnings (2) gives 7 & ~2 = 5; showing them again gives 5 | 2 = 7.
    SetMask(shown ? (m_mask | level) : (m_mask & ~level));
}

void LogFilter::SetSearchText(const QString& text)
{
    // Text made only of spaces becomes empty and so hides nothing.
    m_searchText = text.trimmed();
    invalidateFilter();
}

bool LogFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return (index.data(LogModel::LevelRole).toInt() & m_mask) != 0 &&
           (m_searchText.isEmpty() ||
            index.data(LogModel::MessageRole).toString().contains(m_searchText, Qt::CaseInsensitive));
}
}  // namespace ZelvarEditor::GUI::QT
