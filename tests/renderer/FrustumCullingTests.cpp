// Frustum culling: the planes of a camera's view-projection against bounding spheres on the CPU,
// and on the device a culled frame that must equal the frame drawing every mesh, pixel for pixel,
// with spheres inside the view, straddling its four edges, the near and the far plane, and outside.
#include "Core/Frame/CameraBlock.h"
#include "Core/Frame/ViewFrustum.h"
#include "RendererTestSupport.h"

#include <ZelvarEngine/Assets/ShapeBuilder.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RendererTests
{
namespace
{
using Vulkan::BoundingSphere;
using Vulkan::ViewFrustum;

// A 60-degree camera at the origin looking along +Z, near 0.1, far 100: at depth 4 the view
// reaches 2.31 to each side.
ViewFrustum TestFrustum()
{
    const Engine::PerspectiveCamera camera(std::make_shared<Engine::Transform>(), 0.1f, 100.0f, 1.0f, 60.0f);
    const Vulkan::CameraBlock block = Vulkan::MakeCameraBlock(camera);
    return ViewFrustum(block.projection * block.view);
}

TEST(ViewFrustumTest, KeepsEverySphereThatReachesIntoTheViewAndLeavesOutTheOthers)
{
    const struct
    {
        std::string name;
        BoundingSphere sphere;
        bool seen;
    } cases[] = {
        {"ahead", {{0.0f, 0.0f, 4.0f}, 0.5f}, true},
        {"over the right edge", {{2.6f, 0.0f, 4.0f}, 0.5f}, true},
        {"over the left edge", {{-2.6f, 0.0f, 4.0f}, 0.5f}, true},
        {"over the top edge", {{0.0f, 2.6f, 4.0f}, 0.5f}, true},
        {"over the bottom edge", {{0.0f, -2.6f, 4.0f}, 0.5f}, true},
        {"through the near plane", {{0.0f, 0.0f, 0.0f}, 0.2f}, true},
        {"through the far plane", {{0.0f, 0.0f, 100.3f}, 0.5f}, true},
        {"right of the view", {{3.5f, 0.0f, 4.0f}, 0.5f}, false},
        {"left of the view", {{-3.5f, 0.0f, 4.0f}, 0.5f}, false},
        {"above the view", {{0.0f, 3.5f, 4.0f}, 0.5f}, false},
        {"below the view", {{0.0f, -3.5f, 4.0f}, 0.5f}, false},
        {"behind the camera", {{0.0f, 0.0f, -2.0f}, 0.5f}, false},
        {"beyond the far plane", {{0.0f, 0.0f, 101.0f}, 0.5f}, false},
    };
    const ViewFrustum frustum = TestFrustum();
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(frustum.MaySee(testCase.sphere), testCase.seen) << testCase.name;
    }
}

TEST(ViewFrustumTest, SpheresFollowTheirMeshAndTransform)
{
    const BoundingSphere local = Vulkan::MeshBoundingSphere(*Engine::ShapeBuilder::CreateSphere(0.5f));
    EXPECT_NEAR(local.radius, 0.5f, 1e-4f);
    EXPECT_NEAR(local.centre.Length(), 0.0f, 1e-4f);

    const Engine::Matrix4 model =
        Engine::Matrix4::Translation({1.0f, 2.0f, 3.0f}) * Engine::Matrix4::Scale({1.0f, 3.0f, 2.0f});
    const BoundingSphere placed = Vulkan::TransformedSphere(local, model);
    EXPECT_NEAR(placed.radius, 1.5f, 1e-4f) << "the largest scale";
    EXPECT_NEAR((placed.centre - Engine::Vector3{1.0f, 2.0f, 3.0f}).Length(), 0.0f, 1e-4f);
}

class FrustumCullingTest : public RendererTest
{
protected:
    // Spheres seen whole, over each edge, through the near and far planes, and a crowd outside.
    // Returns how many of them reach into the view.
    size_t BuildScene(Engine::Scene& scene, bool withMaterials)
    {
        const std::vector<std::pair<Engine::Vector3, float>> seen{
            {{0.0f, 0.0f, 4.0f}, 0.5f},      {{1.0f, 1.0f, 6.0f}, 0.5f},   {{2.6f, 0.0f, 4.0f}, 0.5f},
            {{-2.6f, 0.5f, 4.0f}, 0.5f},     {{0.5f, 2.6f, 4.0f}, 0.5f},   {{-0.5f, -2.6f, 4.0f}, 0.5f},
            {{0.05f, -0.03f, 0.15f}, 0.06f}, {{0.0f, 0.0f, 100.2f}, 0.5f},
        };
        std::vector<std::pair<Engine::Vector3, float>> spheres = seen;
        for (int i = 0; i < 60; ++i)
        {
            const auto step = static_cast<float>(i);
            spheres.push_back({{step - 30.0f, 0.0f, -3.0f}, 0.5f});         // behind the camera
            spheres.push_back({{-40.0f - step, 0.0f, 4.0f + step}, 0.5f});  // left of the view
        }
        for (const auto& [position, radius] : spheres)
        {
            const auto entity = AddSphere(scene, position, radius);
            if (withMaterials)
            {
                std::dynamic_pointer_cast<Engine::MeshRenderer>(entity->renderer)->material =
                    MakePreviewMaterial();
            }
        }
        return seen.size();
    }
};

TEST_F(FrustumCullingTest, CulledFramesEqualFramesDrawingEveryMeshInEveryRasterizedView)
{
    using MakeContext = std::function<std::shared_ptr<Vulkan::VulkanGraphicContext>(
        const std::shared_ptr<Engine::Platform::GraphicWindow>&)>;
    const struct
    {
        std::string name;
        MakeContext make;
        bool withMaterials;
    } views[] = {
        {"editor", [](const auto& window) { return MakeEditorContext(window); }, false},
        {"hybrid",
         [](const auto& window) {
             return std::dynamic_pointer_cast<Vulkan::VulkanGraphicContext>(
                 Manager().CreateHybridContext(window));
         },
         true},
    };
    for (const auto& view : views)
    {
        SCOPED_TRACE(view.name);
        auto scene = MakeScene();
        const size_t seen = BuildScene(*scene, view.withMaterials);
        const auto context = view.make(MakeOffscreenWindow(96, 96));
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(context->PrepareScene(scene));

        const Engine::Rendering::FramePixels culled = RenderAndRead(*context);
        const size_t culledDraws = context->GetDrawnMeshCount();
        context->SetFrustumCulling(false);
        const Engine::Rendering::FramePixels everything = RenderAndRead(*context);

        EXPECT_EQ(culledDraws, seen);
        EXPECT_EQ(context->GetDrawnMeshCount(), scene->entities.size());
        ASSERT_EQ(culled.rgba.size(), everything.rgba.size());
        EXPECT_TRUE(culled.rgba == everything.rgba) << "culling changed what the view shows";
        // Spheres cover the middle, the background the corner: the frames compared hold drawn pixels.
        EXPECT_NE(PixelAt(culled, 48, 48), PixelAt(culled, 0, 0));
    }
}
}  // namespace
}  // namespace RendererTests
