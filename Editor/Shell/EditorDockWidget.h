// A dock panel of the main window: closable from its title bar, never floating, and telling
// when the user closed it so the Window menu can follow.
#pragma once

#include <QDockWidget>

namespace ZelvarEditor::GUI::QT
{
class EditorDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    EditorDockWidget(const QString& title, QWidget* panel, QWidget* parent = nullptr);

    // True after the user closed the panel (or a restored layout hid it) until it is shown again.
    bool IsClosed() const { return isHidden(); }
    // Shows and raises the panel when open is true; closes it otherwise.
    void ToggleView(bool open);

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
};
}  // namespace ZelvarEditor::GUI::QT
