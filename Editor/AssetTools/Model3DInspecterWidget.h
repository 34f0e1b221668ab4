// Edits a model's import settings in the inspector: the transform applied on import and the
// name each extracted mesh is imported under. Re-import hands the settings to the inspector
// window, which saves the metadata; the editor core then imports the model again into the same
// mesh assets (same UUIDs). Revert returns to the settings last re-imported (or loaded).
#pragma once

#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <QWidget>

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
    // `metadata` (copied; may be null for an empty form) is the model's metadata.
    Model3DInspecterWidget(QWidget* parent, const ZelvarEngine::SerializationStream* metadata);
    ~Model3DInspecterWidget() override;

signals:
    // Re-import rewrote `stream`, the whole metadata; the receiver saves it.
    void PropertyUpdated(ZelvarEngine::SerializationStream* stream);

private:
    void ShowTransform();
    void Reimport();
    void Revert();

    std::unique_ptr<Ui::Model3DInspecterWidgetClass> m_ui;
    std::vector<MeshItem*> m_meshItems;
    ZelvarEngine::SerializationStream m_metadata;
};
}  // namespace ZelvarEditor::GUI::QT
