/*
 * Carries scene entities across the system clipboard as one QMimeData with two forms: serialized
 * copies under a private type, and their names as text. Copy writes both, and Read turns the
 * private form back into entities through the scene manager. HoldsEntities tests for that type
 * alone, so plain text copied elsewhere does not count.
 */
#include "EntityClipboard.h"

#include <ZelvarEditor/EngineApplication.h>

#include <ZelvarEngine/Logging/Logger.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QStringList>

namespace ZelvarEditor::GUI::QT::EntityClipboard
{
namespace
{
const QString kEntitiesType = QStringLiteral("application/x-zelvar-entities");
}  // namespace

void Copy(const std::vector<ZelvarEngine::Guid>& uuids)
{
    const auto scenes = Core::GetSceneManager();
    QStringList names;
    for (const ZelvarEngine::Guid& uuid : uuids)
    {
        // A UUID the scene does not know adds no name; if none is known, the clipboard keeps what
        // it held.
        if (const auto entity = scenes->GetEntityByUUID(uuid))
        {
            names.append(QString::fromStdString(entity->name));
        }
    }
    if (names.isEmpty())
    {
        return;
    }
    auto* data = new QMimeData();
    data->setData(kEntitiesType, QByteArray::fromStdString(scenes->CopyEntities(uuids).ToString()));
    data->setText(names.join(QLatin1Char('\n')));
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
}

bool HoldsEntities()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data != nullptr && data->hasFormat(kEntitiesType);
}

std::optional<Core::EntityCopies> Read()
{
    if (!HoldsEntities())
    {
        return std::nullopt;
    }
    ZelvarEngine::SerializationStream stream;
    Core::EntityCopies copies;
    std::string error;
    // The parse runs first and the entities are read only if it succeeds; either failure leaves
    // its reason in the one error string.
    if (!stream.LoadFromString(QApplication::clipboard()->mimeData()->data(kEntitiesType).toStdString(),
                               &error) ||
        !Core::GetSceneManager()->ReadEntityCopies(stream, copies, error))
    {
        ZelvarEngine::Logger::LogError("Cannot paste the entities on the clipboard: " + error);
        return std::nullopt;
    }
    return copies;
}
}  // namespace ZelvarEditor::GUI::QT::EntityClipboard
