/*
 * Keeps a project's editor settings in its INI file, with a separate QSettings object made inside
 * each call, so the class holds no state and a write is flushed at the latest when that object
 * goes out of scope. Project-wide values sit under fixed keys, while the camera and the view mode
 * get one key per scene, built by SceneKey. A reader answers a missing key with an empty value,
 * false or a default, so a new project needs no set-up. The camera and snapping readers also check
 * what they parse before using it.
 */
#include "EditorPreferences.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <QSettings>

#include <array>
#include <cmath>

namespace ZelvarEditor::GUI::QT
{
namespace
{
// These strings are the file format: after a change to one, the values that projects have already
// stored under it are no longer found.
const QString kLastOpenedSceneKey = QStringLiteral("scene/lastOpenedPath");
const QString kRecentScenesKey = QStringLiteral("scene/recentPaths");
// Position, scale, rotation axis and angle: ten numbers.
constexpr qsizetype kCameraValueCount = 10;

// One key per scene in `group`; the path's separators would otherwise open nested groups.
QString SceneKey(const QString& group, const std::string& scenePath)
{
    // With the group "editorCamera", the scene "Scenes/Main.scene" gets the key
    // "editorCamera/Scenes|Main.scene": one group holding one key.
    return group + QLatin1Char('/') +
           QString::fromStdString(scenePath).replace(QLatin1Char('/'), QLatin1Char('|'));
}

QString CameraKey(const std::string& scenePath)
{
    return SceneKey(QStringLiteral("editorCamera"), scenePath);
}

QString ViewModeKey(const std::string& scenePath)
{
    return SceneKey(QStringLiteral("sceneViewMode"), scenePath);
}

// Each snapping step's key and where it lives in the steps.
struct SnapStepKey
{
    const char* key;
    // A pointer to member, so that one loop can read or set a different field of whichever
    // SnapSteps it is given.
    float Core::SnapSteps::*step;
};
// ReadSnapSteps and WriteSnapSteps both loop over this table, so a step listed here is loaded and
// saved without further code. The array size has to grow with it.
constexpr std::array<SnapStepKey, 3> kSnapStepKeys{{{"snapping/move", &Core::SnapSteps::move},
                                                    {"snapping/rotate", &Core::SnapSteps::rotate},
                                                    {"snapping/scale", &Core::SnapSteps::scale}}};
}  // namespace

QStringList MostRecentFirst(QStringList list, const QString& item, int limit)
{
    // Removing the item before it is prepended keeps it in the list once. With A, B, C, the item C
    // and a limit of 2, the list becomes A, B, then C, A, B, and C, A is returned.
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
    // A missing key gives an invalid QVariant, which converts to an empty string.
    return preferences.value(kLastOpenedSceneKey).toString().toStdString();
}

void EditorPreferences::WriteLastOpenedScene(const std::string& projectPath, const std::string& scenePath)
{
    QSettings preferences(FilePath(projectPath), QSettings::IniFormat);
    preferences.setValue(kLastOpenedSceneKey, QString::fromStdString(scenePath));
    // setValue only changes the settings in memory. Writing them out now lets status() below
    // report a failure, which would otherwise come up in the destructor, after the check.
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
    // An INI file holds a one-entry list as a plain string, and toStringList turns that back into
    // a list of one.
    return preferences.value(kRecentScenesKey).toStringList();
}

void EditorPreferences::RememberRecentScene(const std::string& projectPath, const std::string& scenePath)
{
    const QStringList scenes = ReadRecentScenes(projectPath);
    const QString scene = QString::fromStdString(scenePath);
    // When the scene already leads the list the order would not change, so the file is left alone.
    // The isEmpty test must come first, because first() needs a non-empty list.
    if (!scenes.isEmpty() && scenes.first() == scene)
    {
        return;
    }
    QSettings preferences(FilePath(projectPath), QSettings::IniFormat);
    preferences.setValue(kRecentScenesKey, MostRecentFirst(scenes, scene, kRecentSceneCount));
}

bool EditorPreferences::ReadEditorCamera(const std::string& projectPath, const std::string& scenePath,
                                         ZelvarEngine::Transform& camera)
{
    const QSettings preferences(FilePath(projectPath), QSettings::IniFormat);
    // A missing key reads as an empty list, so the size check below covers it as well as a list of
    // the wrong length, and keeps the indexing in range.
    const QStringList texts = preferences.value(CameraKey(scenePath)).toStringList();
    if (texts.size() != kCameraValueCount)
    {
        return false;
    }
    // All ten numbers are parsed into a local array first, so a bad last one cannot leave the
    // camera half changed.
    float values[kCameraValueCount];
    for (qsizetype i = 0; i < kCameraValueCount; ++i)
    {
        bool ok = false;
        values[i] = texts[i].toFloat(&ok);
        if (!ok)
        {
            ZelvarEngine::Logger::LogWarning("Ignored the editor camera stored for " + scenePath + " in " +
                                             FilePath(projectPath).toStdString() + ": \"" +
                                             texts[i].toStdString() + "\" is no number.");
            return false;
        }
    }
    // The indices follow the order in which WriteEditorCamera appends: position 0 to 2, scale 3 to
    // 5, axis 6 to 8, angle 9. Change both together.
    camera.SetPosition({values[0], values[1], values[2]});
    camera.SetScale({values[3], values[4], values[5]});
    camera.SetRotation({values[6], values[7], values[8]}, values[9]);
    return true;
}

void EditorPreferences::WriteEditorCamera(const std::string& projectPath, const std::string& scenePath,
                                          const ZelvarEngine::Transform& camera)
{
    QStringList texts;
    for (const ZelvarEngine::Vector3& vector :
         {camera.GetPosition(), camera.GetScale(), camera.GetRotationAxis()})
    {
        // Nine significant digits are enough for a float to read back as exactly the same value.
        texts << QString::number(vector.x, 'g', 9) << QString::number(vector.y, 'g', 9)
              << QString::number(vector.z, 'g', 9);
    }
    texts << QString::number(camera.GetRotationAngle(), 'g', 9);
    QSettings preferences(FilePath(projectPath), QSettings::IniFormat);
    preferences.setValue(CameraKey(scenePath), texts);
}

QString EditorPreferences::ReadSceneViewMode(const std::string& projectPath, const std::string& scenePath)
{
    const QSettings preferences(FilePath(projectPath), QSettings::IniFormat);
    // The text is returned as stored, with no check that it names a mode.
    return preferences.value(ViewModeKey(scenePath)).toString();
}

void EditorPreferences::WriteSceneViewMode(const std::string& projectPath, const std::string& scenePath,
                                           const QString& mode)
{
    QSettings preferences(FilePath(projectPath), QSettings::IniFormat);
    preferences.setValue(ViewModeKey(scenePath), mode);
}

Core::SnapSteps EditorPreferences::ReadSnapSteps(const std::string& projectPath)
{
    const QSettings preferences(FilePath(projectPath), QSettings::IniFormat);
    // Starts from the default steps; a stored value that fails the test below leaves its default
    // in place.
    Core::SnapSteps steps;
    for (const auto& [key, step] : kSnapStepKeys)
    {
        bool read = false;
        const float value = preferences.value(QLatin1String(key)).toFloat(&read);
        // The conversion also accepts the texts "inf" and "nan", hence the separate finite test. A
        // stored 0 or -1 is passed over too.
        if (read && std::isfinite(value) && value > 0.0f)
        {
            steps.*step = value;
        }
    }
    return steps;
}

void EditorPreferences::WriteSnapSteps(const std::string& projectPath, const Core::SnapSteps& steps)
{
    QSettings preferences(FilePath(projectPath), QSettings::IniFormat);
    for (const auto& [key, step] : kSnapStepKeys)
    {
        // Steps are written unchecked; the range is enforced on reading.
        preferences.setValue(QLatin1String(key), steps.*step);
    }
}
}  // namespace ZelvarEditor::GUI::QT
