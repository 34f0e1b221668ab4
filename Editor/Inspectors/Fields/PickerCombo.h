// The combo box of the asset and entity pickers: one entry per object, carrying its UUID.
#pragma once

#include <ZelvarEditor/GuidGenerator.h>

#include <ZelvarEngine/Core/Guid.h>

#include <QComboBox>

#include <string>

// Gives the drop-down list its minimum width.
void PreparePickerCombo(QComboBox& combo);
// Adds an entry showing `name`, with the UUID as user data and the name as tool tip.
void AddPickerEntry(QComboBox& combo, const std::string& name, const ZelvarEngine::Guid& uuid);
// The UUID of the entry at `index` (nil for a malformed entry).
ZelvarEngine::Guid PickerEntryGuid(const QComboBox& combo, int index);
// Makes the entry carrying `uuid` current, if there is one.
void SelectPickerEntry(QComboBox& combo, const ZelvarEngine::Guid& uuid);
