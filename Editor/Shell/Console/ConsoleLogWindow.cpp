#include "ConsoleLogWindow.h"

#include "ui_ConsoleLogWindow.h"

#include "LogFilter.h"
#include "LogItemStyle.h"
#include "LogModel.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <QScrollBar>

#include <array>
#include <utility>

namespace ZelvarEditor::GUI::QT
{
ConsoleLogWindow::ConsoleLogWindow(QWidget* parent)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::ConsoleLogWindowClass>()),
      m_model(new LogModel(this)),
      m_filter(new LogFilter(this))
{
    m_ui->setupUi(this);
    m_ui->uiPanel->insertStretch(m_ui->uiPanel->indexOf(m_ui->clearButton), 1);

    const std::array<std::pair<QCheckBox*, int32_t>, 3> levelBoxes{{
        {m_ui->logFilterCheckBox, ZelvarEngine::LogLevelLog},
        {m_ui->warningFilterCheckBox, ZelvarEngine::LogLevelWarning},
        {m_ui->errorFilterCheckBox, ZelvarEngine::LogLevelError},
    }};

    m_filter->setSourceModel(m_model);
    int32_t mask = 0;
    for (const auto& [box, level] : levelBoxes)
    {
        mask |= box->isChecked() ? level : 0;
    }
    m_filter->SetMask(mask);

    m_ui->logListView->setModel(m_filter);
    m_ui->logListView->setItemDelegate(new LogItemStyle(this));
    FollowNewEntries();

    // The list empties through the logger's change callback, like any other change of the log.
    connect(m_ui->clearButton, &QPushButton::clicked, this, [] { ZelvarEngine::Logger::ClearLogs(); });
    for (const auto& [box, level] : levelBoxes)
    {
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
                m_followNewest = bar->value() == bar->maximum();
                m_scrollPosition = bar->value();
            });
    connect(m_filter, &QAbstractItemModel::modelReset, this,
            [this, view, bar]
            {
                view->doItemsLayout();
                bar->setValue(m_followNewest ? bar->maximum() : m_scrollPosition);
            });
}

ConsoleLogWindow::~ConsoleLogWindow() = default;
}  // namespace ZelvarEditor::GUI::QT
