// Assets that change under open views: a mesh re-imported in place, a texture reloaded, a value
// edited, and texture slots that have no image. Every open context follows, draws nothing freed
// and never reads a descriptor nothing wrote.
#include "HybridTestSupport.h"

#include <ZelvarEngine/Assets/ShapeBuilder.h>
#include <ZelvarEngine/Logging/Logger.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace RendererTests
{
namespace
{
using Engine::Rendering::FramePixels;
using Engine::Rendering::GraphicContext;
using Engine::Rendering::Material;

// Samples the material's "albedo" texture at its centre.
const std::string kTexturedSource = std::string(kTestRasterPrelude) + R"(
struct VertexInput { [[vk::location(0)]] float3 position : POSITION; };
float4 vs_main(VertexInput input) : SV_Position
{
    return mul(_CameraData.projection, mul(_ObjectTransformData[0].viewModel, float4(input.position, 1.0)));
}
[[vk::binding(0, 1)]] Texture2D albedo;
[[vk::binding(1, 1)]] SamplerState albedoSampler;
float4 ps_main() : SV_Target0 { return albedo.Sample(albedoSampler, float2(0.5, 0.5)); }
)";

// Compiles the textured source anew on each call. A failed compile is reported with the compiler's
// message but does not stop the test, and the caller gets null.
std::shared_ptr<Engine::Rendering::ShaderProgram> TexturedProgram()
{
    Engine::ShaderCompileProperties properties;
    properties.programType = static_cast<int32_t>(Engine::Rendering::ProgramType::Rasterization);
    properties.shaderModel = "6_6";
    properties.mainEntry = "vs_main";
    properties.secondEntry = "ps_main";
    std::string error;
    std::shared_ptr<Engine::Rendering::ShaderProgram> program(Manager().GetShaderRegistery()->CreateProgram(
        kTexturedSource.data(), kTexturedSource.size(), properties, error));
    EXPECT_NE(program, nullptr) << error;
    return program;
}

// One pixel is the whole image, so sampling it gives that colour wherever the shader looks. With
// upload false the texture exists only in CPU memory, which the reload helper and the slot cases
// rely on.
std::shared_ptr<Engine::Texture2D> SolidTexture(std::array<uint8_t, 4> pixel, bool upload = true)
{
    auto texture = std::make_shared<Engine::Texture2D>(std::vector<uint8_t>(pixel.begin(), pixel.end()), 1, 1,
                                                       Engine::TextureFormat::R8G8B8A8, "solid");
    if (upload)
    {
        Manager().GetAssetManager()->UploadTexture(texture);
    }
    return texture;
}

// What the editor does when a model file changes: the mesh object the scenes hold takes the new
// data and a new GPU copy.
void ReimportInPlace(const std::shared_ptr<Engine::Mesh>& mesh, float radius)
{
    const auto assets = Manager().GetAssetManager();
    // The release comes before the assignment, while the object still describes the old mesh. The
    // assignment then replaces the contents but not the object, so renderers holding the pointer
    // need no update.
    assets->ReleaseMesh(mesh);
    *mesh = std::move(*Engine::ShapeBuilder::CreateSphere(radius));
    assets->UploadMesh(mesh);
}

// What the editor does when a texture file changes: the texture object the materials hold takes
// the new pixels and a new GPU copy.
void ReloadInPlace(const std::shared_ptr<Engine::Texture2D>& texture, std::array<uint8_t, 4> pixel)
{
    // The replacement is built without an upload, so the only new GPU copy is the one made at the
    // end for the object the materials already hold.
    const auto assets = Manager().GetAssetManager();
    assets->ReleaseTexture(texture);
    *texture = std::move(*SolidTexture(pixel, false));
    assets->UploadTexture(texture);
}

// Compares exactly, so a pixel one step off the background counts too. Callers pass the frame's
// own corner pixel, which works for views with different backgrounds as long as the sphere leaves
// that corner free.
size_t PixelsUnlike(const FramePixels& frame, const Rgba& background)
{
    size_t count = 0;
    for (uint32_t y = 0; y < frame.height; ++y)
    {
        for (uint32_t x = 0; x < frame.width; ++x)
        {
            count += PixelAt(frame, x, y) == background ? 0 : 1;
        }
    }
    return count;
}

// Holds one scene with one sphere. Each Prepared method makes a separate context on its own window
// over that same scene, so a single edit to a mesh, texture or material can be checked in several
// views.
class LiveAssetTest : public RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        scene = MakeScene();
        scene->color = {0.0f, 0.0f, 0.0f, 1.0f};
        scene->directionalLights.push_back({{1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, 1.0f});
        // The tests read pixel 16,16 as the sphere and pixel 0,0 as the background, so a change of
        // place or radius must keep the centre covered and the corner free.
        sphere = AddSphere(*scene, {0.0f, 0.0f, 3.0f}, 0.3f);
    }

    std::shared_ptr<Engine::MeshRenderer> Renderer() const
    {
        return std::dynamic_pointer_cast<Engine::MeshRenderer>(sphere->renderer);
    }

    std::shared_ptr<GraphicContext> PreparedHybrid()
    {
        auto context = Manager().CreateHybridContext(MakeOffscreenWindow(32, 32));
        // A fatal assertion cannot be used in a function that returns a value, so this only
        // records the failure. The null check comes first to avoid calling into a missing context;
        // callers assert on the returned pointer themselves.
        EXPECT_TRUE(context && context->PrepareScene(scene));
        return context;
    }

    std::shared_ptr<GraphicContext> PreparedEditor()
    {
        auto context = MakeEditorContext(MakeOffscreenWindow(32, 32));
        EXPECT_TRUE(context && context->PrepareScene(scene));
        return context;
    }

    std::shared_ptr<Engine::Scene> scene;
    std::shared_ptr<Engine::GameEntity> sphere;
};

TEST_F(LiveAssetTest, AMeshReimportedWhileViewsDrawItIsDrawnAtItsNewSizeByEach)
{
    Renderer()->material = MakePreviewMaterial();
    // Both views are prepared and drawn once before the import, so each has already worked with
    // the old mesh when it changes.
    const std::vector<std::shared_ptr<GraphicContext>> views{PreparedEditor(), PreparedHybrid()};
    std::vector<size_t> before;
    for (const auto& view : views)
    {
        ASSERT_NE(view, nullptr);
        const FramePixels frame = RenderAndRead(*view);
        before.push_back(PixelsUnlike(frame, PixelAt(frame, 0, 0)));
    }

    ReimportInPlace(Renderer()->mesh, 1.0f);

    for (size_t i = 0; i < views.size(); ++i)
    {
        const FramePixels frame = RenderAndRead(*views[i]);
        // The radius grows from 0.3 to 1.0, which makes the disc roughly eleven times larger in
        // area. Asking for more than three times leaves room for coarse 32 by 32 pixels, while a
        // view still showing the old size, or nothing, fails.
        EXPECT_GT(PixelsUnlike(frame, PixelAt(frame, 0, 0)), before[i] * 3) << "view " << i;
    }
}

TEST_F(LiveAssetTest, AMeshReleasedAndNotYetUploadedIsUploadedAgainByTheHybridView)
{
    Renderer()->material = MakePreviewMaterial();
    const auto view = PreparedHybrid();
    ASSERT_NE(view, nullptr);
    RenderAndRead(*view);

    // No upload follows, so the mesh has no GPU copy when the next frame starts; the checks below
    // pass only if drawing that frame brings it back.
    Manager().GetAssetManager()->ReleaseMesh(Renderer()->mesh);
    const FramePixels frame = RenderAndRead(*view);

    EXPECT_TRUE(Renderer()->mesh->IsUploadedToGPU());
    EXPECT_GT(PixelAt(frame, 16, 16).Brightness(), 0);
}

TEST_F(LiveAssetTest, ATextureReloadedWhileTwoViewsDrawItsMaterialShowsInBoth)
{
    const auto texture = SolidTexture({10, 200, 30, 255});
    const auto material = Manager().CreateMaterialFactory()->CreateMaterial(TexturedProgram());
    ASSERT_TRUE(material->SetTexture("albedo", texture));
    Renderer()->material = material;
    const std::vector<std::shared_ptr<GraphicContext>> views{PreparedHybrid(), PreparedHybrid()};
    for (const auto& view : views)
    {
        ASSERT_NE(view, nullptr);
        // The shader returns the sample without lighting, so the centre can be compared exactly
        // with the texture's pixel.
        ASSERT_EQ(PixelAt(RenderAndRead(*view), 16, 16), (Rgba{10, 200, 30, 255}));
    }

    // The material is not touched here: it keeps the same texture object, and the views must
    // notice the new image behind it without being prepared again.
    ReloadInPlace(texture, {220, 20, 40, 255});

    for (const auto& view : views)
    {
        EXPECT_EQ(PixelAt(RenderAndRead(*view), 16, 16), (Rgba{220, 20, 40, 255}));
    }
    // A texture assigned anew reaches both views as well, whichever draws first.
    ASSERT_TRUE(material->SetTexture("albedo", SolidTexture({0, 0, 255, 255})));
    // This time the slot points to another texture object. If the first view's draw used up the
    // only sign of the change, the second would still show 220, 20, 40.
    for (const auto& view : views)
    {
        EXPECT_EQ(PixelAt(RenderAndRead(*view), 16, 16), (Rgba{0, 0, 255, 255}));
    }
}

TEST_F(LiveAssetTest, AValueEditedWhileTheSceneViewAndAGameViewDrawItReachesBoth)
{
    // No highlight: the centre shows the colour alone.
    ASSERT_TRUE(scene->globalRayTracingMaterial->SetFloat("specular", 0.0f));
    // The sphere and the scene's global slot share one material, so a single edit is under test
    // whichever of the two a view reads.
    Renderer()->material = scene->globalRayTracingMaterial;
    const std::vector<std::shared_ptr<GraphicContext>> views{PreparedEditor(), PreparedHybrid()};
    for (const auto& view : views)
    {
        ASSERT_NE(view, nullptr);
        // Drawing once before the edit makes each view take up the old colour, so the later check
        // cannot pass merely because the value was first read after the change.
        RenderAndRead(*view);
    }

    ASSERT_TRUE(scene->globalRayTracingMaterial->SetColor("color", {1.0f, 0.0f, 0.0f, 1.0f}));

    for (const auto& view : views)
    {
        const Rgba centre = PixelAt(RenderAndRead(*view), 16, 16);
        // Lighting scales the red, so only a lower bound is checked; the edited colour has no
        // green or blue, and those must stay near zero.
        EXPECT_GT(centre.r, 40) << centre;
        EXPECT_LT(centre.g, 10) << centre;
        EXPECT_LT(centre.b, 10) << centre;
    }
}

// One state of the "albedo" slot, with the centre pixel it must produce and the warning it must
// cause.
struct SlotCase
{
    const char* name;
    // Puts the material's "albedo" slot into the state under test.
    std::function<void(Material&)> arrange;
    Rgba expected;
    const char* logged;  // part of the warning, or null when nothing is wrong
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it, a
// failure would show the parameter as raw bytes.
void PrintTo(const SlotCase& slot, std::ostream* stream)
{
    *stream << slot.name;
}

class TextureSlotStateTest : public LiveAssetTest, public ::testing::WithParamInterface<SlotCase>
{
};

// Puts the slot into its state before any view exists, draws one frame in an editor and a hybrid
// view, then checks the centre pixel in both and the warnings they logged together.
TEST_P(TextureSlotStateTest, IsDrawnWithItsTextureOrTheWhiteFallbackInEveryRasterView)
{
    const auto material = Manager().CreateMaterialFactory()->CreateMaterial(TexturedProgram());
    GetParam().arrange(*material);
    Renderer()->material = material;
    // Set on the scene as well as the sphere, so a view drawing with either one samples the slot
    // under test.
    scene->globalRayTracingMaterial = material;
    // Taken after the slot is arranged, so only entries logged while the views are created,
    // prepared and drawn are searched.
    const size_t logBefore = Engine::Logger::GetCount();

    // The braced list creates both contexts before the first is drawn and keeps them alive until
    // the loop ends.
    for (const auto& view : {PreparedEditor(), PreparedHybrid()})
    {
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(PixelAt(RenderAndRead(*view), 16, 16), GetParam().expected);
    }
    if (GetParam().logged != nullptr)
    {
        EXPECT_TRUE(LoggedSince(logBefore, GetParam().logged));
        // Once per material and slot, however many views and frames draw it.
        size_t count = 0;
        // Counts over both views at once: two views draw one frame each, yet the total must be 1,
        // so a warning repeated per view would give 2 and fail.
        for (size_t i = logBefore; i < Engine::Logger::GetCount(); ++i)
        {
            count += Engine::Logger::GetEntry(i).message.find(GetParam().logged) != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(count, 1u);
    }
}

const Rgba kWhite{255, 255, 255, 255};

INSTANTIATE_TEST_SUITE_P(
    Slots, TextureSlotStateTest,
    ::testing::Values(SlotCase{"Set",
                               [](Material& m) {
                                   m.SetTexture("albedo", SolidTexture({10, 200, 30, 255}));
                               },
                               Rgba{10, 200, 30, 255}, nullptr},
                      // An empty name or a missing asset leaves the slot without a texture.
                      SlotCase{"Empty", [](Material&) {}, kWhite, "is not set"},
                      SlotCase{"NotOnTheGpu",
                               [](Material& m) {
                                   // The slot does hold a texture here, but one that was never
                                   // uploaded, so the warning differs from that of an empty slot.
                                   m.SetTexture("albedo", SolidTexture({10, 200, 30, 255}, false));
                               },
                               kWhite, "has no image on the GPU"},
                      // A material written for another shader lacks the slot the program samples.
                      SlotCase{"AbsentFromTheMaterial", [](Material& m) { m.textures.erase("albedo"); },
                               kWhite, "is not a slot of the material"},
                      SlotCase{"OnlyASlotTheShaderLacks",
                               [](Material& m)
                               {
                                   m.textures.erase("albedo");
                                   // Indexing creates the "detail" slot. Its near-black pixel is
                                   // far from white, so binding this texture in place of the
                                   // missing one would show at once.
                                   m.textures["detail"].texture = SolidTexture({1, 2, 3, 255});
                               },
                               kWhite, "is not a slot of the material"}),
    [](const ::testing::TestParamInfo<SlotCase>& slot) { return slot.param.name; });
}  // namespace
}  // namespace RendererTests
