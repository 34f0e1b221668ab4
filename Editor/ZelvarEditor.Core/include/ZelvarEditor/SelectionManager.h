// The editor's one selection: a string naming an entity, a scene setting or an asset file,
// published by the panels and observed by the inspector.
#pragma once

#include <ZelvarEditor/CallbackList.h>

#include <cstdint>
#include <functional>
#include <string>

namespace ZelvarEditor::Core
{
class SelectionManager
{
public:
    using SelectionChangedCallback = std::function<void(const std::string& selection)>;

    // Stores the selection and runs every registered callback with it before returning,
    // also when the string equals the previous one.
    void SetSelectedObject(const std::string& selection);
    std::string GetSelectedObject() const;

    uint64_t RegisterSelectionChangedCallback(SelectionChangedCallback callback);
    void UnregisterSelectionChangedCallback(uint64_t id);

private:
    std::string m_selection;
    CallbackList<const std::string&> m_callbacks;
};
}  // namespace ZelvarEditor::Core
