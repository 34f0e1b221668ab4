// The main window's status bar line: what the last action did ("Saved Main", "Compiled lit.hlsl",
// "Reloaded brick.png"), shown until the next one.
#pragma once

#include <ZelvarEditor/CallbackSubscription.h>

#include <QObject>
#include <QString>

class QStatusBar;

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
    QStatusBar& m_bar;
    Core::CallbackSubscription m_shaderCompiledSubscription;
    Core::CallbackSubscription m_assetReloadedSubscription;
};
}  // namespace ZelvarEditor::GUI::QT
