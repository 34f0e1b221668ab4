/*
 * Names the user's unsaved work and saves or drops it. The work has two sources, the scene
 * manager's changed flag and the list of edited assets, and UnsavedWorkName merges them into one
 * phrase. ResolveUnsavedChanges goes on without asking when that phrase is empty; otherwise the
 * answer leads to SaveUnsavedWork, to dropping the asset edits, or back to the caller with false.
 * Saving runs scene first, then assets, and stops at the first of the two that fails.
 */
#include "OpenSceneSaving.h"

#include <ZelvarEditor/EngineApplication.h>

#include <ZelvarEngine/Logging/Logger.h>

#include <QMessageBox>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace ZelvarEditor::GUI::QT
{
namespace
{
std::vector<Core::UnsavedAsset> UnsavedAssetList()
{
    // A missing asset tracker counts as no unsaved assets, so callers can loop over the result
    // without a check.
    const auto unsaved = Core::GetUnsavedAssets();
    return unsaved ? unsaved->List() : std::vector<Core::UnsavedAsset>{};
}

// "A", "A and B", "A, B and C".
QString JoinedAsList(const QStringList& parts)
{
    if (parts.size() < 2)
    {
        // value(0) gives the single part, or an empty string for an empty list. UnsavedWorkName
        // relies on the latter to mean that nothing is unsaved.
        return parts.value(0);
    }
    // Commas join all parts but the last; with two parts that leaves one element, so no comma
    // appears.
    return QStringList(parts.begin(), parts.end() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           parts.back();
}

QString AssetLine(const Core::UnsavedAsset& asset)
{
    const QString kind = asset.kind == Core::UnsavedAssetKind::Material ? QStringLiteral("Material")
                                                                        : QStringLiteral("Shader settings");
    // Worked out from the path text alone, without touching the disk.
    const std::filesystem::path relative =
        std::filesystem::path(asset.path).lexically_relative(Core::GetProjectPath());
    // An asset outside the project keeps its full path. For a project in /work/game,
    // /work/game/Assets/Wood.mat shows as "Assets/Wood.mat", while /work/shared/Wood.mat would
    // start with ".." and is shown whole. An empty result means no relative path could be formed.
    const std::filesystem::path shown = relative.empty() || *relative.begin() == ".." ? asset.path : relative;
    return kind + QStringLiteral(" ") + QString::fromStdString(shown.generic_string());
}
}  // namespace

QString OpenSceneName()
{
    const std::string scenePath = Core::GetSceneManager()->GetCurrentScenePath();
    return scenePath.empty() ? QStringLiteral("Default Scene")
                             : QString::fromStdString(std::filesystem::path(scenePath).stem().string());
}

QString WorkName(const QString& sceneName, int materials, int shaders)
{
    QStringList parts;
    if (!sceneName.isEmpty())
    {
        parts << sceneName;
    }
    if (materials > 0)
    {
        parts << QStringLiteral("%1 %2").arg(materials).arg(materials == 1 ? QStringLiteral("material")
                                                                           : QStringLiteral("materials"));
    }
    if (shaders > 0)
    {
        parts << QStringLiteral("%1 %2").arg(shaders).arg(shaders == 1 ? QStringLiteral("shader")
                                                                       : QStringLiteral("shaders"));
    }
    return JoinedAsList(parts);
}

QString UnsavedWorkName()
{
    const std::vector<Core::UnsavedAsset> assets = UnsavedAssetList();
    const auto count = [&assets](Core::UnsavedAssetKind kind)
    {
        return static_cast<int>(std::count_if(assets.begin(), assets.end(),
                                              [kind](const Core::UnsavedAsset& asset)
                                              { return asset.kind == kind; }));
    };
    // An empty scene name makes WorkName leave the scene out, so a saved scene with one edited
    // material reads "1 material".
    return WorkName(Core::GetSceneManager()->HasUnsavedChanges() ? OpenSceneName() : QString(),
                    count(Core::UnsavedAssetKind::Material), count(Core::UnsavedAssetKind::ShaderSettings));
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
    const QString work = UnsavedWorkName();
    if (work.isEmpty())
    {
        return true;
    }
    QMessageBox question(QMessageBox::Question, QObject::tr("Save Scene"),
                         QObject::tr("Save changes to %1?").arg(work),
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    question.setDefaultButton(QMessageBox::Save);
    QStringList lines;
    if (Core::GetSceneManager()->HasUnsavedChanges())
    {
        lines << QStringLiteral("Scene ") + OpenSceneName();
    }
    // The question only counts the assets; these lines tell the user which ones they are.
    for (const Core::UnsavedAsset& asset : UnsavedAssetList())
    {
        lines << AssetLine(asset);
    }
    question.setInformativeText(lines.join(QLatin1Char('\n')));
    switch (question.exec())
    {
        case QMessageBox::Save:
            return SaveUnsavedWork(parent);
        case QMessageBox::Discard:
            // Only asset edits are dropped here. The scene's own changes stay in the open scene
            // until the caller closes or replaces it.
            if (const auto unsaved = Core::GetUnsavedAssets())
            {
                unsaved->DiscardAll();
            }
            return true;
        // Covers Cancel as well as closing the box, which Qt reports as Cancel.
        default:
            return false;
    }
}

bool SaveUnsavedWork(QWidget* parent)
{
    // SaveOpenScene has already shown its message when it fails. The assets are then not written
    // and stay unsaved.
    if (Core::GetSceneManager()->HasUnsavedChanges() && !SaveOpenScene(parent))
    {
        return false;
    }
    std::string error;
    const auto unsaved = Core::GetUnsavedAssets();
    // The scene is already on disk at this point, so a failure here does not undo its save.
    if (unsaved && !unsaved->SaveAll(error))
    {
        ZelvarEngine::Logger::LogError(error);
        QMessageBox::critical(parent, QObject::tr("Save Assets"), QString::fromStdString(error));
        return false;
    }
    return true;
}
}  // namespace ZelvarEditor::GUI::QT
