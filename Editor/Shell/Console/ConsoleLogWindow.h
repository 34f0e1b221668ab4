// The "Console" panel: the engine log with level filters counting their entries ("Error 3"), a
// text filter, copying of the selected entries (Ctrl+C) and a "Clear" button.
#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;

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

    // The selected messages in logging order, one per line.
    QString SelectedText() const;

private:
    struct LevelBox
    {
        QCheckBox* box;
        int32_t level;
        QString name;  // the box's text before its count
    };

    void FollowNewEntries();
    void AddSearchField();
    void AddCopyAction();
    void CopySelection();
    void CountLevels();

    std::unique_ptr<Ui::ConsoleLogWindowClass> m_ui;
    LogModel* m_model;
    LogFilter* m_filter;
    std::array<LevelBox, 3> m_levelBoxes{};
    bool m_followNewest = true;
    int m_scrollPosition = 0;
};
}  // namespace ZelvarEditor::GUI::QT
