// Assets edited in memory whose files do not hold the edits yet (a material's values, a shader's
// settings in its inspector). The question before quitting or opening another scene, the main
// window's title and crash recovery read this list; whoever edits an asset keeps its entry true.
#pragma once

#include <ZelvarEditor/CallbackList.h>

#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ZelvarEditor::Core
{
enum class UnsavedAssetKind
{
    Material,
    ShaderSettings,
};

struct UnsavedAsset
{
    UnsavedAssetKind kind = UnsavedAssetKind::Material;
    std::filesystem::path path;  // the asset's file
    // Writes the edits to the file; false with the reason in `error`.
    std::function<bool(std::string& error)> save;
    // Drops the edits: the asset is again as its file holds it.
    std::function<void()> discard;
    // What saving would write (a material's file content), for a recovery copy; null when the
    // edits cannot be recovered after the editor ended.
    std::function<ZelvarEngine::SerializationStream()> describe;
};

class UnsavedAssets
{
public:
    using NotifyCallback = std::function<void()>;

    // Records unsaved edits of `asset.path`, replacing an earlier entry of that file.
    void MarkEdited(UnsavedAsset asset);
    // The file of `path` holds its edits again (saved, discarded, or its editor went away).
    void MarkSaved(const std::filesystem::path& path);
    bool HasEdits(const std::filesystem::path& path) const;
    // In the order the assets were first edited.
    std::vector<UnsavedAsset> List() const;
    bool Empty() const;
    // Saves every entry; stops at the first failure, with the reason in `error` (the file and
    // why), leaving that entry and the ones after it in the list.
    bool SaveAll(std::string& error);
    // Discards every entry's edits and empties the list.
    void DiscardAll();

    // Fires whenever an entry is added or removed.
    uint64_t RegisterChangedCallback(NotifyCallback callback);
    void UnregisterChangedCallback(uint64_t id);

    // Forgets every entry and callback.
    void Clear();

private:
    std::vector<UnsavedAsset> m_assets;
    CallbackList<> m_changed;
};
}  // namespace ZelvarEditor::Core
