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
    if (selection.size() <= kEntityPrefix.size() || !selection.starts_with(kEntityPrefix))
    {
        return std::nullopt;
    }
    return GuidGenerator::GenerateGUIDFromString(std::string(selection.substr(kEntityPrefix.size())));
}

void SelectionManager::SetSelectedObject(const std::string& selection)
{
    // A copy: a callback may select something else while the others still run.
    const std::string current = selection;
    m_selection = current;
    m_callbacks.Invoke(current);
}

std::string SelectionManager::GetSelectedObject() const
{
    return m_selection;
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
