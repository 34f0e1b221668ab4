#include "AssetChanges.h"

#include "BusyWork.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEngine/Platform/LargeStack.h>

#include <QCoreApplication>
#include <QPointer>
#include <QProgressDialog>

namespace ZelvarEditor::GUI::QT
{
namespace
{
// Quick changes (a texture, a shader) never flash a dialog.
constexpr int kProgressDelayMs = 500;
}  // namespace

bool ApplyAssetChanges(QWidget* dialogParent, const QString& label, std::chrono::milliseconds settle)
{
    Core::EngineApplication* application = Core::EngineApplication::m_appInstance;
    if (application == nullptr)
    {
        return false;
    }
    if (application->IsApplyingAssetChanges())
    {
        return true;
    }
    // A busy indicator: an import reports no progress of its own. Deleted with the call, or with
    // its parent should that go while events are handled.
    QPointer<QProgressDialog> progress = new QProgressDialog(label, QString(), 0, 0, dialogParent);
    progress->setWindowTitle(QStringLiteral("Assets"));
    progress->setMinimumDuration(kProgressDelayMs);
    progress->setValue(0);
    bool waiting = false;
    {
        // The dialog's own timer shows it once the delay has passed; the status bar follows too.
        const BusyWork::Scope busy(label);
        ZelvarEngine::Platform::ScopedWaitHook keepResponsive([] { QCoreApplication::processEvents(); });
        waiting = application->ProcessAssetChanges(settle);
    }
    delete progress;
    return waiting;
}
}  // namespace ZelvarEditor::GUI::QT
