/*
 * Puts the scene manager's saving in front of the user: ResolveUnsavedChanges asks, and on Save
 * hands over to SaveOpenScene, whose result becomes its own, so a failed save stops the caller as
 * Cancel does.
 */
#include "OpenSceneSaving.h"

#include <ZelvarEditor/EngineApplication.h>

#include <QMessageBox>

#include <filesystem>
#include <string>

namespace ZelvarEditor::GUI::QT
{
QString OpenSceneName()
{
    const std::string scenePath = Core::GetSceneManager()->GetCurrentScenePath();
    // stem drops only the last extension: "levels/cave.v2.scene" shows as "cave.v2".
    return scenePath.empty() ? QStringLiteral("Default Scene")
                             : QString::fromStdString(std::filesystem::path(scenePath).stem().string());
}

bool SaveOpenScene(QWidget* parent)
{
    std::string error;
    if (Core::GetSceneManager()->SaveCurrentScene(&error))
    {
        return true;
    }
    QMessageBox::critical(parent, QObject::tr("Save Scene"), QString::fromStdString(error));
    return false;
}

bool ResolveUnsavedChanges(QWidget* parent)
{
    if (!Core::GetSceneManager()->HasUnsavedChanges())
    {
        return true;
    }
    const auto answer = QMessageBox::question(
        parent, QObject::tr("Save Scene"), QObject::tr("Save changes to %1?").arg(OpenSceneName()),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    switch (answer)
    {
        case QMessageBox::Save:
            return SaveOpenScene(parent);
        case QMessageBox::Discard:
            return true;
        // Cancel lands here, also when the box is closed with Escape.
        default:
            return false;
    }
}
}  // namespace ZelvarEditor::GUI::QT
