/*
 * Shows the inspector that fits the current selection: an entity, a scene-settings entry or an
 * asset file. Callbacks from the selection, scene and asset services drive it, and
 * OnSelectionChanged is the central step that drops the old inspector and builds the next one.
 * m_showsSceneObject records whether the shown inspector belongs to the scene, which decides how
 * scene loads, undo steps and path changes are handled. For assets, the window also holds the
 * metadata that the inspector reads, and saves it when the inspector reports a change.
 */
#include "InspecterWindow.h"

#include "BehaviourListWidget.h"
#include "GameEntityInspecterWidget.h"
#include "PerspectiveCameraWidget.h"
#include "RenderSettingWidget.h"
#include "SceneLightInspecterWidget.h"
#include "SceneUndoStack.h"
#include "ui_InspecterWindow.h"

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/EngineSceneManager.h>
#include <ZelvarEditor/SelectionManager.h>

#include <ZelvarEngine/Logging/Logger.h>
#include <ZelvarEngine/Scene/GameEntity.h>

#include <QLabel>

#include <optional>

namespace ZelvarEditor::GUI::QT
{
namespace
{
// The object in the metadata file that is handed to asset inspectors as `request.data` and
// replaced by dataChanged.
const char* const DataKey = "data";

// The title shown above the inspector of a scene-settings entry.
QString SceneSettingTitle(std::string_view selection)
{
    if (selection == Core::Selection::kRenderSettings)
    {
        return QStringLiteral("Render Settings");
    }
    // The size is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(selection.data(), static_cast<qsizetype>(selection.size()));
}

bool IsSceneSetting(const std::string& selection)
{
    const auto& settings = Core::Selection::kSceneSettings;
    return std::find(settings.begin(), settings.end(), selection) != settings.end();
}

// Where `path` is once `from` moved to `to`; empty when `path` is neither `from` nor inside it.
std::optional<std::filesystem::path> FollowMove(const std::filesystem::path& path,
                                                const std::filesystem::path& from,
                                                const std::filesystem::path& to)
{
    if (path.empty())
    {
        return std::nullopt;
    }
    // Compared as text, without touching the disk, so it also works for paths that no longer
    // exist. With `from` "Assets/A", the path "Assets/A/wood.png" gives "wood.png", while
    // "Assets/AB/wood.png" gives "../AB/wood.png" and is rejected below. A plain prefix test would
    // wrongly accept the second.
    const std::filesystem::path relative =
        path.lexically_normal().lexically_relative(from.lexically_normal());
    // An empty result means the two have no relative form, for instance when one is absolute and
    // the other is not.
    if (relative.empty() || *relative.begin() == "..")
    {
        return std::nullopt;
    }
    // A path equal to `from` gives ".", which must not be appended to `to`. Otherwise "wood.png"
    // moved along to "Assets/B" becomes "Assets/B/wood.png".
    return relative == "." ? to : to / relative;
}
}  // namespace

InspecterWindow::InspecterWindow(QWidget* parent, AssetInspectorTable assetInspectors,
                                 SceneUndoStack* undoStack)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::InspecterWindowClass>()),
      m_assetInspectors(std::move(assetInspectors)),
      m_undoStack(StackForPanel(undoStack, this))
{
    m_ui->setupUi(this);
    m_ui->verticalLayout_3->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // Each service may be absent, and the window then goes without its events. The callbacks
    // capture `this`, so every subscription is given the matching unregister method.
    if (const auto selection = Core::GetSelectionManager())
    {
        m_selectionSubscription = {selection,
                                   selection->RegisterSelectionChangedCallback([this](const std::string& text)
                                                                               { OnSelectionChanged(text); }),
                                   &Core::SelectionManager::UnregisterSelectionChangedCallback};
    }
    if (const auto scenes = Core::GetSceneManager())
    {
        m_sceneLoadedSubscription = {
            scenes, scenes->RegisterSceneLoadedCallback([this](const auto&) { OnSceneLoaded(); }),
            &Core::EngineSceneManager::UnregisterSceneLoadedCallback};
    }
    connect(m_undoStack, &QUndoStack::indexChanged, this, &InspecterWindow::OnUndoStackChanged);
    if (const auto assets = Core::GetAssetManager())
    {
        m_pathMovedSubscription = {assets,
                                   assets->RegisterPathMovedCallback([this](const auto& from, const auto& to)
                                                                     { OnPathMoved(from, to); }),
                                   &Core::AssetRegistry::UnregisterPathMovedCallback};
        m_pathRemovedSubscription = {
            assets, assets->RegisterPathRemovedCallback([this](const auto& path) { OnPathRemoved(path); }),
            &Core::AssetRegistry::UnregisterPathRemovedCallback};
    }
}

InspecterWindow::~InspecterWindow() = default;

// Affects the next asset selected; the inspector already shown stays as it is.
void InspecterWindow::SetAssetInspectors(AssetInspectorTable assetInspectors)
{
    m_assetInspectors = std::move(assetInspectors);
}

void InspecterWindow::ClearInspector()
{
    if (m_inspector)
    {
        // Hidden at once: it may refer to objects its owner is about to free.
        m_inspector->hide();
        // Deleted later, not here, because the call can come from a signal of the inspector
        // itself, such as an edit that moves the undo stack.
        m_inspector->deleteLater();
    }
    m_inspector = nullptr;
    // Reset on every clear, so the flag is true only after CreateInspector has taken one of its
    // scene branches.
    m_showsSceneObject = false;
}

void InspecterWindow::OnSceneLoaded()
{
    // An inspector of the previous scene's objects must never edit them once that scene is gone.
    if (m_showsSceneObject)
    {
        // An asset's inspector does not depend on the scene and is left open.
        ClearInspector();
        m_ui->fileLabel->clear();
    }
}

void InspecterWindow::OnUndoStackChanged()
{
    // The title follows the entity's name through renames and their undos.
    const auto uuid = Core::Selection::EntityOf(m_selection);
    const auto scenes = Core::GetSceneManager();
    // With several entities selected the title holds their number, which one entity's name must
    // not replace.
    if (m_showsSceneObject && uuid && scenes &&
        Core::GetSelectionManager()->GetSelectedEntities().size() == 1)
    {
        if (const auto entity = scenes->GetEntityByUUID(*uuid))
        {
            m_ui->fileLabel->setText(QString::fromStdString(entity->name));
        }
    }
    // The camera and render-settings inspectors show the scene's values once; after an undo or
    // redo they are shown anew. A field's own push leaves them alone, since the field shows it.
    const bool showsSetting =
        m_selection == Core::Selection::kCamera || m_selection == Core::Selection::kRenderSettings;
    if (m_showsSceneObject && showsSetting && !m_undoStack->IsPushingShownEdit())
    {
        // Selecting the same entry again rebuilds its inspector. The copy keeps the argument
        // separate from m_selection, which the call assigns.
        OnSelectionChanged(std::string(m_selection));
    }
}

void InspecterWindow::OnPathMoved(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // A scene selection is not a file path, so it is never matched against the move. An asset's
    // new path goes through the selection manager, so the selection itself follows and not just
    // this window.
    const auto moved = m_showsSceneObject ? std::nullopt : FollowMove(m_selection, from, to);
    if (moved)
    {
        // The inspector, its metadata and a later Save all take the asset's new place.
        Core::GetSelectionManager()->SetSelectedObject(moved->string());
    }
}

void InspecterWindow::OnPathRemoved(const std::filesystem::path& path)
{
    // Passing `path` as both ends turns FollowMove into a test for "is it or lies inside it":
    // removing "Assets/A" matches a selected "Assets/A/wood.png" but not "Assets/B/wood.png".
    if (!m_showsSceneObject && FollowMove(m_selection, path, path))
    {
        Core::GetSelectionManager()->SetSelectedObject("");
    }
}

// The order matters: clearing resets m_showsSceneObject, which CreateInspector may then set again.
// CreateInspector returns a widget in every case, falling back to a label, so the result is used
// without a null check.
void InspecterWindow::OnSelectionChanged(const std::string& selection)
{
    m_selection = selection;
    ClearInspector();
    m_inspector = CreateInspector(selection);
    // Needed because setParent(), used for asset inspectors, leaves a widget hidden.
    m_inspector->show();
    m_ui->verticalLayout_3->addWidget(m_inspector);
}

// Tries several entities first, then one entity, then a scene setting, and treats the rest as an
// asset path. An entity that the scene no longer knows falls through to the end and gets the "No
// Inspecter Available" label. The scene branches set m_showsSceneObject; the asset branch leaves
// it false.
QWidget* InspecterWindow::CreateInspector(const std::string& selection)
{
    const auto scenes = Core::GetSceneManager();
    const auto uuid = Core::Selection::EntityOf(selection);
    const size_t chosenEntities = Core::GetSelectionManager()->GetSelectedEntities().size();
    if (scenes && uuid && chosenEntities > 1)
    {
        m_ui->fileLabel->setText(tr("%1 entities selected").arg(chosenEntities));
        m_showsSceneObject = true;
        auto* label = new QLabel(tr("Move, rotate or scale them together in the scene view. Duplicate, "
                                    "Copy, Cut and Delete act on all of them."),
                                 m_ui->container);
        label->setObjectName(QStringLiteral("severalEntitiesLabel"));
        label->setWordWrap(true);
        return label;
    }
    if (scenes && uuid)
    {
        if (const auto entity = scenes->GetEntityByUUID(*uuid))
        {
            m_ui->fileLabel->setText(QString::fromStdString(entity->name));
            m_showsSceneObject = true;
            return new GameEntityInspecterWidget(m_ui->container, entity, m_undoStack);
        }
    }
    if (scenes && IsSceneSetting(selection))
    {
        m_ui->fileLabel->setText(SceneSettingTitle(selection));
        m_showsSceneObject = true;
        return CreateSceneSettingInspector(selection, scenes->GetCurrentScene());
    }
    // Just the last part of the path serves as title: "Assets/wood.png" shows "wood.png".
    m_ui->fileLabel->setText(QString::fromStdString(std::filesystem::path(selection).filename().string()));
    QWidget* inspector = CreateAssetInspector(selection);
    return inspector ? inspector : NoInspector();
}

QWidget* InspecterWindow::CreateSceneSettingInspector(const std::string& selection,
                                                      const std::shared_ptr<ZelvarEngine::Scene>& scene)
{
    if (selection == Core::Selection::kLights)
    {
        return new SceneLightInspecterWidget(scene, m_ui->container, m_undoStack);
    }
    if (selection == Core::Selection::kCamera)
    {
        auto* inspector = new PerspectiveCameraWidget(m_ui->container, m_undoStack);
        // A camera of another kind leaves the inspector empty and inert.
        inspector->SetCamera(std::dynamic_pointer_cast<ZelvarEngine::PerspectiveCamera>(scene->camera));
        return inspector;
    }
    if (selection == Core::Selection::kRenderSettings)
    {
        return new RenderSettingWidget(scene, m_ui->container, m_undoStack);
    }
    if (selection == Core::Selection::kBehaviours)
    {
        return new BehaviourListWidget(m_ui->container, scene, m_undoStack);
    }
    // Reached by a scene setting that has no branch above.
    return NoInspector();
}

QWidget* InspecterWindow::NoInspector()
{
    return new QLabel(QStringLiteral("No Inspecter Available"), m_ui->container);
}

// Returns null when no factory is registered for the extension, the file does not exist or the
// factory itself returns null; the caller then shows the label.
QWidget* InspecterWindow::CreateAssetInspector(const std::string& selection)
{
    const std::filesystem::path path(selection);
    // extension() keeps the dot, so "wood.png" is looked up as ".png".
    const auto factory = m_assetInspectors.find(path.extension().string());
    // Takes the file system's errors, so that a failing check does not throw.
    std::error_code error;
    if (factory == m_assetInspectors.end() || !std::filesystem::exists(path, error))
    {
        return nullptr;
    }
    // Appended to the full name instead of replacing the extension, so "wood.png" uses
    // "wood.png.json" and does not share a file with "wood.jpg".
    m_metadataPath = selection + ".json";
    // A missing metadata file leaves the stream empty; the inspector shows defaults.
    m_metadata = {};
    std::string loadError;
    // A missing file counts as writable and is not loaded, so the first save can create it. An
    // existing file must load. The outcome holds until an asset is selected again, even if the
    // file is repaired meanwhile.
    m_metadataWritable = !std::filesystem::exists(m_metadataPath, error) ||
                         m_metadata.LoadFromFile(m_metadataPath, &loadError);
    if (!m_metadataWritable)
    {
        ZelvarEngine::Logger::LogError("Failed to read metadata " + m_metadataPath.string() + ": " +
                                       loadError + "; changes to it will not be saved");
    }
    m_data = m_metadata.Object(DataKey);

    AssetInspectorRequest request;
    request.path = path;
    // Both pointers lead to members of the window, so they outlive this local request; their
    // contents change when another asset is selected.
    request.metadata = &m_metadata;
    request.data = &m_data;
    request.dataChanged = [this](const ZelvarEngine::SerializationStream& newData)
    {
        // Replaces just the "data" object and keeps the rest of the metadata, whereas
        // metadataChanged below replaces the whole stream.
        m_metadata.SetObject(DataKey, newData);
        SaveMetadata();
    };
    request.metadataChanged = [this](const ZelvarEngine::SerializationStream& newMetadata)
    {
        m_metadata = newMetadata;
        SaveMetadata();
    };
    QWidget* inspector = factory->second(request);
    if (inspector)
    {
        inspector->setParent(m_ui->container);
    }
    return inspector;
}

void InspecterWindow::SaveMetadata()
{
    // A metadata file that could not be read is never overwritten with what little we know.
    if (!m_metadataWritable)
    {
        ZelvarEngine::Logger::LogError("Not saving metadata " + m_metadataPath.string() +
                                       ": the file could not be read when the asset was selected");
        return;
    }
    std::string error;
    // A failed save is logged and m_metadata keeps the change, so the next successful save for
    // this asset includes it.
    if (!m_metadata.SaveToFile(m_metadataPath, &error))
    {
        ZelvarEngine::Logger::LogError("Failed to save metadata " + m_metadataPath.string() + ": " + error);
    }
}
}  // namespace ZelvarEditor::GUI::QT
