/*
 * Connects the engine log to a list on screen. Entries run from the model through the filter into
 * the list view, and the level boxes and the search field change only the filter, not the log. A
 * change of the log comes back as a model reset, which restores the scroll position and refreshes
 * the counts on the boxes. The constructor reads the boxes' captions and checked states before it
 * connects their signals or writes counts into them.
 */
#include "ConsoleLogWindow.h"

#include "ui_ConsoleLogWindow.h"

#include "AssetInMessage.h"
#include "LogFilter.h"
#include "LogItemStyle.h"
#include "LogModel.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/SelectionManager.h>
#include <ZelvarEngine/Logging/Logger.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>

namespace ZelvarEditor::GUI::QT
{
ConsoleLogWindow::ConsoleLogWindow(QWidget* parent)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::ConsoleLogWindowClass>()),
      m_model(new LogModel(QString::fromStdString(Core::GetProjectPath()), this)),
      m_filter(new LogFilter(this))
{
    m_ui->setupUi(this);
    m_ui->uiPanel->insertStretch(m_ui->uiPanel->indexOf(m_ui->clearButton), 1);

    // The captions are stored before CountLevels first overwrites them. Built from the current
    // text instead, a second count would turn "Error 3" into "Error 3 3".
    m_levelBoxes = {{
        {m_ui->logFilterCheckBox, ZelvarEngine::LogLevelLog, m_ui->logFilterCheckBox->text()},
        {m_ui->warningFilterCheckBox, ZelvarEngine::LogLevelWarning, m_ui->warningFilterCheckBox->text()},
        {m_ui->errorFilterCheckBox, ZelvarEngine::LogLevelError, m_ui->errorFilterCheckBox->text()},
    }};
    AddSearchField();

    m_filter->setSourceModel(m_model);
    // The filter starts from the boxes' initial state, as no signal reports it: with log (1) and
    // error (4) checked and warning (2) not, the mask is 1 | 4 = 5.
    int32_t mask = 0;
    for (const auto& [box, level, name] : m_levelBoxes)
    {
        mask |= box->isChecked() ? level : 0;
    }
    m_filter->SetMask(mask);

    m_ui->logListView->setModel(m_filter);
    m_ui->logListView->setItemDelegate(new LogItemStyle(this));
    m_ui->logListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // This comes after setModel because Qt runs slots in the order they were connected: the view
    // handles a reset first, and only then is the scroll position put back.
    FollowNewEntries();
    // The first count is made by hand, since no reset has happened yet. Later ones follow the
    // model's reset, not the filter's, so entries hidden by the filter are counted too.
    CountLevels();
    connect(m_model, &QAbstractItemModel::modelReset, this, &ConsoleLogWindow::CountLevels);
    AddCopyAction();

    // A message that names an asset chooses it (the browser and the inspector show it).
    connect(m_ui->logListView, &QListView::doubleClicked, this,
            [](const QModelIndex& index)
            {
                const QString asset = AssetInMessage(index.data(LogModel::MessageRole).toString(),
                                                     QString::fromStdString(Core::GetProjectPath()));
                const auto selection = Core::GetSelectionManager();
                // A message without an asset leaves the current selection as it is.
                if (!asset.isEmpty() && selection)
                {
                    selection->SetSelectedObject(asset.toUtf8().toStdString());
                }
            });
    // The list empties through the logger's change callback, like any other change of the log.
    connect(m_ui->clearButton, &QPushButton::clicked, this, [] { ZelvarEngine::Logger::ClearLogs(); });
    for (const auto& [box, level, name] : m_levelBoxes)
    {
        // The level is copied into the lambda, which outlives the loop variable. A partially
        // checked box counts as shown.
        connect(box, &QCheckBox::stateChanged, this,
                [this, level = level](int state) { m_filter->SetLevelShown(level, state != Qt::Unchecked); });
    }
}

void ConsoleLogWindow::FollowNewEntries()
{
    // Every change of the log resets the list, which forgets the scroll position: keep showing the
    // newest entry, unless the user has scrolled up to read older ones, who then stays there.
    QListView* view = m_ui->logListView;
    QScrollBar* bar = view->verticalScrollBar();
    connect(m_filter, &QAbstractItemModel::modelAboutToBeReset, this,
            [this, bar]
            {
                // A bar at 400 of 400 follows the newest entry; at 250 of 400 it returns to 250. A
                // list too short to scroll has value and maximum both 0, so it follows as well.
                m_followNewest = bar->value() == bar->maximum();
                m_scrollPosition = bar->value();
            });
    connect(m_filter, &QAbstractItemModel::modelReset, this,
            [this, view, bar]
            {
                // After a reset the view lays out its rows later, so the bar would still have its
                // old range and could clamp the value set below. Laying out now makes the maximum
                // current.
                view->doItemsLayout();
                // QScrollBar clamps the value, so an old position beyond the end of a shortened
                // log lands on its last rows.
                bar->setValue(m_followNewest ? bar->maximum() : m_scrollPosition);
            });
}

void ConsoleLogWindow::AddSearchField()
{
    auto* field = new QLineEdit(this);
    field->setObjectName(QStringLiteral("logSearchField"));
    field->setPlaceholderText(QStringLiteral("Filter messages"));
    field->setClearButtonEnabled(true);
    field->setMinimumWidth(120);
    // The field takes most of the room the stretch before "Clear" leaves.
    m_ui->uiPanel->insertWidget(m_ui->uiPanel->indexOf(m_ui->errorFilterCheckBox) + 1, field, 4);
    connect(field, &QLineEdit::textChanged, m_filter, &LogFilter::SetSearchText);
}

void ConsoleLogWindow::AddCopyAction()
{
    auto* copy = new QAction(QStringLiteral("Copy Console Messages"), m_ui->logListView);
    copy->setObjectName(QStringLiteral("copyLogAction"));
    copy->setToolTip(QStringLiteral("Copy the selected console messages"));
    copy->setShortcut(QKeySequence::Copy);
    // The shortcut works only while the list itself has the focus, so the search field keeps its
    // own Ctrl+C.
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &ConsoleLogWindow::CopySelection);
    // The shortcut takes effect only once the action is added to the widget; being its child is
    // not enough.
    m_ui->logListView->addAction(copy);
}

QString ConsoleLogWindow::SelectedText() const
{
    // These are indexes of the filter, so row order is display order, and their data is fetched
    // from the model through the filter.
    QModelIndexList selected = m_ui->logListView->selectionModel()->selectedIndexes();
    // In logging order, whichever order they were picked in.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& left, const QModelIndex& right) { return left.row() < right.row(); });
    QStringList messages;
    for (const QModelIndex& index : selected)
    {
        messages << index.data(LogModel::MessageRole).toString();
    }
    return messages.join(QLatin1Char('\n'));
}

void ConsoleLogWindow::CopySelection()
{
    const QString text = SelectedText();
    // With nothing selected the clipboard keeps its content.
    if (!text.isEmpty())
    {
        QGuiApplication::clipboard()->setText(text);
    }
}

// Goes through the model once per box and rebuilds the caption from the stored name, so it can be
// called any number of times.
void ConsoleLogWindow::CountLevels()
{
    for (const auto& [box, level, name] : m_levelBoxes)
    {
        int count = 0;
        for (int row = 0; row < m_model->rowCount(); ++row)
        {
            count += m_model->index(row).data(LogModel::LevelRole).toInt() == level ? 1 : 0;
        }
        box->setText(QStringLiteral("%1 %2").arg(name).arg(count));
    }
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
ConsoleLogWindow::~ConsoleLogWindow() = default;
}  // namespace ZelvarEditor::GUI::QT
