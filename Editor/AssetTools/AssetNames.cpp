/*
 * Answers whether a name or a folder is acceptable by returning the reason against it, with an
 * empty string meaning yes. The checks change nothing on disk, though some look there, so an
 * answer holds only for the moment of the call.
 */
#include "AssetNames.h"

#include <ZelvarEditor/NameRules.h>

#include <QDir>

namespace ZelvarEditor::GUI::QT
{
QString EditableName(const QFileInfo& entry)
{
    return entry.isDir() ? entry.fileName() : entry.completeBaseName();
}

QString RenameRefusal(const QString& name, const QFileInfo& entry)
{
    if (name.isEmpty())
    {
        return QStringLiteral("the name is empty");
    }
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QStringLiteral("..")))
    {
        return QStringLiteral("a name may not contain \"/\", \"\\\" or \"..\"");
    }
    const QString suffix = entry.suffix();
    // Renaming wood.png to oak is checked as oak.png. A folder gets no suffix added, even if its
    // name has a dot.
    const QString fileName = suffix.isEmpty() || entry.isDir() ? name : name + QLatin1Char('.') + suffix;
    const std::string refusal = Core::NameRefusal(
        name.toStdString(), suffix.isEmpty() || entry.isDir() ? std::string() : "." + suffix.toStdString());
    if (!refusal.empty())
    {
        return QString::fromStdString(refusal);
    }
    if (entry.dir().exists(fileName))
    {
        return QStringLiteral("%1 already exists").arg(fileName);
    }
    return {};
}

QString FolderRefusal(const std::filesystem::path& folder, const std::filesystem::path& assets,
                      const QString& kind)
{
    std::error_code error;
    const auto relative = std::filesystem::weakly_canonical(folder, error)
                              .lexically_relative(std::filesystem::weakly_canonical(assets, error));
    // Against /p/Assets, the folder /p/Assets/Art gives "Art" and Assets itself gives ".", both
    // accepted; /p/Other gives "../Other" and is refused. An empty result means no relative path
    // exists, as between different drives.
    if (!error && !relative.empty() && *relative.begin() != "..")
    {
        return {};
    }
    return QStringLiteral("The %1 folder %2 is not inside the project's Assets folder %3.")
        .arg(kind, QString::fromStdString(folder.string()), QString::fromStdString(assets.string()));
}
}  // namespace ZelvarEditor::GUI::QT
