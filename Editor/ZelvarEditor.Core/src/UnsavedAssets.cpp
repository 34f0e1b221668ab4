/*
 * Keeps the assets with unsaved edits, one entry per path, each carrying its own save and discard
 * callbacks. Edits add or replace entries; saving and discarding remove them through MarkSaved.
 * Listeners are called when a path enters or leaves the list that way, while Clear empties it
 * silently.
 */
#include <ZelvarEditor/UnsavedAssets.h>

#include <algorithm>

namespace ZelvarEditor::Core
{
void UnsavedAssets::MarkEdited(UnsavedAsset asset)
{
    const auto existing = std::find_if(m_assets.begin(), m_assets.end(),
                                       [&](const UnsavedAsset& entry) { return entry.path == asset.path; });
    if (existing != m_assets.end())
    {
        *existing = std::move(asset);
        // The set of paths is unchanged, so listeners are not called; later saves use the newer
        // entry's callbacks.
        return;
    }
    m_assets.push_back(std::move(asset));
    m_changed.Invoke();
}

void UnsavedAssets::MarkSaved(const std::filesystem::path& path)
{
    if (std::erase_if(m_assets, [&](const UnsavedAsset& entry) { return entry.path == path; }) > 0)
    {
        m_changed.Invoke();
    }
}

bool UnsavedAssets::HasEdits(const std::filesystem::path& path) const
{
    return std::any_of(m_assets.begin(), m_assets.end(),
                       [&](const UnsavedAsset& entry) { return entry.path == path; });
}

std::vector<UnsavedAsset> UnsavedAssets::List() const
{
    return m_assets;
}

bool UnsavedAssets::Empty() const
{
    return m_assets.empty();
}

bool UnsavedAssets::SaveAll(std::string& error)
{
    // A save may change the list (an inspector marking its asset saved): work on a copy.
    for (const UnsavedAsset& asset : List())
    {
        if (!asset.save(error))
        {
            // Assets saved before the failure are already off the list; those not yet reached stay
            // on it.
            return false;
        }
        MarkSaved(asset.path);
    }
    return true;
}

void UnsavedAssets::DiscardAll()
{
    for (const UnsavedAsset& asset : List())
    {
        asset.discard();
        MarkSaved(asset.path);
    }
}

uint64_t UnsavedAssets::RegisterChangedCallback(NotifyCallback callback)
{
    return m_changed.Add(std::move(callback));
}

void UnsavedAssets::UnregisterChangedCallback(uint64_t id)
{
    m_changed.Remove(id);
}

void UnsavedAssets::Clear()
{
    m_assets.clear();
    // Drops the listeners as well, so they must register again to hear of later edits.
    m_changed.Clear();
}
}  // namespace ZelvarEditor::Core
