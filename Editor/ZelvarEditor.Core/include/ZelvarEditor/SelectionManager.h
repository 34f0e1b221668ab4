// The editor's selection: a string naming an entity, a scene setting or an asset file,
// published by the panels and observed by the inspector. Several entities may be chosen together;
// the last one chosen is the primary selection the panels follow, and edits act on them all.
#pragma once

#include <ZelvarEditor/CallbackList.h>

#include <ZelvarEngine/Core/Guid.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZelvarEditor::Core
{
// The selection grammar. An entity of the open scene is the prefix followed by its UUID
// ("GameEntity:467ac325-..."); the scene-settings entries have fixed names; anything else
// names an asset file, and the empty string selects nothing.
namespace Selection
{
inline constexpr std::string_view kEntityPrefix = "GameEntity:";
inline constexpr std::string_view kLights = "Light";
inline constexpr std::string_view kCamera = "Camera";
inline constexpr std::string_view kRenderSettings = "RenderSettings";
inline constexpr std::string_view kBehaviours = "Behaviours";
inline constexpr std::array<std::string_view, 4> kSceneSettings{kLights, kCamera, kRenderSettings,
                                                                kBehaviours};

// True for an entity or a scene-settings entry (objects of the open scene, not asset files).
bool IsSceneObject(std::string_view selection);
// The selection naming the entity with `uuid`.
std::string OfEntity(const ZelvarEngine::Guid& uuid);
// The UUID an entity selection names; empty for any other selection.
std::optional<ZelvarEngine::Guid> EntityOf(std::string_view selection);
}  // namespace Selection

class SelectionManager
{
public:
    using SelectionChangedCallback = std::function<void(const std::string& selection)>;

    // Stores the selection and runs every registered callback with it before returning,
    // also when the string equals the previous one.
    void SetSelectedObject(const std::string& selection);
    // The primary selection; empty when nothing is chosen.
    std::string GetSelectedObject() const;

    // Chooses several objects at once: repeated and empty entries are dropped, and the last entry
    // becomes the primary selection the callbacks receive. Only entities are chosen together: with
    // any other entry in the list, that entry alone is chosen.
    void SetSelectedObjects(const std::vector<std::string>& selections);
    // Everything chosen, the primary last; empty when nothing is chosen.
    std::vector<std::string> GetSelectedObjects() const;
    // The UUIDs of the chosen entities, in the order they were chosen.
    std::vector<ZelvarEngine::Guid> GetSelectedEntities() const;
    bool IsSelected(std::string_view selection) const;

    uint64_t RegisterSelectionChangedCallback(SelectionChangedCallback callback);
    void UnregisterSelectionChangedCallback(uint64_t id);

private:
    // The primary selection is the last entry.
    std::vector<std::string> m_selection;
    CallbackList<const std::string&> m_callbacks;
};
}  // namespace ZelvarEditor::Core
