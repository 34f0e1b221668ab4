// Moves a transform in the world's XZ plane with the arrow keys: Up/Down along +Z/-Z,
// Right/Left along +X/-X.
#pragma once

#include <ZelvarEditor/Behaviours/EntityBehaviour.h>

namespace ZelvarEditor::Core
{
class EntityPositionController : public EntityBehaviour
{
public:
    EntityPositionController() : EntityBehaviour(2.0f) {}  // units per second

    void Update(float seconds) override;
};
}  // namespace ZelvarEditor::Core
