/*
 * Fills, reads and searches combo boxes whose entries carry a GUID as text in their user data.
 * Adding and selecting both use GUIDToString, so an entry is found again by comparing strings;
 * reading an entry parses that text back.
 */
#include "PickerCombo.h"

#include <QAbstractItemView>

using ZelvarEditor::Core::GuidGenerator;

void PreparePickerCombo(QComboBox& combo)
{
    constexpr int DropDownMinimumWidth = 200;
    combo.view()->setMinimumWidth(DropDownMinimumWidth);
}

void AddPickerEntry(QComboBox& combo, const std::string& name, const ZelvarEngine::Guid& uuid)
{
    const QString text = QString::fromStdString(name);
    combo.addItem(text, QString::fromStdString(GuidGenerator::GUIDToString(uuid)));
    combo.setItemData(combo.count() - 1, text, Qt::ToolTipRole);
}

ZelvarEngine::Guid PickerEntryGuid(const QComboBox& combo, int index)
{
    return GuidGenerator::GenerateGUIDFromString(
        combo.itemData(index, Qt::UserRole).toString().toStdString());
}

void SelectPickerEntry(QComboBox& combo, const ZelvarEngine::Guid& uuid)
{
    const int index = combo.findData(QString::fromStdString(GuidGenerator::GUIDToString(uuid)), Qt::UserRole,
                                     Qt::MatchExactly | Qt::MatchCaseSensitive);
    // findData gives -1 when no entry matches, and the selection then stays as it was.
    if (index >= 0)
    {
        combo.setCurrentIndex(index);
    }
}
