#include "EditorPreferences.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <QSettings>

namespace ZelvarEditor::GUI::QT
{
namespace
{
const QString kLastOpenedSceneKey = QStringLiteral("scene/lastOpenedPath");
const QString kRecentScenesKey = QStringLiteral("scene/recentPaths");
}  // namespace

QString EditorPreferences::FilePath(const std::string& projectPath)
{
    return QString::fromStdString(projectPath) + QStringLiteral("/ZelvarEditorPrefs.ini");
}

std::string EditorPreferences::ReadLastOpenedScene(const std::string& projectPath)
{
    const QSettings preferences(FilePath(projectPath), QSettings::IniFormat);
    return preferences.value(kLastOpenedSceneKey).toString().toStdString();
}

void EditorPreferences::WriteLastOpenedScene(const std::string& projectPath, const std::string& scenePath)
{
    QSettings preferences(FilePath(projectPath), QSettings::IniFormat);
    preferences.setValue(kLastOpenedSceneKey, QString::fromStdString(scenePath));
    preferences.sync();
    if (preferences.status() != QSettings::NoError)
    {
        ZelvarEngine::Logger::LogWarning("Could not save the editor preferences to " +
                                         FilePath(projectPath).toStdString() +
                                         "; the last opened scene will not be reopened.");
    }
}

QStringList EditorPreferences::ReadRecentScenes(const std::string& projectPath)
{
    const QSettings preferences(FilePath(projectPath), QSettings::IniFormat);
    return preferences.value(kRecentScenesKey).toStringList();
}

void EditorPreferences::RememberRecentScene(const std::string& projectPath, const std::string& scenePath)
{
    QStringList scenes = ReadRecentScenes(projectPath);
    const QString scene = QString::fromStdString(scenePath);
    if (!scenes.isEmpty() && scenes.first() == scene)
    {
        return;
    }
    scenes.removeAll(scene);
    scenes.prepend(scene);
    QSettings preferences(FilePath(projectPath), QSettings::IniFormat);
    preferences.setValue(kRecentScenesKey, scenes.mid(0, kRecentSceneCount));
}
}  // namespace ZelvarEditor::GUI::QT
