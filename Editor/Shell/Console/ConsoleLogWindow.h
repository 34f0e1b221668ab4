// The "Console" panel: the engine log with level filters and a "Clear" button.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui
{
class ConsoleLogWindowClass;
}

namespace ZelvarEditor::GUI::QT
{
class LogFilter;
class LogModel;

class ConsoleLogWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ConsoleLogWindow(QWidget* parent = nullptr);
    ~ConsoleLogWindow() override;

private:
    void FollowNewEntries();

    std::unique_ptr<Ui::ConsoleLogWindowClass> m_ui;
    LogModel* m_model;
    LogFilter* m_filter;
    bool m_followNewest = true;
    int m_scrollPosition = 0;
};
}  // namespace ZelvarEditor::GUI::QT
