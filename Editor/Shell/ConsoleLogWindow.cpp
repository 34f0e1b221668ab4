/*
 * Shows the engine log in a list, passing the model through a level filter. The check boxes set
 * the filter's first mask and then change it one level at a time, while the clear button acts on
 * the logger itself.
 */
#include "ConsoleLogWindow.h"

#include "ui_ConsoleLogWindow.h"

#include "LogFilter.h"
#include "LogItemStyle.h"
#include "LogModel.h"

#include <ZelvarEngine/Logging/Logger.h>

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
    // Takes over the boxes' initial state, for which no signal is sent: log (1) and warning (2)
    // checked give mask 3.
    for (const auto& [box, level] : levelBoxes)
    {
        mask |= box->isChecked() ? level : 0;
    }
    m_filter->SetMask(mask);

    m_ui->logListView->setModel(m_filter);
    m_ui->logListView->setItemDelegate(new LogItemStyle(this));

    // The list empties through the logger's change callback, like any other change of the log.
    connect(m_ui->clearButton, &QPushButton::clicked, this, [] { ZelvarEngine::Logger::ClearLogs(); });
    for (const auto& [box, level] : levelBoxes)
    {
        // The level is captured by value, since the array it comes from ends with the constructor.
        connect(box, &QCheckBox::stateChanged, this,
                [this, level = level](int state) { m_filter->SetLevelShown(level, state != Qt::Unchecked); });
    }
}
// Defined where the Ui class is complete, as the unique_ptr has to delete it.
ConsoleLogWindow::~ConsoleLogWindow() = default;
}  // namespace ZelvarEditor::GUI::QT
