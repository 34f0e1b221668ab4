// Behaviours over simulated time: what each one does to its transform, camera or material.
#include <ZelvarEditor/Behaviours/BasicCameraNavigator.h>
#include <ZelvarEditor/Behaviours/EntityMover.h>
#include <ZelvarEditor/Behaviours/EntityPositionController.h>
#include <ZelvarEditor/Behaviours/EntityRotator.h>
#include <ZelvarEditor/Behaviours/MaterialValueModifier.h>

#include <ZelvarEngine/Platform/Input.h>

#include <gtest/gtest.h>

namespace ZelvarEditor::Core
{
namespace
{
using ZelvarEngine::Vector3;
using ZelvarEngine::Platform::Input;
using ZelvarEngine::Platform::Key;
using ZelvarEngine::Platform::MouseButton;

// Drives each behaviour by hand: a case sets its properties, calls Update with chosen time steps,
// some through Simulate, and compares the resulting transform or material value with figures
// worked out from speed times time. Key and mouse state goes through the static Input, which the
// fixture resets around each test. Vectors are compared per component within 1e-4, because many
// small float steps do not add up exactly.
void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class BehaviourTest : public ::testing::Test
{
protected:
    // Input is shared by the whole process. Without a reset on both sides, a key or button still
    // held at the end of one test, such as the right button in the camera test, would steer the
    // next.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }

    // Runs `behaviour` for `seconds` in steps of `step`.
    static void Simulate(ZelvarEngine::Behaviour& behaviour, float seconds, float step = 0.1f)
    {
        // The margin absorbs rounding in the summed time: a sum landing just below `seconds` would
        // otherwise run one step too many. One second at 0.1 takes ten updates.
        for (float time = 0.0f; time < seconds - 1e-4f; time += step)
        {
            behaviour.Update(step);
        }
    }

    // GoogleTest builds a new fixture for each test, so every test starts from an untouched
    // transform.
    std::shared_ptr<ZelvarEngine::Transform> transform = std::make_shared<ZelvarEngine::Transform>();
};

TEST_F(BehaviourTest, RotatorTurnsAboutItsAxisAtItsSpeed)
{
    EntityRotator rotator;
    rotator.SetTransform(transform);
    rotator.SetAxis({0.0f, 1.0f, 0.0f});
    rotator.SetSpeed(90.0f);
    rotator.Start();
    // Ten steps of 0.1 s at 90 degrees per second add up to a quarter turn.
    Simulate(rotator, 1.0f);
    // In the engine's convention a quarter turn about +Y takes the forward direction +Z to -X.
    ExpectNear(transform->Forward(), {-1.0f, 0.0f, 0.0f});
    ExpectNear(transform->GetPosition(), {0.0f, 0.0f, 0.0f});
}

TEST_F(BehaviourTest, RotatorWithoutAxisOrTransformDoesNothing)
{
    EntityRotator rotator;
    rotator.Update(1.0f);  // no transform: no crash
    rotator.SetTransform(transform);
    // A zero vector has no direction to turn about; the view must keep its initial +Z rather than
    // pick up invalid numbers.
    rotator.SetAxis({0.0f, 0.0f, 0.0f});
    rotator.Update(1.0f);
    ExpectNear(transform->Forward(), {0.0f, 0.0f, 1.0f});
}

TEST_F(BehaviourTest, MoverGoesBackAndForthBetweenItsPoints)
{
    EntityMover mover;
    mover.SetTransform(transform);
    mover.SetPoint1({0.0f, 0.0f, 0.0f});
    mover.SetPoint2({4.0f, 0.0f, 0.0f});
    mover.SetSpeed(2.0f);
    // The start is a fraction of the way from point 1 to point 2: 0.25 of 4 units puts the mover
    // at x = 1 as soon as Start runs.
    mover.SetStart(0.25f);
    mover.Start();
    ExpectNear(transform->GetPosition(), {1.0f, 0.0f, 0.0f});

    struct Step
    {
        float seconds;
        float expectedX;
    };
    // 2 units per second: to point 2 after 1.5 s, back at point 1 after 3.5 s, then out again.
    for (const Step& step : {Step{1.0f, 3.0f}, Step{0.5f, 4.0f}, Step{1.0f, 2.0f}, Step{1.0f, 0.0f},
                             Step{0.5f, 1.0f}, Step{5.0f, 3.0f}})
    {
        // The last step covers 10 units in a single update, more than one leg: 3 from x = 1 to 4,
        // 4 back to 0, then 3 out again to x = 3. Distance left over at a turn must carry on into
        // the next leg.
        mover.Update(step.seconds);
        ExpectNear(transform->GetPosition(), {step.expectedX, 0.0f, 0.0f});
    }
}

TEST_F(BehaviourTest, MoverStartIsClampedAndEqualPointsHold)
{
    EntityMover mover;
    mover.SetTransform(transform);
    mover.SetPoint1({1.0f, 1.0f, 1.0f});
    // Equal points leave a path of length zero, on which progress cannot be worked out by dividing
    // by the length.
    mover.SetPoint2({1.0f, 1.0f, 1.0f});
    mover.SetStart(7.0f);
    mover.Start();
    mover.Update(3.0f);
    ExpectNear(transform->GetPosition(), {1.0f, 1.0f, 1.0f});
}

TEST_F(BehaviourTest, PositionControllerFollowsTheArrowKeysInTheXZPlane)
{
    EntityPositionController controller;
    controller.SetTransform(transform);
    controller.SetSpeed(3.0f);
    struct Case
    {
        Key key;
        Vector3 direction;
    };
    for (const Case& c : {Case{Key::Up, {0, 0, 1}}, Case{Key::Down, {0, 0, -1}}, Case{Key::Right, {1, 0, 0}},
                          Case{Key::Left, {-1, 0, 0}}})
    {
        // Each key starts from the same place; the height of 5 shows that Y is left alone.
        transform->SetPosition({0.0f, 5.0f, 0.0f});
        Input::SetKeyDown(c.key, true);
        Simulate(controller, 1.0f);
        // Released before the next case, or two keys would act together.
        Input::SetKeyDown(c.key, false);
        ExpectNear(transform->GetPosition(), Vector3{0.0f, 5.0f, 0.0f} + c.direction * 3.0f);
    }
    // With no key down nothing moves, so the position is still that of the last case, Left: 3
    // units per second for one second gives x = -3.
    controller.Update(1.0f);
    ExpectNear(transform->GetPosition(), {-3.0f, 5.0f, 0.0f});
}

TEST_F(BehaviourTest, MaterialValueModifierMovesTheValueWithinItsRange)
{
    ZelvarEngine::Rendering::ProgramPropertyList list;
    list.uniforms = {{"roughness", 0, 4}};
    auto material = std::make_shared<ZelvarEngine::Rendering::Material>(nullptr, list);
    material->SetFloat("roughness", 2.0f);
    MaterialValueModifier modifier;
    modifier.SetMaterial(material);
    modifier.SetFieldName("roughness");
    modifier.SetSpeed(0.5f);
    modifier.SetMinValue(1.0f);  // bounds given in the wrong order still hold
    modifier.SetMaxValue(0.0f);
    float value = 0.0f;

    // Start already brings the value into range: 2.0 lies above the upper bound and becomes 1.0
    // before any key is pressed.
    modifier.Start();
    material->GetFloat("roughness", value);
    EXPECT_FLOAT_EQ(value, 1.0f);

    Input::SetKeyDown(Key::Minus, true);
    Simulate(modifier, 1.0f);
    material->GetFloat("roughness", value);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    // Three more seconds at 0.5 per second would take 0.5 down to -1.0; the value stops at the
    // lower bound 0.
    Simulate(modifier, 3.0f);
    material->GetFloat("roughness", value);
    EXPECT_FLOAT_EQ(value, 0.0f);

    Input::SetKeyDown(Key::Minus, false);
    Input::SetKeyDown(Key::Plus, true);
    // 0.4 s at 0.5 per second raises the value from 0 to 0.2.
    Simulate(modifier, 0.4f);
    material->GetFloat("roughness", value);
    EXPECT_NEAR(value, 0.2f, 1e-5f);

    modifier.SetFieldName("missing");
    modifier.Update(1.0f);  // a field the material lacks is left alone
    material->GetFloat("roughness", value);
    EXPECT_NEAR(value, 0.2f, 1e-5f);
}

TEST_F(BehaviourTest, CameraNavigatorMovesOnlyWhileTheRightButtonIsHeld)
{
    // The camera shares the fixture's transform, so its movement can be read there directly.
    auto camera = std::make_shared<ZelvarEngine::PerspectiveCamera>(transform, 0.1f, 100.0f, 1.0f, 45.0f);
    BasicCameraNavigator navigator;
    navigator.SetCamera(camera);
    navigator.SetForwardMoveSpeed(4.0f);
    navigator.SetSideMoveSpeed(2.0f);
    navigator.Start();

    Input::SetKeyDown(Key::W, true);
    // W is held but the right button is not, so the key must have no effect yet.
    navigator.Update(1.0f);
    ExpectNear(transform->GetPosition(), {0.0f, 0.0f, 0.0f});

    Input::SetMouseButtonDown(MouseButton::Right, true);
    navigator.Update(1.0f);
    ExpectNear(transform->GetPosition(), {0.0f, 0.0f, 4.0f});
    Input::SetKeyDown(Key::W, false);
    Input::SetKeyDown(Key::D, true);
    // Half a second at the side speed of 2 moves 1 unit along +X, while Z keeps the 4 units gained
    // before.
    navigator.Update(0.5f);
    ExpectNear(transform->GetPosition(), {1.0f, 0.0f, 4.0f});
    Input::SetKeyDown(Key::D, false);

    // Mouse movement to the right turns the view to the right (+X), as in the scene view.
    navigator.SetRotateSpeed(1.0f);
    // A delta of 90 at rotate speed 1 turns by 90 degrees although the step is only 0.1 s: mouse
    // movement is not scaled by time.
    Input::AddMouseDelta(90.0f, 0.0f);
    navigator.Update(0.1f);
    ExpectNear(transform->Forward(), {1.0f, 0.0f, 0.0f});
}
}  // namespace
}  // namespace ZelvarEditor::Core
