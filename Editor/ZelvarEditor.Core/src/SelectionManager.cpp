/*
 * Holds the editor's selection as a list of strings: either any number of distinct entities or one
 * single other object. Every change goes through SetSelectedObjects, which applies that rule,
 * stores the list and then calls the callbacks with the primary object, the last in the list.
 * Selection turns entity UUIDs into such strings and back.
 */
#include <ZelvarEditor/SelectionManager.h>

#include <ZelvarEditor/GuidGenerator.h>

#include <algorithm>

namespace ZelvarEditor::Core
{
bool Selection::IsSceneObject(std::string_view selection)
{
    return selection.starts_with(kEntityPrefix) ||
           std::find(kSceneSettings.begin(), kSceneSettings.end(), selection) != kSceneSettings.end();
}

std::string Selection::OfEntity(const ZelvarEngine::Guid& uuid)
{
    return std::string(kEntityPrefix) + GuidGenerator::GUIDToString(uuid);
}

std::optional<ZelvarEngine::Guid> Selection::EntityOf(std::string_view selection)
{
    // A string that is just the prefix has no UUID after it and names no entity.
    if (selection.size() <= kEntityPrefix.size() || !selection.starts_with(kEntityPrefix))
    {
        return std::nullopt;
    }
    return GuidGenerator::GenerateGUIDFromString(std::string(selection.substr(kEntityPrefix.size())));
}

void SelectionManager::SetSelectedObject(const std::string& selection)
{
    // An empty string is dropped by SetSelectedObjects, so passing one clears the selection.
    SetSelectedObjects({selection});
}

void SelectionManager::SetSelectedObjects(const std::vector<std::string>& selections)
{
    std::vector<std::string> chosen;
    for (const std::string& selection : selections)
    {
        if (selection.empty())
        {
            continue;
        }
        if (!selection.starts_with(Selection::kEntityPrefix))
        {
            // The first object that is not an entity replaces what was gathered and ends the loop,
            // so entities after it are ignored too.
            chosen = {selection};
            break;
        }
        // A repeated entity keeps its first place: A, B, A becomes A, B, and B is the primary one.
        if (std::find(chosen.begin(), chosen.end(), selection) == chosen.end())
        {
            chosen.push_back(selection);
        }
    }
    // Stored before the callbacks run, so one that queries the manager sees the new selection.
    // They also run when the selection has not changed.
    m_selection = std::move(chosen);
    // A copy: a callback may select something else while the others still run.
    const std::string primary = GetSelectedObject();
    m_callbacks.Invoke(primary);
}

std::string SelectionManager::GetSelectedObject() const
{
    return m_selection.empty() ? std::string() : m_selection.back();
}

std::vector<std::string> SelectionManager::GetSelectedObjects() const
{
    return m_selection;
}

std::vector<ZelvarEngine::Guid> SelectionManager::GetSelectedEntities() const
{
    std::vector<ZelvarEngine::Guid> entities;
    for (const std::string& selection : m_selection)
    {
        if (const auto uuid = Selection::EntityOf(selection))
        {
            entities.push_back(*uuid);
        }
    }
    return entities;
}

bool SelectionManager::IsSelected(std::string_view selection) const
{
    return std::find(m_selection.begin(), m_selection.end(), selection) != m_selection.end();
}

uint64_t SelectionManager::RegisterSelectionChangedCallback(SelectionChangedCallback callback)
{
    return m_callbacks.Add(std::move(callback));
}

void SelectionManager::UnregisterSelectionChangedCallback(uint64_t id)
{
    m_callbacks.Remove(id);
}
}  // namespace ZelvarEditor::Core
