// Picking entities through a view: the ray through a point of the camera's view and the entity
// whose mesh it meets first.
#include <ZelvarEditor/ScenePicking.h>

#include <ZelvarEngine/Assets/ShapeBuilder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace ZelvarEditor::Core
{
namespace
{
using ZelvarEngine::Vector3;

// A camera at the origin looking along +Z with a 90-degree view: the point (x, y) of the view
// looks along (x, y, 1).
ZelvarEngine::PerspectiveCamera StraightCamera()
{
    return {std::make_shared<ZelvarEngine::Transform>(), 0.1f, 100.0f, 1.0f, 90.0f};
}

std::shared_ptr<ZelvarEngine::GameEntity> Sphere(const std::string& name, const Vector3& position,
                                                 float scale = 1.0f)
{
    auto entity = std::make_shared<ZelvarEngine::GameEntity>(name);
    auto renderer = std::make_shared<ZelvarEngine::MeshRenderer>();
    renderer->mesh = ZelvarEngine::ShapeBuilder::CreateSphere(0.5f);
    entity->renderer = renderer;
    entity->transform->SetPosition(position);
    entity->transform->SetScale({scale, scale, scale});
    return entity;
}

TEST(ScenePicking, TheRayThroughAViewPointStartsOnTheNearPlaneAndLooksThroughThePoint)
{
    const auto camera = StraightCamera();
    const Ray centre = RayThroughView(camera, 0.0f, 0.0f);
    EXPECT_NEAR(centre.origin.z, 0.1f, 1e-4f);
    EXPECT_NEAR(centre.direction.z, 1.0f, 1e-4f);
    const Ray upperRight = RayThroughView(camera, 0.5f, 0.5f);
    EXPECT_NEAR(upperRight.direction.x / upperRight.direction.z, 0.5f, 1e-4f);
    EXPECT_NEAR(upperRight.direction.y / upperRight.direction.z, 0.5f, 1e-4f) << "y points up";
}

struct PickCase
{
    const char* name;
    float x;
    float y;
    const char* expected;  // empty: nothing is picked
};

class PickEntityTest : public ::testing::TestWithParam<PickCase>
{
};

TEST_P(PickEntityTest, PicksTheNearestMeshUnderThePoint)
{
    ZelvarEngine::Scene scene;
    scene.entities = {Sphere("Far", {0.0f, 0.0f, 10.0f}),
                      Sphere("Near", {0.0f, 0.0f, 5.0f}),
                      Sphere("Above", {0.0f, 2.0f, 5.0f}),
                      Sphere("Behind", {0.0f, 0.0f, -5.0f}),
                      Sphere("Big", {6.0f, 0.0f, 10.0f}, 4.0f),
                      nullptr,
                      std::make_shared<ZelvarEngine::GameEntity>("No mesh")};
    const auto camera = StraightCamera();
    const auto picked = PickEntity(scene, RayThroughView(camera, GetParam().x, GetParam().y));
    EXPECT_EQ(picked ? picked->name : std::string(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    ScenePicking, PickEntityTest,
    ::testing::Values(PickCase{"NearerOfTwoInLine", 0.0f, 0.0f, "Near"},
                      PickCase{"UpIsUp", 0.0f, 0.4f, "Above"}, PickCase{"DownIsBackground", 0.0f, -0.4f, ""},
                      PickCase{"BesideEverything", -0.6f, 0.0f, ""},
                      // (0.46, 0) looks along (0.46, 0, 1): it passes 1.4 from the scaled sphere's
                      // centre, inside its radius 2 but outside the unscaled radius 0.5.
                      PickCase{"ScaleCounts", 0.46f, 0.0f, "Big"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ScenePicking, TheHitDistanceIsMeasuredInTheWorld)
{
    const auto camera = StraightCamera();
    const auto distance =
        HitDistance(*Sphere("Big", {0.0f, 0.0f, 10.0f}, 4.0f), RayThroughView(camera, 0, 0));
    ASSERT_TRUE(distance.has_value());
    // The sphere's front lies at z = 8; the ray starts at z = 0.1. The mesh's facets lie within
    // the sphere by less than a percent of its radius.
    EXPECT_NEAR(*distance, 7.9f, 0.05f);
}

TEST(ScenePicking, TheBoundingRadiusFollowsTheLargestScale)
{
    EXPECT_NEAR(BoundingRadius(*Sphere("Big", {3.0f, 0.0f, 0.0f}, 4.0f)), 2.0f, 1e-4f);
    EXPECT_EQ(BoundingRadius(ZelvarEngine::GameEntity("No mesh")), 0.0f);
}
// Placing along a ray: on the nearest mesh it meets, else on the ground, else a little ahead.
TEST(ScenePicking, PlacementGoesOnTheNearestMeshElseOnTheGroundElseAhead)
{
    ZelvarEngine::Scene scene;
    scene.entities = {Sphere("Ball", {0.0f, 1.0f, 5.0f}, 2.0f)};
    const Vector3 down = Vector3{0.0f, -1.0f, 1.0f}.Normalized();
    struct Case
    {
        const char* name;
        Ray ray;
        Vector3 expected;
    } cases[] = {
        {"on the mesh", {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, {0.0f, 1.0f, 4.0f}},
        {"on the ground", {{-5.0f, 2.0f, 0.0f}, down}, {-5.0f, 0.0f, 2.0f}},
        {"ground too far",
         {{5.0f, 0.5f, 0.0f}, Vector3{0.0f, -0.001f, 1.0f}.Normalized()},
         {5.0f, 0.49f, 10.0f}},
        {"looking up", {{0.0f, 5.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}, {0.0f, 15.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        const Vector3 placed = PlacementPoint(scene, c.ray);
        EXPECT_NEAR(placed.x, c.expected.x, 0.02f) << c.name;
        EXPECT_NEAR(placed.y, c.expected.y, 0.02f) << c.name;
        EXPECT_NEAR(placed.z, c.expected.z, 0.02f) << c.name;
    }
}
}  // namespace
}  // namespace ZelvarEditor::Core
