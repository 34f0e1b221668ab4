/*
 * Takes a scene file from the dialog or the recent-scenes menu and opens it if it lies inside
 * Assets. Both routes end in OpenSceneFile, which checks the location, then settles unsaved work,
 * then loads. In that order a refused path never raises the save question, and a cancelled
 * question leaves the open scene in place.
 */
#include "SceneFiles.h"

#include "EditorPreferences.h"
#include "OpenSceneSaving.h"

#include <ZelvarEditor/EngineApplication.h>

#include <ZelvarEngine/Logging/Logger.h>

#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>

#include <system_error>

namespace ZelvarEditor::GUI::QT
{
namespace
{
const QString kOpenSceneTitle = QStringLiteral("Open Scene");

std::filesystem::path AssetsFolder()
{
    return std::filesystem::path(Core::GetProjectPath()) / "Assets";
}

void Refuse(QWidget* parent, const QString& message)
{
    ZelvarEngine::Logger::LogError(message.toStdString());
    QMessageBox::warning(parent, kOpenSceneTitle, message);
}
}  // namespace

bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    std::error_code error;
    // weakly_canonical also accepts a path whose last parts do not exist. Comparing whole path
    // components keeps siblings apart: against /p/Assets, /p/Assets2/a.zscene gives
    // "../Assets2/a.zscene" and is outside, though the text begins alike. The folder itself gives
    // "." and counts as inside.
    const auto relative = std::filesystem::weakly_canonical(path, error)
                              .lexically_relative(std::filesystem::weakly_canonical(folder, error));
    return !error && !relative.empty() && *relative.begin() != "..";
}

bool OpenSceneFile(QWidget* parent, const QString& file)
{
    const std::filesystem::path project = Core::GetProjectPath();
    std::filesystem::path scene = file.toStdString();
    if (scene.is_relative())
    {
        scene = project / scene;
    }
    // IsInsideFolder accepts the Assets folder itself, which is no scene file, so that case is
    // ruled out separately.
    if (!IsInsideFolder(scene, AssetsFolder()) || scene == AssetsFolder())
    {
        Refuse(parent, QStringLiteral("The scene %1 is not inside the project's Assets folder %2.")
                           .arg(file, QString::fromStdString(AssetsFolder().string())));
        return false;
    }
    if (!ResolveUnsavedChanges(parent))
    {
        return false;
    }
    // Both sides are resolved first, so a link in the project's own path does not produce a
    // relative path full of "..".
    const std::filesystem::path relative = std::filesystem::weakly_canonical(scene).lexically_relative(
        std::filesystem::weakly_canonical(project));
    if (!Core::GetSceneManager()->LoadScene(relative.string()))
    {
        QMessageBox::warning(
            parent, kOpenSceneTitle,
            QStringLiteral("The scene %1 could not be opened; the console names the reason.").arg(file));
        return false;
    }
    return true;
}

void ChooseSceneToOpen(QWidget* parent)
{
    QFileDialog dialog(parent, kOpenSceneTitle, QString::fromStdString(AssetsFolder().string()),
                       QStringLiteral("Scenes (*.zscene)"));
    dialog.setObjectName(QStringLiteral("openSceneDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOptions(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    {
        // ExistingFile mode limits the choice to one file, so the first entry is the whole
        // selection.
        OpenSceneFile(parent, dialog.selectedFiles().first());
    }
}

void FillRecentScenesMenu(QMenu* menu, QWidget* parent)
{
    // The list changes while one of its items is being triggered: the old items go later.
    for (QAction* item : menu->actions())
    {
        menu->removeAction(item);
        item->deleteLater();
    }
    const QStringList scenes = EditorPreferences::ReadRecentScenes(Core::GetProjectPath());
    for (const QString& scene : scenes)
    {
        QAction* item = menu->addAction(scene);
        // With parent as the context object, the connection ends when parent is destroyed. The
        // scene is captured by value because the list is local to this function.
        QObject::connect(item, &QAction::triggered, parent,
                         [parent, scene] { OpenSceneFile(parent, scene); });
    }
    menu->setEnabled(!scenes.isEmpty());
}
}  // namespace ZelvarEditor::GUI::QT
