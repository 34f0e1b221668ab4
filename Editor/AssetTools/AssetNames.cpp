#include "AssetNames.h"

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
    const QString fileName = suffix.isEmpty() || entry.isDir() ? name : name + QLatin1Char('.') + suffix;
    if (entry.dir().exists(fileName))
    {
        return QStringLiteral("%1 already exists").arg(fileName);
    }
    return {};
}
}  // namespace ZelvarEditor::GUI::QT
