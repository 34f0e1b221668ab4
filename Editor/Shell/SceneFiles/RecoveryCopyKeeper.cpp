/*
 * Compares the unsaved scene and materials with the last written copy on each timer tick, and
 * writes or removes the copy to match. Update takes a snapshot, flattens it into one string and
 * checks it against m_written, so unchanged work causes no disk write. m_written is replaced only
 * after a successful write, which means a failed one is tried again at the next tick.
 */
#include "RecoveryCopyKeeper.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/RecoveryCopy.h>

#include <ZelvarEngine/Logging/Logger.h>

#include <QDateTime>

#include <filesystem>

namespace ZelvarEditor::GUI::QT
{
namespace
{
// The unsaved work as its recovery copy holds it; `savedAt` is left for the writer.
Core::RecoveryCopy CopyOfUnsavedWork()
{
    Core::RecoveryCopy copy;
    const auto scenes = Core::GetSceneManager();
    copy.scenePath = scenes->GetCurrentScenePath();
    copy.sceneChanged = scenes->HasUnsavedChanges();
    if (copy.sceneChanged)
    {
        copy.scene = scenes->WriteCurrentScene();
    }
    const std::filesystem::path project = Core::GetProjectPath();
    for (const Core::UnsavedAsset& asset : Core::GetUnsavedAssets()->List())
    {
        // Shader settings live in their inspector's form only; they end with it.
        if (asset.kind == Core::UnsavedAssetKind::Material && asset.describe)
        {
            // The path is stored relative to the project with forward slashes; RestoreMaterial
            // joins it to the project folder again.
            copy.materials.push_back(
                {asset.path.lexically_relative(project).generic_string(), asset.describe()});
        }
    }
    return copy;
}

// Everything the copy holds but its time, to tell whether the work changed since it was written.
std::string ContentOf(const Core::RecoveryCopy& copy)
{
    // An unchanged scene adds an empty string, but its path still counts, so switching scenes
    // while a material is unsaved also triggers a new write.
    std::string content = copy.scenePath + '\n' + (copy.sceneChanged ? copy.scene.ToString() : std::string());
    for (const Core::RecoveredMaterial& material : copy.materials)
    {
        content += '\n' + material.path + '\n' + material.content.ToString();
    }
    return content;
}
}  // namespace

RecoveryCopyKeeper::RecoveryCopyKeeper(QObject* parent) : QObject(parent)
{
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryCopyKeeper::Update);
    m_timer.start();
}

RecoveryCopyKeeper::~RecoveryCopyKeeper()
{
    if (Core::EngineApplication::m_appInstance != nullptr)
    {
        Core::RemoveRecoveryCopy(Core::GetProjectPath());
    }
}

void RecoveryCopyKeeper::Update()
{
    if (Core::EngineApplication::m_appInstance == nullptr)
    {
        return;
    }
    const std::filesystem::path project = Core::GetProjectPath();
    Core::RecoveryCopy copy = CopyOfUnsavedWork();
    if (!copy.sceneChanged && copy.materials.empty())
    {
        // While m_written is empty this object has written nothing, so a copy left by an earlier
        // session is not removed here.
        if (!m_written.empty())
        {
            Core::RemoveRecoveryCopy(project);
            m_written.clear();
        }
        return;
    }
    std::string content = ContentOf(copy);
    if (content == m_written)
    {
        return;
    }
    // Stamped after the comparison, so the time shown on recovery is when this content was
    // written, not when it was last checked.
    copy.savedAt = QDateTime::currentSecsSinceEpoch();
    std::string error;
    if (!Core::WriteRecoveryCopy(project, copy, error))
    {
        // With a retry every three seconds, a lasting failure would otherwise repeat in the log; a
        // different error is logged again.
        if (error != m_failure)
        {
            ZelvarEngine::Logger::LogWarning("Could not write the recovery copy of the unsaved work: " +
                                             error);
            m_failure = error;
        }
        return;
    }
    m_written = std::move(content);
    // Once a write succeeds, the same error counts as new if it returns.
    m_failure.clear();
}
}  // namespace ZelvarEditor::GUI::QT
