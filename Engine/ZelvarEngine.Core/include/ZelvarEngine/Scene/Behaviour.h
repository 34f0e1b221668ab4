// A small script object of a scene, started once and updated every frame by a running game.
#pragma once

namespace ZelvarEngine
{
class Behaviour
{
public:
    virtual ~Behaviour() = default;
    virtual void Start() {}
    virtual void Update(float seconds) = 0;
};
}  // namespace ZelvarEngine
