// The main window's status bar line: what the last action did ("Saved Main", "Compiled lit.hlsl",
// "Reloaded brick.png"), shown until the next one; and, at its right, a busy bar naming the work
// (an import, a re-import, applying changed assets and compiling their shaders) that has run for
// longer than half a second.
#pragma once

#include <ZelvarEditor/CallbackSubscription.h>

#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;
class QTimer;
class QWidget;

namespace ZelvarEditor::GUI::QT
{
class StatusMessages : public QObject
{
    Q_OBJECT

public:
    // Follows shader compiles and asset reloads of the running application; owned by `bar`.
    explicit StatusMessages(QStatusBar& bar);

    // Shows `message` (from any thread) in place of the last one.
    void Show(const QString& message);

private:
    void FollowBusyWork(const QString& label);

    QStatusBar& m_bar;
    QWidget* m_work = nullptr;
    QLabel* m_workLabel = nullptr;
    QTimer* m_workDelay = nullptr;
    Core::CallbackSubscription m_shaderCompiledSubscription;
    Core::CallbackSubscription m_assetReloadedSubscription;
};
}  // namespace ZelvarEditor::GUI::QT
