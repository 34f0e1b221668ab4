// The asset browser's thumbnails that the renderer draws: each material on a lit sphere, each
// model's meshes. A thumbnail is drawn once, when the grid first shows its file, one thumbnail per
// turn of the event loop so the window stays responsive, and kept until its material (its file,
// its shader or a texture it wears) or its model changes.
#pragma once

#include "AssetKind.h"

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/CallbackSubscription.h>

#include <QHash>
#include <QImage>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace ZelvarEditor::GUI::QT
{
class ThumbnailRenderer;

class RenderedThumbnails : public QObject
{
    Q_OBJECT

public:
    // Thumbnails are `side` x `side` pixels. Without a renderer there are none.
    RenderedThumbnails(std::shared_ptr<Core::AssetRegistry> registry, int side, QObject* parent = nullptr);
    ~RenderedThumbnails() override;

    // Whether files of `kind` get a drawn thumbnail.
    static bool Draws(AssetKind kind) { return kind == AssetKind::Material || kind == AssetKind::Model; }

    // The thumbnail of the material or model file at `path`. A null image while it is waiting to be
    // drawn (ThumbnailChanged follows) or when it cannot be drawn (a ray-tracing material, no renderer).
    QImage Thumbnail(const QString& path);

signals:
    // The thumbnail of `path` was drawn, or forgotten after a change (asking again draws it anew).
    void ThumbnailChanged(const QString& path);

private:
    struct Drawn
    {
        QImage image;
        // The material drawn, so that its changes find the thumbnail.
        std::shared_ptr<ZelvarEngine::Rendering::Material> material;
    };

    void DrawNext();
    Drawn Draw(const QString& path);
    Drawn DrawMaterial(const QString& path, std::shared_ptr<ZelvarEngine::Rendering::Material> material);
    Drawn DrawModel(const QString& path, const std::vector<Core::MeshEntry>& meshes);
    // A frame of `scene` for the thumbnail of `path`; null, with a warning logged, on failure.
    QImage Render(const QString& path, const std::shared_ptr<ZelvarEngine::Scene>& scene);
    // Forgets the thumbnails of `path` and of everything inside it, or of every material.
    void ForgetPath(const QString& path);
    void ForgetMaterial(const std::shared_ptr<ZelvarEngine::Rendering::Material>& material);
    void ForgetAllMaterials();
    void ForgetWhere(const std::function<bool(const QString& path, const Drawn& drawn)>& forget);

    std::shared_ptr<Core::AssetRegistry> m_registry;
    int m_side;
    std::unique_ptr<ThumbnailRenderer> m_renderer;
    std::shared_ptr<ZelvarEngine::Rendering::Material> m_modelMaterial;
    QHash<QString, Drawn> m_drawn;
    QStringList m_waiting;
    bool m_drawScheduled = false;
    Core::CallbackSubscription m_materialChanged;
    Core::CallbackSubscription m_materialReplaced;
    Core::CallbackSubscription m_assetReloaded;
    Core::CallbackSubscription m_pathMoved;
    Core::CallbackSubscription m_pathRemoved;
};
}  // namespace ZelvarEditor::GUI::QT
