/*
 * Feeds the status bar from two sides: one-off messages about shader compiles, asset reloads and
 * callers' own actions, and a busy indicator for longer work. Messages go through Show, which
 * hands them to the bar's thread. The indicator follows BusyWork's label through a one-shot timer,
 * so it appears only when the work outlasts the delay.
 */
#include "StatusMessages.h"

#include "BusyWork.h"

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/EngineShaderRegistry.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

#include <filesystem>

namespace ZelvarEditor::GUI::QT
{
namespace
{
constexpr int kBusyDelayMilliseconds = 500;
}  // namespace

StatusMessages::StatusMessages(QStatusBar& bar)
    : QObject(&bar),
      m_bar(bar),
      m_work(new QWidget(&bar)),
      m_workLabel(new QLabel(m_work)),
      m_workDelay(new QTimer(this))
{
    m_work->setObjectName(QStringLiteral("busyWork"));
    auto* layout = new QHBoxLayout(m_work);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* busy = new QProgressBar(m_work);
    // No maximum: a busy bar, since the work reports no progress of its own.
    busy->setRange(0, 0);
    busy->setFixedWidth(120);
    layout->addWidget(m_workLabel);
    layout->addWidget(busy);
    m_bar.addPermanentWidget(m_work);
    m_work->hide();
    // One start gives at most one show; the next piece of work starts the timer again.
    m_workDelay->setSingleShot(true);
    m_workDelay->setInterval(kBusyDelayMilliseconds);
    connect(m_workDelay, &QTimer::timeout, m_work, &QWidget::show);
    connect(&BusyWork::Announcer(), &BusyWork::Changed, this, &StatusMessages::FollowBusyWork);

    if (const auto shaders = Core::GetShaderRegistry())
    {
        // The subscription keeps the registration together with the function that undoes it,
        // because the callback uses this object.
        m_shaderCompiledSubscription = {
            shaders,
            shaders->RegisterShaderCompiledCallback(
                [this](const Core::ShaderEntry& entry)
                {
                    const QString name = QString::fromStdString(entry.name);
                    Show(entry.error.empty()
                             ? QStringLiteral("Compiled %1").arg(name)
                             : QStringLiteral("Failed to compile %1 (see the console)").arg(name));
                }),
            &Core::EngineShaderRegistry::UnregisterShaderCompiledCallback};
    }
    if (const auto assets = Core::GetAssetManager())
    {
        m_assetReloadedSubscription = {
            assets,
            assets->RegisterAssetReloadedCallback(
                [this](const std::filesystem::path& path) {
                    Show(QStringLiteral("Reloaded %1").arg(QString::fromStdString(path.filename().string())));
                }),
            &Core::AssetRegistry::UnregisterAssetReloadedCallback};
    }
}

void StatusMessages::FollowBusyWork(const QString& label)
{
    // A new label only changes the text while the timer runs or the indicator shows. Two steps of
    // 300 ms with no empty label between them therefore bring it up at 500 ms, during the second.
    m_workLabel->setText(label);
    // An empty label means the work is over. Stopping the timer matters as much as hiding: after
    // work of 200 ms it would otherwise show an idle indicator 300 ms later.
    if (label.isEmpty())
    {
        m_workDelay->stop();
        m_work->hide();
    }
    else if (!m_work->isVisible() && !m_workDelay->isActive())
    {
        // Quick work (a texture, a small shader) never flashes the bar.
        m_workDelay->start();
    }
}

// The message is captured by value, so it outlives the caller when the call is queued for the
// bar's thread.
void StatusMessages::Show(const QString& message)
{
    // Core callbacks may come from a worker thread; the bar is touched on its own.
    QMetaObject::invokeMethod(&m_bar, [bar = &m_bar, message] { bar->showMessage(message); });
}
}  // namespace ZelvarEditor::GUI::QT
