// Shows a material asset in the inspector: its program, one field per editable value and
// texture, Save, and a live preview. Edits change the registered material in memory, so the
// preview, the scene view and a running game see them on their next frame; Save writes the file.
#pragma once

#include <ZelvarEditor/CallbackSubscription.h>
#include <ZelvarEngine/Core/Guid.h>
#include <ZelvarEngine/Rendering/Material.h>
#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <QWidget>

#include <filesystem>
#include <memory>

namespace Ui
{
class MaterialInspecterWidgetClass;
}

namespace ZelvarEditor::GUI::QT
{
class MaterialPreview;

class MaterialInspecterWidget : public QWidget
{
    Q_OBJECT

public:
    // Looks the material up in the asset registry by the metadata's "uuid"; Save writes `path`.
    MaterialInspecterWidget(QWidget* parent, const ZelvarEngine::SerializationStream* metadata,
                            std::filesystem::path path);
    ~MaterialInspecterWidget() override;

    MaterialPreview* Preview() const;

private:
    void RebuildFields();
    // One field per value of 4 bytes (a float) or 16 bytes (a colour), then one per texture;
    // names starting with "_" are the program's own.
    void AddValueFields();
    // Shows `message` in place of the fields and disables Save.
    void ShowProblem(const QString& programText, const QString& message);
    // After an edit: the material joins the unsaved assets; the preview draws at once, the scene
    // view on its next frame.
    void ShowEdit();
    void Save();

    std::unique_ptr<Ui::MaterialInspecterWidgetClass> m_ui;
    std::filesystem::path m_path;
    ZelvarEngine::Guid m_uuid;
    std::shared_ptr<ZelvarEngine::Rendering::Material> m_material;
    Core::CallbackSubscription m_materialChanged;
    Core::CallbackSubscription m_materialReplaced;
};
}  // namespace ZelvarEditor::GUI::QT
