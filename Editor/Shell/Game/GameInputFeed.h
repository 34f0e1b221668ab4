// Feeds the process-wide input state that behaviours read from the keyboard and mouse events of
// one window: the keys and buttons held, and mouse movement in pixels. Everything is released
// when the window loses focus or goes away, so no key stays held for another window.
#pragma once

#include <QObject>
#include <QPointF>

#include <optional>

class QWidget;

namespace ZelvarEditor::GUI::QT
{
class GameInputFeed : public QObject
{
    Q_OBJECT

public:
    // Watches `window` (and, through event propagation, the widgets inside it); owned by it.
    explicit GameInputFeed(QWidget* window);
    ~GameInputFeed() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReleaseAll();

    // Where the mouse was at its last event while a button was held, in global coordinates.
    std::optional<QPointF> m_lastMousePosition;
};
}  // namespace ZelvarEditor::GUI::QT
