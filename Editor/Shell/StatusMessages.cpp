#include "StatusMessages.h"

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/EngineShaderRegistry.h>

#include <QMetaObject>
#include <QStatusBar>

#include <filesystem>

namespace ZelvarEditor::GUI::QT
{
StatusMessages::StatusMessages(QStatusBar& bar) : QObject(&bar), m_bar(bar)
{
    if (const auto shaders = Core::GetShaderRegistry())
    {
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

void StatusMessages::Show(const QString& message)
{
    // Core callbacks may come from a worker thread; the bar is touched on its own.
    QMetaObject::invokeMethod(&m_bar, [bar = &m_bar, message] { bar->showMessage(message); });
}
}  // namespace ZelvarEditor::GUI::QT
