/*
 * Draws the thumbnails of material and model files on request and keeps them by path. Thumbnail
 * answers from m_drawn, or puts the path in m_waiting and starts a timer for DrawNext, which draws
 * one path, stores the result and emits ThumbnailChanged so that the asker can call Thumbnail
 * again. The registry callbacks set up in the constructor drop stored results through ForgetWhere,
 * which emits the same signal, and the next request queues the path anew.
 */
#include "RenderedThumbnails.h"

#include "ThumbnailRenderer.h"
#include "ThumbnailScenes.h"

#include <ZelvarEditor/EditorPreview.h>
#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEngine/Logging/Logger.h>

#include <QFileInfo>
#include <QTimer>

namespace ZelvarEditor::GUI::QT
{
namespace
{
using ZelvarEngine::Rendering::Material;

// While files are read again (an import on its worker thread), meshes and materials may change
// under a thumbnail: it waits this long and asks again.
constexpr int kBusyRetryMilliseconds = 100;

// Going through UTF-16 keeps characters that the system's narrow encoding may lack.
QString QtPath(const std::filesystem::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

// Without a running application only the registry's own import counts as reading.
bool ReadingFiles(const Core::AssetRegistry& registry)
{
    const Core::EngineApplication* application = Core::EngineApplication::m_appInstance;
    return registry.IsImporting() || (application != nullptr && application->IsApplyingAssetChanges());
}
}  // namespace

RenderedThumbnails::RenderedThumbnails(std::shared_ptr<Core::AssetRegistry> registry, int side,
                                       QObject* parent)
    : QObject(parent), m_registry(std::move(registry)), m_side(side)
{
    // Thumbnail makes the same test before it queues a path, so without a registry or a device
    // DrawNext is never scheduled and may use both unchecked.
    if (!m_registry || Core::GetGPUApplication() == nullptr)
    {
        return;
    }
    // The queued call moves the work to this object's thread, where m_drawn is used without a
    // lock. It holds the material alive until then, and Qt drops it if this object is destroyed
    // first.
    m_materialChanged = {m_registry,
                         m_registry->RegisterMaterialChangedCallback(
                             [this](const std::shared_ptr<Material>& material)
                             {
                                 // May run on any thread.
                                 QMetaObject::invokeMethod(
                                     this, [this, material] { ForgetMaterial(material); },
                                     Qt::QueuedConnection);
                             }),
                         &Core::AssetRegistry::UnregisterMaterialChangedCallback};
    // The search is for the previous object, since that is the one stored with the picture; the
    // redraw gets the new one from the registry by file.
    m_materialReplaced = {
        m_registry,
        m_registry->RegisterMaterialReplacedCallback(
            [this](const std::shared_ptr<Material>& previous, const auto&) { ForgetMaterial(previous); }),
        &Core::AssetRegistry::UnregisterMaterialReplacedCallback};
    // A reloaded texture may be worn by any material; a re-imported model changes its own picture.
    m_assetReloaded = {m_registry,
                       m_registry->RegisterAssetReloadedCallback(
                           [this](const std::filesystem::path& path)
                           {
                               const QString file = QtPath(path);
                               if (KindOfSuffix(QFileInfo(file).suffix()) == AssetKind::Texture)
                               {
                                   // A stored result names its material but not the material's
                                   // textures, so all materials are dropped rather than just those
                                   // affected.
                                   ForgetAllMaterials();
                               }
                               ForgetPath(file);
                           }),
                       &Core::AssetRegistry::UnregisterAssetReloadedCallback};
    // Only the old path is dropped. The new one has no picture yet and is drawn when first asked
    // for.
    m_pathMoved = {m_registry,
                   m_registry->RegisterPathMovedCallback(
                       [this](const std::filesystem::path& from, const auto&) { ForgetPath(QtPath(from)); }),
                   &Core::AssetRegistry::UnregisterPathMovedCallback};
    m_pathRemoved = {m_registry,
                     m_registry->RegisterPathRemovedCallback([this](const std::filesystem::path& path)
                                                             { ForgetPath(QtPath(path)); }),
                     &Core::AssetRegistry::UnregisterPathRemovedCallback};
}

// Defined here because deleting m_renderer needs the complete ThumbnailRenderer, which the header
// only declares.
RenderedThumbnails::~RenderedThumbnails() = default;

QImage RenderedThumbnails::Thumbnail(const QString& path)
{
    // A stored null image counts as found too, so a file that cannot be drawn is not tried again
    // at every repaint, only after it is forgotten.
    if (const auto found = m_drawn.constFind(path); found != m_drawn.constEnd())
    {
        return found->image;
    }
    if (!m_registry || Core::GetGPUApplication() == nullptr)
    {
        return {};
    }
    // The grid may ask for a path again before it is drawn: requests for A, B, A leave A, B
    // waiting.
    if (!m_waiting.contains(path))
    {
        m_waiting.append(path);
    }
    // The flag keeps at most one timer pending, however many paths are asked for.
    if (!m_drawScheduled)
    {
        m_drawScheduled = true;
        QTimer::singleShot(0, this, &RenderedThumbnails::DrawNext);
    }
    return {};
}

void RenderedThumbnails::DrawNext()
{
    m_drawScheduled = false;
    if (m_waiting.isEmpty())
    {
        return;
    }
    // The path stays in the queue during the wait, so nothing is lost or reordered.
    if (ReadingFiles(*m_registry))
    {
        m_drawScheduled = true;
        QTimer::singleShot(kBusyRetryMilliseconds, this, &RenderedThumbnails::DrawNext);
        return;
    }
    const QString path = m_waiting.takeFirst();
    m_drawn.insert(path, Draw(path));
    // The next turn is scheduled before the signal: a slot that calls Thumbnail then finds the
    // flag set and starts no second timer.
    if (!m_waiting.isEmpty())
    {
        m_drawScheduled = true;
        QTimer::singleShot(0, this, &RenderedThumbnails::DrawNext);
    }
    emit ThumbnailChanged(path);
}

// A file of another kind gives an empty result, which DrawNext stores like the rest.
RenderedThumbnails::Drawn RenderedThumbnails::Draw(const QString& path)
{
    const std::string file = path.toStdString();
    switch (KindOfSuffix(QFileInfo(path).suffix()))
    {
        case AssetKind::Material:
        {
            // A file without a registry entry is stored with no material, so only a change to its
            // path makes it drawn again.
            const auto entry = m_registry->GetMaterialEntryOfFile(file);
            return DrawMaterial(path, entry ? entry->object : nullptr);
        }
        case AssetKind::Model:
            return DrawModel(path, m_registry->GetMeshEntriesOfFile(file));
        default:
            return {};
    }
}

RenderedThumbnails::Drawn RenderedThumbnails::DrawMaterial(
    const QString& path, std::shared_ptr<ZelvarEngine::Rendering::Material> material)
{
    // The material is kept even when no picture is made, so that a later change to it, such as
    // another program, still finds this entry and has it tried again.
    Drawn drawn{{}, std::move(material)};
    // Ray-tracing and compute materials need a traced scene; they keep the material icon.
    if (!drawn.material || !drawn.material->program ||
        drawn.material->program->GetProgramType() != ZelvarEngine::Rendering::ProgramType::Rasterization)
    {
        return drawn;
    }
    drawn.image = Render(path, MaterialThumbnailScene(drawn.material));
    return drawn;
}

RenderedThumbnails::Drawn RenderedThumbnails::DrawModel(const QString& path,
                                                        const std::vector<Core::MeshEntry>& entries)
{
    std::vector<std::shared_ptr<ZelvarEngine::Mesh>> meshes;
    for (const Core::MeshEntry& entry : entries)
    {
        meshes.push_back(entry.object);
    }
    const auto shaders = Core::GetShaderRegistry();
    // One material serves all models. It is made for the first model, and tried again for the next
    // if that failed.
    if (!m_modelMaterial && shaders)
    {
        m_modelMaterial = Core::CreatePreviewMaterial(*Core::GetGPUApplication(), *shaders);
    }
    const auto scene =
        m_modelMaterial && m_modelMaterial->program ? ModelThumbnailScene(meshes, m_modelMaterial) : nullptr;
    // No material is stored for a model, so material changes pass it by and only ForgetPath drops
    // it.
    return {scene ? Render(path, scene) : QImage(), nullptr};
}

QImage RenderedThumbnails::Render(const QString& path, const std::shared_ptr<ZelvarEngine::Scene>& scene)
{
    // The renderer is built for the first picture that needs it and then reused.
    if (!m_renderer)
    {
        m_renderer = std::make_unique<ThumbnailRenderer>(*Core::GetGPUApplication(), m_side);
    }
    std::string error;
    QImage image = m_renderer->Render(scene, error);
    if (image.isNull())
    {
        ZelvarEngine::Logger::LogWarning("No thumbnail for " + path.toStdString() + ": " + error);
    }
    return image;
}

void RenderedThumbnails::ForgetPath(const QString& path)
{
    // The slash limits the match to real contents: forgetting "Assets/Rock" drops
    // "Assets/Rock/a.zmat" but not "Assets/Rocks/a.zmat".
    const QString inside = path + QLatin1Char('/');
    ForgetWhere([&](const QString& drawnPath, const Drawn&)
                { return drawnPath == path || drawnPath.startsWith(inside); });
}

void RenderedThumbnails::ForgetMaterial(const std::shared_ptr<Material>& material)
{
    // Models and failed lookups are stored with a null material, so a null argument must match
    // nothing.
    ForgetWhere([&](const QString&, const Drawn& drawn) { return material && drawn.material == material; });
}

void RenderedThumbnails::ForgetAllMaterials()
{
    ForgetWhere([](const QString&, const Drawn& drawn) { return drawn.material != nullptr; });
}

void RenderedThumbnails::ForgetWhere(const std::function<bool(const QString&, const Drawn&)>& forget)
{
    for (auto drawn = m_drawn.begin(); drawn != m_drawn.end();)
    {
        if (forget(drawn.key(), *drawn))
        {
            // The key is copied because erase destroys it. The signal is sent in mid-loop, which
            // works because Thumbnail only reads m_drawn and leaves inserting to a later DrawNext.
            const QString path = drawn.key();
            drawn = m_drawn.erase(drawn);
            emit ThumbnailChanged(path);
        }
        else
        {
            ++drawn;
        }
    }
}

}  // namespace ZelvarEditor::GUI::QT
