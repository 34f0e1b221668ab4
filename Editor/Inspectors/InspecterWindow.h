// The "Inspecter" panel: shows the inspector of whatever the editor's selection names (an
// entity, a scene setting or an asset file), and owns an inspected asset's metadata. When the
// shown asset is moved or renamed the selection follows it; when it is deleted the selection is
// cleared, so no inspector keeps a path that no longer exists.
#pragma once

#include "AssetInspectorTable.h"

#include <ZelvarEditor/CallbackSubscription.h>

#include <ZelvarEngine/Scene/Scene.h>
#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>

namespace Ui
{
class InspecterWindowClass;
}

namespace ZelvarEditor::GUI::QT
{
class SceneUndoStack;

class InspecterWindow : public QWidget
{
    Q_OBJECT

public:
    // The scene-object inspectors' edits become steps on `undoStack` (a stack of its own when none
    // is given): transform moves, field edits, and adding or removing a component, a behaviour or a
    // light.
    explicit InspecterWindow(QWidget* parent = nullptr, AssetInspectorTable assetInspectors = {},
                             SceneUndoStack* undoStack = nullptr);
    ~InspecterWindow() override;

    // Replaces the asset inspectors; the next asset selection uses them.
    void SetAssetInspectors(AssetInspectorTable assetInspectors);

    // The inspector shown now, or null.
    QWidget* CurrentInspector() const { return m_inspector; }

private:
    void OnSelectionChanged(const std::string& selection);
    void OnSceneLoaded();
    void OnUndoStackChanged();
    void OnPathMoved(const std::filesystem::path& from, const std::filesystem::path& to);
    void OnPathRemoved(const std::filesystem::path& path);
    QWidget* CreateInspector(const std::string& selection);
    QWidget* CreateAssetInspector(const std::string& selection);
    QWidget* CreateSceneSettingInspector(const std::string& selection,
                                         const std::shared_ptr<ZelvarEngine::Scene>& scene);
    QWidget* NoInspector();
    void SaveMetadata();
    void ClearInspector();

    std::unique_ptr<Ui::InspecterWindowClass> m_ui;
    AssetInspectorTable m_assetInspectors;
    SceneUndoStack* m_undoStack;
    QPointer<QWidget> m_inspector;
    // The selection the inspector shows.
    std::string m_selection;
    // Whether the inspector shows objects of the open scene (cleared when another scene opens).
    bool m_showsSceneObject = false;
    std::filesystem::path m_metadataPath;
    bool m_metadataWritable = true;
    ZelvarEngine::SerializationStream m_metadata;
    ZelvarEngine::SerializationStream m_data;
    Core::CallbackSubscription m_selectionSubscription;
    Core::CallbackSubscription m_sceneLoadedSubscription;
    Core::CallbackSubscription m_pathMovedSubscription;
    Core::CallbackSubscription m_pathRemovedSubscription;
};
}  // namespace ZelvarEditor::GUI::QT
