// What the asset pickers share: a combo box listing one kind of the asset registry's assets by
// name, and the chosen asset, kept in step with the combo's selection.
#pragma once

#include "PickerCombo.h"

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/EngineApplication.h>

#include <functional>
#include <memory>

// Builds a picker's form on `widget`, so that the picker member can be given its combo box in
// the constructor's initialiser list.
template <class Form>
std::unique_ptr<Form> SetUpPickerForm(QWidget* widget)
{
    auto form = std::make_unique<Form>();
    form->setupUi(widget);
    return form;
}

// How the registry lists, finds and names assets of one kind.
template <class Asset>
struct AssetPickerKind;

template <>
struct AssetPickerKind<ZelvarEngine::Texture2D>
{
    static constexpr auto All = &ZelvarEditor::Core::AssetRegistry::GetAllTextureEntries;
    static constexpr auto Find = &ZelvarEditor::Core::AssetRegistry::GetTexture;
    static constexpr auto EntryOf = &ZelvarEditor::Core::AssetRegistry::GetTextureEntry;
};

template <>
struct AssetPickerKind<ZelvarEngine::Mesh>
{
    static constexpr auto All = &ZelvarEditor::Core::AssetRegistry::GetAllMeshEntries;
    static constexpr auto Find = &ZelvarEditor::Core::AssetRegistry::GetMesh;
    static constexpr auto EntryOf = &ZelvarEditor::Core::AssetRegistry::GetMeshEntry;
};

template <>
struct AssetPickerKind<ZelvarEngine::Rendering::Material>
{
    static constexpr auto All = &ZelvarEditor::Core::AssetRegistry::GetAllMaterialEntries;
    static constexpr auto Find = &ZelvarEditor::Core::AssetRegistry::GetMaterial;
    static constexpr auto EntryOf = &ZelvarEditor::Core::AssetRegistry::GetMaterialEntry;
};

template <class Asset>
class AssetPicker
{
public:
    using Kind = AssetPickerKind<Asset>;

    // What storing a value did.
    enum class Stored
    {
        Unchanged,     // it was the value already
        Registered,    // the registry knows it; its entry is now selected
        Unregistered,  // kept as the value, but there is no entry to select
    };

    explicit AssetPicker(QComboBox& combo) : m_combo(combo) { PreparePickerCombo(m_combo); }

    // Lists the registry's assets that `listed` accepts (all when it is empty), none selected.
    void List(const std::function<bool(const Asset&)>& listed = {})
    {
        m_combo.clear();
        if (const auto registry = ZelvarEditor::Core::GetAssetManager())
        {
            for (const auto& entry : ((*registry).*Kind::All)())
            {
                if (!listed || (entry.object && listed(*entry.object)))
                {
                    AddPickerEntry(m_combo, entry.name, entry.uuid);
                }
            }
        }
        m_combo.setCurrentIndex(-1);
        m_value.reset();
    }

    // The asset of entry `index`, or null when there is none or it is the value already.
    std::shared_ptr<Asset> Chosen(int index) const
    {
        const auto registry = ZelvarEditor::Core::GetAssetManager();
        if (index < 0 || !registry)
        {
            return nullptr;
        }
        auto asset = ((*registry).*Kind::Find)(PickerEntryGuid(m_combo, index));
        return asset != m_value ? asset : nullptr;
    }

    Stored Store(std::shared_ptr<Asset> asset)
    {
        if (asset == m_value)
        {
            return Stored::Unchanged;
        }
        m_value = std::move(asset);
        const auto registry = ZelvarEditor::Core::GetAssetManager();
        const auto entry = registry ? ((*registry).*Kind::EntryOf)(m_value) : std::nullopt;
        if (!entry)
        {
            return Stored::Unregistered;
        }
        SelectPickerEntry(m_combo, entry->uuid);
        return Stored::Registered;
    }

    const std::shared_ptr<Asset>& Value() const { return m_value; }

private:
    QComboBox& m_combo;
    std::shared_ptr<Asset> m_value;
};
