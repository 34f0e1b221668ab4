// Entities on the system clipboard, so that they paste into any scene of the project: the scene
// form of the entities and the behaviours that drive them under a type of their own, and their
// names as plain text for other programs.
#pragma once

#include <ZelvarEditor/EngineSceneManager.h>

#include <ZelvarEngine/Core/Guid.h>

#include <optional>
#include <vector>

namespace ZelvarEditor::GUI::QT::EntityClipboard
{
// Puts the open scene's entities with these UUIDs on the clipboard.
void Copy(const std::vector<ZelvarEngine::Guid>& uuids);
// Whether the clipboard holds entities.
bool HoldsEntities();
// New copies of the entities on the clipboard for the open scene; nothing, with the reason
// logged, when the clipboard holds none that can be read.
std::optional<Core::EntityCopies> Read();
}  // namespace ZelvarEditor::GUI::QT::EntityClipboard
