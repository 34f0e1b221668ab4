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

QStringList MostRecentFirst(QStringList list, const QString& item, int limit)
{
    list.removeAll(item);
    list.prepend(item);
    return list.mid(0, limit);
}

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
    const QStringList scenes = ReadRecentScenes(projectPath);
    const QString scene = QString::fromStdString(scenePath);
    if (!scenes.isEmpty() && scenes.first() == scene)
    {
        return;
    }
    QSettings preferences(FilePath(projectPath), QSettings::IniFormat);
    preferences.setValue(kRecentScenesKey, MostRecentFirst(scenes, scene, kRecentSceneCount));
}
}  // namespace ZelvarEditor::GUI::QT
