/*
 * Runs a modal tree in which one folder under Assets can be picked. A file system model supplies
 * the folders, a proxy hides those unrelated to Assets, and the tree shows the proxy, so every
 * index is mapped from the model before the tree gets it. AskForFolder wraps the dialog for
 * callers, and StartFolder supplies a starting point that passes the same check as a chosen
 * folder.
 */
#include "AssetFolderDialog.h"

#include "AssetNames.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace ZelvarEditor::GUI::QT
{
namespace
{
// Gives paths one spelling, with "/" as separator and no trailing slash, so that the plain string
// comparisons with m_assets below work.
QString Text(const std::filesystem::path& path)
{
    return QDir::cleanPath(QString::fromStdString(path.string()));
}

// Keeps the Assets folder, what lies inside it, and the folders above it that lead there.
class AssetFoldersOnly : public QSortFilterProxyModel
{
public:
    AssetFoldersOnly(QString assets, QObject* parent)
        : QSortFilterProxyModel(parent), m_assets(std::move(assets))
    {
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override
    {
        const QString path =
            sourceModel()->index(sourceRow, 0, sourceParent).data(QFileSystemModel::FilePathRole).toString();
        // With Assets at /p/Assets, /p/Assets/Art passes by the second test and /p by the third,
        // while /p/Assets2 fails because the slash is part of the prefix. The root already ends in
        // a slash; adding another would make "//" and hide everything below it.
        return path == m_assets || path.startsWith(m_assets + QLatin1Char('/')) ||
               m_assets.startsWith(path == QLatin1String("/") ? path : path + QLatin1Char('/'));
    }

private:
    QString m_assets;
};
}  // namespace

AssetFolderDialog::AssetFolderDialog(const std::filesystem::path& assets, const std::filesystem::path& start,
                                     QWidget* parent)
    : QDialog(parent),
      m_assets(Text(assets)),
      m_files(new QFileSystemModel(this)),
      m_folders(new AssetFoldersOnly(m_assets, this)),
      m_tree(new QTreeView(this))
{
    setWindowTitle(QStringLiteral("Choose Folder"));
    setObjectName(QStringLiteral("AssetFolderDialogClass"));
    resize(360, 420);
    m_files->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_files->setReadOnly(true);
    // The tree is rooted one level above Assets, so that Assets itself appears as a row and can be
    // chosen; the proxy hides its siblings.
    const QString above = QFileInfo(m_assets).path();
    m_files->setRootPath(above);
    m_folders->setSourceModel(m_files);
    m_tree->setObjectName(QStringLiteral("folderTree"));
    m_tree->setModel(m_folders);
    m_tree->setRootIndex(m_folders->mapFromSource(m_files->index(above)));
    m_tree->setHeaderHidden(true);
    for (int column = 1; column < m_files->columnCount(); ++column)
    {
        m_tree->hideColumn(column);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Choose"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree);
    layout->addWidget(buttons);
    Choose(StartFolder(start, assets));
}

void AssetFolderDialog::Choose(const std::filesystem::path& folder)
{
    const QString path = Text(folder);
    if (path != m_assets && !path.startsWith(m_assets + QLatin1Char('/')))
    {
        return;
    }
    const QModelIndex index = m_folders->mapFromSource(m_files->index(path));
    // Opens each ancestor, since a row inside a collapsed folder could not be seen or scrolled to.
    for (QModelIndex above = index.parent(); above.isValid(); above = above.parent())
    {
        m_tree->expand(above);
    }
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
}

std::filesystem::path AssetFolderDialog::ChosenFolder() const
{
    const QString chosen = m_tree->currentIndex().data(QFileSystemModel::FilePathRole).toString();
    // Without a current row the path is empty, and the Assets folder is the answer.
    return (chosen.isEmpty() ? m_assets : chosen).toStdString();
}

std::optional<std::filesystem::path> AskForFolder(QWidget* parent, const std::filesystem::path& assets,
                                                  const std::filesystem::path& start)
{
    AssetFolderDialog dialog(assets, start, parent);
    if (dialog.exec() != QDialog::Accepted)
    {
        return std::nullopt;
    }
    return dialog.ChosenFolder();
}

std::filesystem::path StartFolder(const std::filesystem::path& start, const std::filesystem::path& assets)
{
    // The kind only fills the refusal text, which is dropped here; just its emptiness counts.
    return !start.empty() && FolderRefusal(start, assets, QStringLiteral("asset")).isEmpty() ? start : assets;
}
}  // namespace ZelvarEditor::GUI::QT
