/*
 * Swaps the folder's grid and the results list according to the query held by the text field and
 * the kind box. Typing and Refresh restart one timer, while a chosen kind, a new folder during a
 * search and Clear reach Run without delay. After construction, Run alone fills or empties the
 * results and shows or hides the two views, which keeps them in step.
 */
#include "AssetSearch.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>

namespace ZelvarEditor::GUI::QT
{
namespace
{
// Typing waits this long for the next key before the folder is searched.
constexpr int kTypingDelayMilliseconds = 150;

struct KindChoice
{
    const char* label;
    AssetKind kind;
};
constexpr KindChoice kKindChoices[] = {
    {"Material", AssetKind::Material}, {"Shader", AssetKind::Shader}, {"Texture", AssetKind::Texture},
    {"Model", AssetKind::Model},       {"Scene", AssetKind::Scene},
};
}  // namespace

AssetSearch::AssetSearch(QLineEdit& field, QComboBox& kindBox, QListView& grid, QListView& results,
                         QObject* parent)
    : QObject(parent),
      m_field(field),
      m_kindBox(kindBox),
      m_grid(grid),
      m_resultsView(results),
      m_results(new AssetSearchResults(this))
{
    // This entry carries no data, which Query reads as no kind. It must stay first, because Clear
    // selects index 0.
    m_kindBox.addItem(QStringLiteral("Any kind"));
    for (const KindChoice& choice : kKindChoices)
    {
        m_kindBox.addItem(QString::fromLatin1(choice.label), static_cast<int>(choice.kind));
    }
    m_field.setToolTip(
        QStringLiteral("Show the files of this folder and its folders whose names hold this text"));
    m_kindBox.setToolTip(QStringLiteral("Show only files of this kind, from this folder and its folders"));
    m_resultsView.setModel(m_results);
    m_resultsView.hide();
    m_delay.setSingleShot(true);
    m_delay.setInterval(kTypingDelayMilliseconds);
    // Connected after the box is filled: adding the first item to an empty box changes its current
    // index, which would already call Run.
    connect(&m_delay, &QTimer::timeout, this, &AssetSearch::Run);
    connect(&m_field, &QLineEdit::textChanged, this, &AssetSearch::Refresh);
    // A chosen kind shows at once.
    connect(&m_kindBox, &QComboBox::currentIndexChanged, this, &AssetSearch::Run);
}

AssetQuery AssetSearch::Query() const
{
    const QVariant kind = m_kindBox.currentData();
    return {m_field.text(),
            kind.isValid() ? std::optional(static_cast<AssetKind>(kind.toInt())) : std::nullopt};
}

void AssetSearch::SetFolder(const QString& folder)
{
    m_folder = folder;
    if (IsSearching())
    {
        Run();
    }
}

void AssetSearch::Refresh()
{
    // Starting a running timer restarts it: keys at 0, 100 and 200 ms lead to one search at 350
    // ms.
    m_delay.start();
}

void AssetSearch::Clear()
{
    m_field.clear();
    m_kindBox.setCurrentIndex(0);
    // Clearing the field only starts the timer, and an index that is already 0 sends no signal, so
    // the grid would come back late without this call.
    Run();
}

void AssetSearch::Run()
{
    // A direct call may arrive while a delayed one is waiting; stopping the timer keeps the same
    // search from running twice.
    m_delay.stop();
    const AssetQuery query = Query();
    if (query.IsEmpty())
    {
        m_results->clear();
        m_resultsView.hide();
        m_grid.show();
        return;
    }
    m_results->Search(m_folder, query);
    m_grid.hide();
    m_resultsView.show();
}
}  // namespace ZelvarEditor::GUI::QT
