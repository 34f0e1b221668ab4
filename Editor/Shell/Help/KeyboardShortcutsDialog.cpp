/*
 * Gathers the shortcuts of a widget tree into one sorted list and shows it in a searchable dialog.
 * CollectShortcuts reads the actions, cleans their texts, finds the panel of each through its
 * parents and merges entries that differ only by panel; the documented keys go through the same
 * merge. The dialog fills its list from that result once, in its constructor, and Filter
 * afterwards only hides or shows rows.
 */
#include "KeyboardShortcutsDialog.h"

#include "DocumentedKeys.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QKeySequence>
#include <QLineEdit>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ZelvarEditor::GUI::QT
{
namespace
{
QString PlainText(QString text)
{
    // "&&" stands for a shown "&"; a single "&" only marks the mnemonic.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    // The doubled marks are parked as \x01 by now, so only mnemonic marks are left to drop: "Cut
    // && &Paste" ends as "Cut & Paste".
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// An action's tooltip is its text unless one was set; that default says nothing more.
QString OwnDescription(const QAction& action, const QString& name)
{
    const QString toolTip = action.toolTip();
    // Only the comparison uses the cleaned text; a tooltip of its own is returned as written.
    return PlainText(toolTip) == name ? QString() : toolTip;
}

// The panel whose dock holds `object`; "Editor" for the main window's own actions.
QString PanelOf(const QObject& object)
{
    // Climbs by QObject ownership from the object itself, so the nearest enclosing dock gives the
    // name.
    for (const QObject* holder = &object; holder != nullptr; holder = holder->parent())
    {
        if (const auto* dock = qobject_cast<const QDockWidget*>(holder))
        {
            return dock->windowTitle();
        }
    }
    return QStringLiteral("Editor");
}

// Panels that share an edit (the hierarchy's and the scene view's) list it once, naming both.
void AddEntry(std::vector<ShortcutEntry>& entries, ShortcutEntry entry)
{
    // The panel is left out of the comparison, since it is the part that gets merged.
    const auto same = std::find_if(entries.begin(), entries.end(),
                                   [&](const ShortcutEntry& listed)
                                   {
                                       return listed.name == entry.name && listed.keys == entry.keys &&
                                              listed.description == entry.description;
                                   });
    if (same == entries.end())
    {
        entries.push_back(std::move(entry));
    }
    else if (!same->panel.split(QStringLiteral(", ")).contains(entry.panel))
    {
        // The test above splits the text into whole names, so a panel called "Scene" is still
        // added beside one called "Scene Settings". "Hierarchy" and "Scene" become "Hierarchy,
        // Scene".
        same->panel += QStringLiteral(", ") + entry.panel;
    }
}
}  // namespace

std::vector<ShortcutEntry> CollectShortcuts(const QWidget& root)
{
    std::vector<ShortcutEntry> entries;
    // The search is recursive and goes by ownership, so an action added to several widgets is
    // found once, through its parent.
    for (const QAction* action : root.findChildren<QAction*>())
    {
        const QList<QKeySequence> shortcuts = action->shortcuts();
        if (shortcuts.isEmpty())
        {
            continue;
        }
        QStringList keys;
        for (const QKeySequence& shortcut : shortcuts)
        {
            keys << shortcut.toString(QKeySequence::NativeText);
        }
        const QString name = PlainText(action->text());
        AddEntry(entries,
                 {name, keys.join(QStringLiteral(", ")), OwnDescription(*action, name), PanelOf(*action)});
    }
    for (const DocumentedKey& key : DocumentedKeys())
    {
        AddEntry(entries, {key.name, key.keys, key.description, key.panel});
    }
    // The sort is stable: entries with equal names keep the order they were gathered in, actions
    // before documented keys.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ShortcutEntry& left, const ShortcutEntry& right)
                     { return left.name.localeAwareCompare(right.name) < 0; });
    return entries;
}

KeyboardShortcutsDialog::KeyboardShortcutsDialog(const QWidget& root, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("keyboardShortcutsDialog"));
    setWindowTitle(QStringLiteral("Keyboard Shortcuts"));
    resize(860, 440);
    auto* layout = new QVBoxLayout(this);
    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName(QStringLiteral("shortcutSearchField"));
    m_searchField->setPlaceholderText(QStringLiteral("Search by name, key or description"));
    m_searchField->setClearButtonEnabled(true);
    layout->addWidget(m_searchField);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("shortcutList"));
    m_list->setHeaderLabels({QStringLiteral("Action"), QStringLiteral("Shortcut"), QStringLiteral("Panel"),
                             QStringLiteral("Description")});
    m_list->setRootIsDecorated(false);
    m_list->setWordWrap(true);
    for (const ShortcutEntry& entry : CollectShortcuts(root))
    {
        auto* item = new QTreeWidgetItem(m_list, {entry.name, entry.keys, entry.panel, entry.description});
        item->setToolTip(3, entry.description);
    }
    // Sized once for every row, so that narrowing the list by a search keeps the columns.
    for (int column = 0; column < 3; ++column)
    {
        m_list->resizeColumnToContents(column);
    }
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so the button box reports it as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(m_searchField, &QLineEdit::textChanged, this, &KeyboardShortcutsDialog::Filter);
}

void KeyboardShortcutsDialog::Filter(const QString& text)
{
    const QString wanted = text.trimmed();
    for (int row = 0; row < m_list->topLevelItemCount(); ++row)
    {
        QTreeWidgetItem* item = m_list->topLevelItem(row);
        // An empty or blank search counts as a match from the start, which skips the column loop
        // and shows every row.
        bool matches = wanted.isEmpty();
        // Stops at the first column that matches. The panel column is searched as well, so "hier"
        // finds the rows of a panel called "Hierarchy".
        for (int column = 0; column < m_list->columnCount() && !matches; ++column)
        {
            matches = item->text(column).contains(wanted, Qt::CaseInsensitive);
        }
        item->setHidden(!matches);
    }
}
}  // namespace ZelvarEditor::GUI::QT
