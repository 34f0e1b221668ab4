// Edits a model's import settings in the inspector: the transform applied on import and the
// name each extracted mesh is imported under. Re-import hands the settings to the inspector
// window, which saves the metadata; the editor core then imports the model again into the same
// mesh assets (same UUIDs). Revert returns to the settings last re-imported (or loaded). After
// every import of the model (also one of a file changed by another program) the inspector reads
// the metadata again, so the mesh list it writes back is never an old one.
#pragma once

#include <ZelvarEditor/CallbackSubscription.h>
#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <QWidget>

#include <filesystem>
#include <memory>
#include <vector>

namespace Ui
{
class Model3DInspecterWidgetClass;
}

namespace ZelvarEditor::GUI::QT
{
class MeshItem;

class Model3DInspecterWidget : public QWidget
{
    Q_OBJECT

public:
    // `metadata` (copied; may be null for an empty form) is the metadata of the model at `path`.
    Model3DInspecterWidget(QWidget* parent, const ZelvarEngine::SerializationStream* metadata,
                           std::filesystem::path path);
    ~Model3DInspecterWidget() override;

signals:
    // Re-import rewrote `stream`, the whole metadata; the receiver saves it.
    void PropertyUpdated(ZelvarEngine::SerializationStream* stream);

private:
    void ShowTransform();
    void ShowMeshes();
    void Reimport();
    void Revert();
    // The model was imported again: its metadata file holds the current mesh list.
    void OnReimported();
    // The metadata file as it is now, or the copy shown when it cannot be read.
    ZelvarEngine::SerializationStream SavedMetadata() const;

    std::unique_ptr<Ui::Model3DInspecterWidgetClass> m_ui;
    std::vector<MeshItem*> m_meshItems;
    ZelvarEngine::SerializationStream m_metadata;
    std::filesystem::path m_path;
    bool m_reimported = false;
    Core::CallbackSubscription m_reloadedSubscription;
};
}  // namespace ZelvarEditor::GUI::QT
