/*
 * Reads the project's recovery copy and, when the user agrees, puts its contents back as unsaved
 * work. OfferRecoveredWork handles the outcome of the read: nothing found, a refused copy to
 * report and set aside, or a usable one to ask about. RestoreRecoveredWork opens the scene before
 * it touches the materials, so a scene that fails leaves them unapplied.
 */
#include "RecoveredWork.h"

#include "MaterialFiles.h"
#include "OpenSceneSaving.h"

#include <ZelvarEditor/EngineApplication.h>

#include <ZelvarEngine/Logging/Logger.h>

#include <QDateTime>
#include <QMessageBox>
#include <QPushButton>

#include <filesystem>

namespace ZelvarEditor::GUI::QT
{
namespace
{
const QString kTitle = QStringLiteral("Recover Unsaved Changes");

// "Main", "Main and 1 material", "2 materials".
QString RecoveredWorkName(const Core::RecoveryCopy& copy)
{
    const QString scene = !copy.sceneChanged ? QString()
                          : copy.scenePath.empty()
                              ? QStringLiteral("Default Scene")
                              : QString::fromStdString(std::filesystem::path(copy.scenePath).stem().string());
    // The shader count is zero because a recovery copy carries only the scene and materials.
    return WorkName(scene, static_cast<int>(copy.materials.size()), 0);
}

void RestoreMaterial(const Core::RecoveredMaterial& material)
{
    const auto registry = Core::GetAssetManager();
    const std::filesystem::path file = std::filesystem::path(Core::GetProjectPath()) / material.path;
    ZelvarEngine::SerializationStream metadata;
    std::string error;
    // The metadata sits beside the material, "Wood.mat.json" for "Wood.mat". It is read first
    // because its uuid is needed to mark the material as edited; stopping here avoids applied
    // values without an entry among the unsaved assets.
    if (!metadata.LoadFromFile(file.string() + ".json", &error))
    {
        ZelvarEngine::Logger::LogError("Cannot restore material " + file.string() +
                                       ": its metadata: " + error);
        return;
    }
    if (registry && registry->ApplyMaterialContent(file.string(), material.content))
    {
        Core::GetUnsavedAssets()->MarkEdited(UnsavedMaterial(metadata.GetGuid("uuid"), file));
    }
}
}  // namespace

bool RestoreRecoveredWork(const Core::RecoveryCopy& copy, std::string& error)
{
    // An unchanged scene is not reopened; only the materials are then put back.
    if (copy.sceneChanged && !Core::GetSceneManager()->OpenUnsavedScene(copy.scene, copy.scenePath, error))
    {
        return false;
    }
    for (const Core::RecoveredMaterial& material : copy.materials)
    {
        RestoreMaterial(material);
    }
    ZelvarEngine::Logger::Log("Restored the unsaved changes to " + RecoveredWorkName(copy).toStdString() +
                              ".");
    return true;
}

void OfferRecoveredWork(QWidget* parent)
{
    const std::filesystem::path project = Core::GetProjectPath();
    Core::RecoveryCopy copy;
    std::string error;
    switch (Core::ReadRecoveryCopy(project, copy, error))
    {
        case Core::RecoveryRead::None:
            return;
        case Core::RecoveryRead::Refused:
            ZelvarEngine::Logger::LogError(error);
            QMessageBox::warning(parent, kTitle, QString::fromStdString(error));
            Core::SetRefusedRecoveryCopyAside(project);
            return;
        case Core::RecoveryRead::Read:
            break;
    }
    // The two-argument arg() fills both places in one pass, so a "%2" inside a scene name is not
    // mistaken for the time's place.
    QMessageBox question(
        QMessageBox::Question, kTitle,
        QStringLiteral("Recover unsaved changes to %1 from %2?")
            .arg(RecoveredWorkName(copy),
                 QDateTime::fromSecsSinceEpoch(copy.savedAt).toString(QStringLiteral("HH:mm"))),
        QMessageBox::Discard, parent);
    QPushButton* restore = question.addButton(QStringLiteral("Restore"), QMessageBox::AcceptRole);
    restore->setObjectName(QStringLiteral("restoreButton"));
    question.setDefaultButton(restore);
    question.exec();
    // Restore is a custom button without a standard code, so it is recognised by its pointer and
    // not by the result of exec().
    if (question.clickedButton() == restore)
    {
        if (!RestoreRecoveredWork(copy, error))
        {
            const std::string message = "The unsaved changes could not be restored: " + error;
            ZelvarEngine::Logger::LogError(message);
            QMessageBox::warning(parent, kTitle, QString::fromStdString(message));
            // Set aside instead of removed, unlike a copy the user discards.
            Core::SetRefusedRecoveryCopyAside(project);
        }
        // The copy is not removed after a successful restore. RecoveryCopyKeeper starts with an
        // empty m_written, so its first update that finds unsaved work writes the copy anew.
        return;
    }
    Core::RemoveRecoveryCopy(project);
}
}  // namespace ZelvarEditor::GUI::QT
