#include <ZelvarEditor/SelectionManager.h>

namespace ZelvarEditor::Core
{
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
