#include "AssetInMessage.h"

#include <QDir>
#include <QFileInfo>

namespace ZelvarEditor::GUI::QT
{
namespace
{
// Characters that may close a path in a message: it ends before one of them or at the end.
bool EndsPath(QChar next)
{
    return next.isSpace() || QStringLiteral("\"':,;()[]").contains(next);
}
}  // namespace

QString AssetInMessage(const QString& message, const QString& projectFolder)
{
    const QString project = QDir::cleanPath(projectFolder);
    const QString assets = project + QStringLiteral("/Assets");
    const QString marker = QStringLiteral("Assets/");
    for (qsizetype start = message.indexOf(marker); start >= 0; start = message.indexOf(marker, start + 1))
    {
        // Only a path that starts with "Assets/": the tail of another path ("/opt/x/Assets/...")
        // names no file of this project.
        if (start > 0 && !EndsPath(message.at(start - 1)))
        {
            continue;
        }
        QString found;
        for (qsizetype end = start + marker.size(); end <= message.size(); ++end)
        {
            if (end < message.size() && !EndsPath(message.at(end)))
            {
                continue;
            }
            const QString path =
                QDir::cleanPath(project + QLatin1Char('/') + message.mid(start, end - start));
            if (path.startsWith(assets + QLatin1Char('/')) && QFileInfo::exists(path))
            {
                found = path;
            }
        }
        if (!found.isEmpty())
        {
            return found;
        }
    }
    return {};
}
}  // namespace ZelvarEditor::GUI::QT
