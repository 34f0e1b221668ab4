/*
 * Draws small scenes with the editor context into a 64 by 64 offscreen window and judges them by
 * the pixels read back and by the context's modules, tracked entities and pipeline cache.
 * PrepareScene has to succeed before the first frame. After that, edits to entities, meshes,
 * transforms and material values are made directly on the scene and must show in the next frame
 * without another PrepareScene. The tests that replace or remove the scene's material, or add
 * lights, call it again. Many checks rest on the same projection: at depth 4, a sideways shift of
 * 1.2 is about 16 pixels.
 */
#include "RendererTestSupport.h"

#include <ZelvarEngine/Assets/ShapeBuilder.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace RendererTests
{
namespace
{
class EditorContextTest : public RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        window = MakeOffscreenWindow(64, 64);
        context = MakeEditorContext(window);
        // googletest skips the test body after a fatal failure in SetUp, so the tests can use
        // `context` without checking it again.
        ASSERT_NE(context, nullptr);
        scene = MakeScene();
    }

    // Lets a test see whether modules were rebuilt: equal lists before and after an edit mean that
    // the same objects are in the same order. The addresses do not keep the modules alive, so they
    // serve for comparison only.
    std::vector<const void*> ModuleAddresses() const
    {
        std::vector<const void*> addresses;
        for (const auto& module : context->GetPipelineModules())
        {
            addresses.push_back(module.get());
        }
        return addresses;
    }

    std::shared_ptr<Engine::Platform::GraphicWindow> window;
    std::shared_ptr<Vulkan::Rasterization::VulkanEditorGraphicContext> context;
    std::shared_ptr<Engine::Scene> scene;
};

std::shared_ptr<Engine::Mesh> MeshOf(const Engine::GameEntity& entity)
{
    // The entity must carry a MeshRenderer; for another kind the cast gives null, which is used
    // here unchecked.
    return std::dynamic_pointer_cast<Engine::MeshRenderer>(entity.renderer)->mesh;
}

TEST_F(EditorContextTest, EmptySceneShowsTheClearColour)
{
    ASSERT_TRUE(context->PrepareScene(scene));
    const Engine::Rendering::FramePixels frame = RenderAndRead(*context);

    ASSERT_EQ(frame.width, 64u);
    ASSERT_EQ(frame.height, 64u);
    // Two opposite corners and the centre stand for the whole picture.
    for (const auto& [x, y] : {std::pair{0u, 0u}, {32u, 32u}, {63u, 63u}})
    {
        EXPECT_TRUE(IsClearColor(PixelAt(frame, x, y)))
            << "pixel " << x << "," << y << " " << PixelAt(frame, x, y);
    }
}

struct PlacementCase
{
    std::string name;
    // Cases print as their name in test listings.
    friend void PrintTo(const PlacementCase& testCase, std::ostream* os) { *os << testCase.name; }
    Engine::Vector3 position;
    std::pair<uint32_t, uint32_t> covered;  // pixel the sphere covers (none for a sphere out of view)
    std::pair<uint32_t, uint32_t> empty;    // pixel that keeps the clear colour
    // When false, the `covered` pixel is expected to keep the clear colour as well.
    bool visible = true;
};

class SpherePlacementTest : public EditorContextTest, public ::testing::WithParamInterface<PlacementCase>
{
};

// Spheres of radius 0.5 at depth 4 cover about seven pixels around their centre; x = 1.2 at
// that depth lands 16 pixels off the centre of a 64-pixel, 60-degree view.
TEST_P(SpherePlacementTest, SphereAppearsWhereTheCameraSeesIt)
{
    const PlacementCase& placement = GetParam();
    AddSphere(*scene, placement.position);
    ASSERT_TRUE(context->PrepareScene(scene));
    const Engine::Rendering::FramePixels frame = RenderAndRead(*context);

    const auto [coveredX, coveredY] = placement.covered;
    const auto [emptyX, emptyY] = placement.empty;
    // Clear and visible must be opposites: a visible sphere requires a pixel that is not clear,
    // and a hidden one requires a clear pixel.
    EXPECT_NE(IsClearColor(PixelAt(frame, coveredX, coveredY)), placement.visible)
        << PixelAt(frame, coveredX, coveredY);
    EXPECT_TRUE(IsClearColor(PixelAt(frame, emptyX, emptyY))) << PixelAt(frame, emptyX, emptyY);
}

// Pixel rows count downwards, so a height of +1.2 shows at row 32 - 16 = 16. Each sideways or
// upward case also checks the mirrored pixel, so a flipped picture fails. For "Ahead", row 20 is
// 12 pixels from the centre and outside the sphere's seven. The sphere behind the camera uses the
// centre for both pixels.
INSTANTIATE_TEST_SUITE_P(Placements, SpherePlacementTest,
                         ::testing::Values(PlacementCase{"Ahead", {0.0f, 0.0f, 4.0f}, {32, 32}, {32, 20}},
                                           PlacementCase{"Right", {1.2f, 0.0f, 4.0f}, {48, 32}, {16, 32}},
                                           PlacementCase{"Left", {-1.2f, 0.0f, 4.0f}, {16, 32}, {48, 32}},
                                           PlacementCase{"Up", {0.0f, 1.2f, 4.0f}, {32, 16}, {32, 48}},
                                           PlacementCase{
                                               "Behind", {0.0f, 0.0f, -4.0f}, {32, 32}, {32, 32}, false}),
                         [](const ::testing::TestParamInfo<PlacementCase>& param)
                         { return param.param.name; });

TEST_F(EditorContextTest, SphereIsLitByTheEditorLightFromAbove)
{
    AddSphere(*scene, {0.0f, 0.0f, 3.0f});
    ASSERT_TRUE(context->PrepareScene(scene));
    const Engine::Rendering::FramePixels frame = RenderAndRead(*context);

    // At depth 3 the sphere's radius is a little over 9 pixels, so rows 25 and 39, each 7 from the
    // centre, lie on it near its upper and lower edge.
    const Rgba top = PixelAt(frame, 32, 25);
    const Rgba bottom = PixelAt(frame, 32, 39);
    ASSERT_FALSE(IsClearColor(top)) << top;
    ASSERT_FALSE(IsClearColor(bottom)) << bottom;
    // Ambient alone is 0.2 of white (51 per channel); the lit top gets diffuse light on top.
    EXPECT_NEAR(bottom.r, 51, 3) << bottom;
    EXPECT_GT(top.Brightness(), bottom.Brightness() + 60) << "top " << top << " bottom " << bottom;
}

TEST_F(EditorContextTest, RemovingTheFirstOfThreeEntitiesRenumbersTheOthers)
{
    AddSphere(*scene, {-1.2f, 0.0f, 4.0f});
    const auto middle = AddSphere(*scene, {0.0f, 0.0f, 4.0f});
    const auto right = AddSphere(*scene, {1.2f, 0.0f, 4.0f});
    ASSERT_TRUE(context->PrepareScene(scene));
    RenderAndRead(*context);

    // The entity is erased straight from the scene, so rendering itself has to notice the change.
    scene->entities.erase(scene->entities.begin());
    const Engine::Rendering::FramePixels frame = RenderAndRead(*context);

    const std::vector<Vulkan::TrackedEntity>& tracked = context->GetTrackedEntities().Get();
    ASSERT_EQ(tracked.size(), 2u);
    EXPECT_EQ(tracked[0].entity, middle);
    // These two had places 1 and 2 before the removal. An index left unchanged would point at the
    // wrong entity's data, which the pixel checks below would show as a sphere out of place.
    EXPECT_EQ(tracked[0].index, 0u);
    EXPECT_EQ(tracked[1].entity, right);
    EXPECT_EQ(tracked[1].index, 1u);
    EXPECT_EQ(context->GetPipelineModules().size(), 2u);
    EXPECT_TRUE(IsClearColor(PixelAt(frame, 16, 32))) << "the removed sphere is still drawn";
    EXPECT_FALSE(IsClearColor(PixelAt(frame, 32, 32))) << "the middle sphere lost its place";
    EXPECT_FALSE(IsClearColor(PixelAt(frame, 48, 32))) << "the right sphere lost its place";
}

TEST_F(EditorContextTest, EntitiesWithOneMaterialDrawThroughOnePipeline)
{
    AddSphere(*scene, {-1.2f, 0.0f, 4.0f});
    AddSphere(*scene, {1.2f, 0.0f, 4.0f});
    ASSERT_TRUE(context->PrepareScene(scene));
    const Engine::Rendering::FramePixels frame = RenderAndRead(*context);

    const auto& modules = context->GetPipelineModules();
    ASSERT_EQ(modules.size(), 2u);
    // Rules out that the equality below holds merely because both pipelines are null.
    EXPECT_NE(modules[0]->GetPipeline(), VK_NULL_HANDLE);
    EXPECT_EQ(modules[0]->GetPipeline(), modules[1]->GetPipeline());
    // One cached pipeline for two modules: it is shared, not built once for each entity.
    EXPECT_EQ(context->GetPipelineCache().Size(), 1u);
    // Each still draws its own mesh where its own transform puts it.
    EXPECT_NE(modules[0]->GetMeshController(), modules[1]->GetMeshController());
    EXPECT_FALSE(IsClearColor(PixelAt(frame, 16, 32))) << "the left sphere is not drawn";
    EXPECT_FALSE(IsClearColor(PixelAt(frame, 48, 32))) << "the right sphere is not drawn";
    EXPECT_TRUE(IsClearColor(PixelAt(frame, 32, 32)));
}

TEST_F(EditorContextTest, EntitiesOfOneMeshDrawOneAfterAnother)
{
    const auto left = AddSphere(*scene, {-1.2f, 0.0f, 4.0f});
    // A different mesh placed between the two that share one, so scene order alone would not bring
    // the sharing entities together.
    AddSphere(*scene, {0.0f, 0.0f, 4.0f}, 0.3f);
    const auto right = AddSphere(*scene, {1.2f, 0.0f, 4.0f});
    // Replaced before PrepareScene, so the right entity's own mesh is never part of the prepared
    // scene.
    std::dynamic_pointer_cast<Engine::MeshRenderer>(right->renderer)->mesh = MeshOf(*left);
    ASSERT_TRUE(context->PrepareScene(scene));
    const Engine::Rendering::FramePixels frame = RenderAndRead(*context);

    const auto& modules = context->GetPipelineModules();
    ASSERT_EQ(modules.size(), 3u);
    // Which mesh comes first is left open. The order may be shared, shared, middle or middle,
    // shared, shared, and the two checks below pick their positions to match. With shared, middle,
    // shared, position 1 holds the middle mesh and the first check fails.
    const bool sharedMeshFirst = modules[0]->GetMesh() == MeshOf(*left);
    EXPECT_EQ(modules[sharedMeshFirst ? 1 : 2]->GetMesh(), MeshOf(*left));
    EXPECT_NE(modules[sharedMeshFirst ? 2 : 0]->GetMesh(), MeshOf(*left));
    // Draws that skip binding the shared mesh again still land at their own transforms.
    EXPECT_FALSE(IsClearColor(PixelAt(frame, 16, 32))) << "the left sphere is not drawn";
    EXPECT_FALSE(IsClearColor(PixelAt(frame, 32, 32))) << "the middle sphere is not drawn";
    EXPECT_FALSE(IsClearColor(PixelAt(frame, 48, 32))) << "the right sphere is not drawn";
}

TEST_F(EditorContextTest, NewMaterialOfTheSameProgramKeepsThePipeline)
{
    AddSphere(*scene, {0.0f, 0.0f, 4.0f});
    ASSERT_TRUE(context->PrepareScene(scene));
    RenderAndRead(*context);
    const VkPipeline before = context->GetPipelineModules().at(0)->GetPipeline();

    // Another material object that uses the same program; the pipeline is expected to depend on
    // the program, not on the object.
    scene->globalRayTracingMaterial = MakePreviewMaterial();
    ASSERT_TRUE(context->PrepareScene(scene));
    const Engine::Rendering::FramePixels frame = RenderAndRead(*context);

    EXPECT_EQ(context->GetPipelineModules().at(0)->GetPipeline(), before);
    // A count of one shows that no second pipeline was built next to the first.
    EXPECT_EQ(context->GetPipelineCache().Size(), 1u);
    EXPECT_FALSE(IsClearColor(PixelAt(frame, 32, 32)));
}

TEST_F(EditorContextTest, SceneWithoutAMaterialReleasesItsPipeline)
{
    AddSphere(*scene, {0.0f, 0.0f, 4.0f});
    ASSERT_TRUE(context->PrepareScene(scene));
    RenderAndRead(*context);
    ASSERT_EQ(context->GetPipelineCache().Size(), 1u);

    scene->globalRayTracingMaterial = nullptr;
    // Still succeeds: a scene without a material is valid and simply draws nothing.
    ASSERT_TRUE(context->PrepareScene(scene));
    const Engine::Rendering::FramePixels frame = RenderAndRead(*context);

    EXPECT_TRUE(context->GetPipelineModules().empty());
    // The cache must let the pipeline go once no module uses it, although the entity is still in
    // the scene.
    EXPECT_EQ(context->GetPipelineCache().Size(), 0u);
    EXPECT_TRUE(IsClearColor(PixelAt(frame, 32, 32)));
}

TEST_F(EditorContextTest, UnchangedSceneKeepsItsPipelinesAndStillFollowsTransforms)
{
    const auto sphere = AddSphere(*scene, {0.0f, 0.0f, 4.0f});
    ASSERT_TRUE(context->PrepareScene(scene));
    RenderAndRead(*context);
    const std::vector<const void*> modules = ModuleAddresses();

    // Only the transform changes, so the sphere has to move from column 32 to 48 with the same
    // modules in place.
    sphere->transform->SetPosition({1.2f, 0.0f, 4.0f});
    const Engine::Rendering::FramePixels frame = RenderAndRead(*context);

    EXPECT_EQ(ModuleAddresses(), modules);
    EXPECT_TRUE(IsClearColor(PixelAt(frame, 32, 32)));
    EXPECT_FALSE(IsClearColor(PixelAt(frame, 48, 32)));
}

TEST_F(EditorContextTest, AddedEntityShowsInTheNextFrame)
{
    AddSphere(*scene, {0.0f, 0.0f, 4.0f});
    ASSERT_TRUE(context->PrepareScene(scene));
    RenderAndRead(*context);

    const auto added = AddSphere(*scene, {1.2f, 0.0f, 4.0f});
    const Engine::Rendering::FramePixels frame = RenderAndRead(*context);

    // PrepareScene was not called again, so the upload has to come from rendering the frame.
    EXPECT_TRUE(MeshOf(*added)->IsUploadedToGPU());
    EXPECT_EQ(context->GetPipelineModules().size(), 2u);
    EXPECT_FALSE(IsClearColor(PixelAt(frame, 48, 32)));
}

TEST_F(EditorContextTest, ReplacedMeshShowsInTheNextFrame)
{
    const auto sphere = AddSphere(*scene, {0.0f, 0.0f, 4.0f});
    ASSERT_TRUE(context->PrepareScene(scene));
    const Engine::Rendering::FramePixels before = RenderAndRead(*context);
    // Row 20 is 12 pixels above the centre. The first sphere, of radius 0.5, reaches about 7
    // pixels and leaves it clear; the one of radius 1 reaches about 14 and covers it.
    ASSERT_TRUE(IsClearColor(PixelAt(before, 32, 20)));

    std::dynamic_pointer_cast<Engine::MeshRenderer>(sphere->renderer)->mesh =
        Engine::ShapeBuilder::CreateSphere(1.0f);
    const Engine::Rendering::FramePixels after = RenderAndRead(*context);

    EXPECT_FALSE(IsClearColor(PixelAt(after, 32, 20))) << "the larger sphere is not drawn";
}

TEST_F(EditorContextTest, MaterialValueEditShowsInTheNextFrameWithoutRebuilding)
{
    AddSphere(*scene, {0.0f, 0.0f, 4.0f});
    ASSERT_TRUE(context->PrepareScene(scene));
    RenderAndRead(*context);
    const std::vector<const void*> modules = ModuleAddresses();

    // The returned flag is checked because a refused edit would leave the old colour and make the
    // pixel checks misleading.
    ASSERT_TRUE(scene->globalRayTracingMaterial->SetColor("color", {1.0f, 0.0f, 0.0f, 1.0f}));
    const Rgba pixel = PixelAt(RenderAndRead(*context), 32, 32);

    EXPECT_EQ(ModuleAddresses(), modules);
    // Ambient light alone gives full red about 51, as it does for white in the light test, so 40
    // holds even where little diffuse light arrives.
    EXPECT_GT(pixel.r, 40) << pixel;
    EXPECT_LT(pixel.g, 10) << pixel;
    EXPECT_LT(pixel.b, 10) << pixel;
}

TEST_F(EditorContextTest, ReleasedMeshIsUploadedAgainAndDrawn)
{
    const auto sphere = AddSphere(*scene, {0.0f, 0.0f, 4.0f});
    ASSERT_TRUE(context->PrepareScene(scene));
    RenderAndRead(*context);

    // Released through the manager, without telling the context, which has to find the handle gone
    // when it draws the next frame.
    Manager().GetAssetManager()->ReleaseMesh(MeshOf(*sphere));
    ASSERT_FALSE(MeshOf(*sphere)->IsUploadedToGPU());
    const Engine::Rendering::FramePixels frame = RenderAndRead(*context);

    EXPECT_TRUE(MeshOf(*sphere)->IsUploadedToGPU());
    EXPECT_FALSE(IsClearColor(PixelAt(frame, 32, 32)));
}

// More entities than one binding of the transform buffer may reach on every device: the first
// and the last land in view, the others behind the camera.
TEST_F(EditorContextTest, HundredThousandEntitiesAllReachTheirTransforms)
{
    constexpr size_t kEntities = 100000;
    const auto first = AddSphere(*scene, {-1.2f, 0.0f, 4.0f});
    // All entities share this one mesh, so the test puts the load on transforms and not on mesh
    // uploads.
    const std::shared_ptr<Engine::Mesh> mesh = MeshOf(*first);
    scene->entities.reserve(kEntities);
    for (size_t i = 1; i < kEntities; ++i)
    {
        auto entity = std::make_shared<Engine::GameEntity>("Sphere");
        const bool last = i + 1 == kEntities;
        // The last index, 99999, goes to the right of the view. The 99998 entities between the
        // first and the last stand behind the camera, so a draw that reads another entity's
        // transform leaves a gap at one of the two checked spots.
        entity->transform->SetPosition(last ? Engine::Vector3{1.2f, 0.0f, 4.0f}
                                            : Engine::Vector3{0.0f, 0.0f, -4.0f});
        auto renderer = std::make_shared<Engine::MeshRenderer>();
        renderer->mesh = mesh;
        entity->renderer = renderer;
        scene->entities.push_back(std::move(entity));
    }
    ASSERT_TRUE(context->PrepareScene(scene));
    const Engine::Rendering::FramePixels frame = RenderAndRead(*context);

    // Entities behind the camera get a module too; being out of view does not remove them from the
    // list.
    EXPECT_EQ(context->GetPipelineModules().size(), kEntities);
    EXPECT_FALSE(IsClearColor(PixelAt(frame, 16, 32))) << "the first entity is not drawn";
    EXPECT_FALSE(IsClearColor(PixelAt(frame, 48, 32))) << "the last entity is not drawn";
    EXPECT_TRUE(IsClearColor(PixelAt(frame, 32, 32))) << PixelAt(frame, 32, 32);
}

// An asset manager of another renderer cannot upload for this one.
class ForeignAssetManager : public Engine::Rendering::GPUAssetManager
{
public:
    // The bodies stay empty because only the type of the object matters to the test below.
    void UploadMesh(const std::shared_ptr<Engine::Mesh>&) override {}
    void UploadMeshes(const std::vector<std::shared_ptr<Engine::Mesh>>&) override {}
    void UploadTexture(const std::shared_ptr<Engine::Texture2D>&) override {}
    void ReleaseAll() override {}
    void ReleaseMesh(const std::shared_ptr<Engine::Mesh>&) override {}
    void ReleaseTexture(const std::shared_ptr<Engine::Texture2D>&) override {}
};

TEST_F(EditorContextTest, ForeignAssetManagerLeavesTheContextWithoutOne)
{
    AddSphere(*scene, {0.0f, 0.0f, 4.0f});

    context->SetAssetManager(std::make_shared<ForeignAssetManager>());

    // The foreign manager is not kept, and neither is the one the context had before.
    EXPECT_EQ(context->GetAssetManager(), nullptr);
    // With no asset manager nothing can be uploaded, so preparing the scene fails.
    EXPECT_FALSE(context->PrepareScene(scene));
}

TEST_F(EditorContextTest, SceneLightsDoNotChangeTheEditorView)
{
    AddSphere(*scene, {0.0f, 0.0f, 3.0f});
    ASSERT_TRUE(context->PrepareScene(scene));
    // Free of scene lights only; the editor's own light still shines on the sphere.
    const Engine::Rendering::FramePixels unlit = RenderAndRead(*context);

    // Twelve strong red lights of each kind would tint the picture plainly if the editor view took
    // them into account.
    scene->directionalLights.assign(
        12, Engine::DirectionalLight{{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, 5.0f});
    scene->pointLights.assign(12, Engine::PointLight{.color = {1.0f, 0.0f, 0.0f, 1.0f}, .radius = 100.0f});
    ASSERT_TRUE(context->PrepareScene(scene));
    const Engine::Rendering::FramePixels withLights = RenderAndRead(*context);

    // Each byte is compared, so even a change of one step in one channel counts.
    EXPECT_EQ(withLights.rgba, unlit.rgba);
}

struct DrawnMeshCase
{
    std::string name;
    // Cases print as their name in test listings.
    friend void PrintTo(const DrawnMeshCase& testCase, std::ostream* os) { *os << testCase.name; }
    // Receives an entity that has a transform but no renderer and no ray tracing component, and
    // adds what the case is about.
    std::function<void(Engine::GameEntity&)> configure;
    bool drawn = false;
};

class DrawnMeshTest : public EditorContextTest, public ::testing::WithParamInterface<DrawnMeshCase>
{
};

TEST_P(DrawnMeshTest, OnlyEntitiesWithADrawableMeshGetAPipeline)
{
    auto entity = std::make_shared<Engine::GameEntity>();
    entity->transform->SetPosition({0.0f, 0.0f, 4.0f});
    GetParam().configure(*entity);
    scene->entities.push_back(entity);
    ASSERT_TRUE(context->PrepareScene(scene));
    const Engine::Rendering::FramePixels frame = RenderAndRead(*context);

    // An entity that cannot be drawn still lets PrepareScene succeed; it just gets no module.
    EXPECT_EQ(context->GetPipelineModules().size(), GetParam().drawn ? 1u : 0u);
    // As in the placement test, the two values must differ: a drawn mesh means the centre pixel is
    // not clear.
    EXPECT_NE(IsClearColor(PixelAt(frame, 32, 32)), GetParam().drawn);
}

// Makes a new component with its own mesh on each call, so the cases share nothing.
std::shared_ptr<Engine::RayTracingComponent> RayTracedSphere()
{
    auto component = std::make_shared<Engine::RayTracingComponent>();
    component->mesh = Engine::ShapeBuilder::CreateSphere();
    return component;
}

// The rows show where the mesh comes from. A mesh or reflection renderer supplies its own. With a
// spline renderer, or no renderer at all, the mesh of the ray tracing component is drawn, and
// without that component nothing is.
INSTANTIATE_TEST_SUITE_P(
    Entities, DrawnMeshTest,
    ::testing::Values(
        DrawnMeshCase{"SplineWithoutRayTracing",
                      [](Engine::GameEntity& e) { e.renderer = std::make_shared<Engine::SplineRenderer>(); },
                      false},
        DrawnMeshCase{"SplineWithRayTracedMesh",
                      [](Engine::GameEntity& e)
                      {
                          e.renderer = std::make_shared<Engine::SplineRenderer>();
                          e.rayTracingComponent = RayTracedSphere();
                      },
                      true},
        DrawnMeshCase{"NoRendererWithRayTracedMesh",
                      [](Engine::GameEntity& e) { e.rayTracingComponent = RayTracedSphere(); }, true},
        DrawnMeshCase{"ReflectionRenderer",
                      [](Engine::GameEntity& e)
                      {
                          auto renderer = std::make_shared<Engine::GBufferRTReflectionRenderer>();
                          renderer->mesh = Engine::ShapeBuilder::CreateSphere();
                          e.renderer = renderer;
                      },
                      true},
        DrawnMeshCase{"MeshRendererWithoutMesh",
                      [](Engine::GameEntity& e) { e.renderer = std::make_shared<Engine::MeshRenderer>(); },
                      false},
        DrawnMeshCase{"MeshRendererWithEmptyMesh",
                      [](Engine::GameEntity& e)
                      {
                          auto renderer = std::make_shared<Engine::MeshRenderer>();
                          // Not null, unlike the case before, but without vertices: it can be
                          // uploaded and still is not drawable, so it must not get a pipeline
                          // either.
                          renderer->mesh = std::make_shared<Engine::Mesh>();
                          e.renderer = renderer;
                      },
                      false}),
    [](const ::testing::TestParamInfo<DrawnMeshCase>& param) { return param.param.name; });
}  // namespace
}  // namespace RendererTests
