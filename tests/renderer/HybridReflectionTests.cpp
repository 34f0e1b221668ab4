// Reflections in the hybrid context, read back from the frame: a mirror sphere ahead of the
// camera shows what its reflection rays hit, and the context's passes, materials and targets
// follow the scene and the window.
#include "HybridTestSupport.h"

#include "Core/Shaders/VulkanShaderRegistery.h"

#include <ZelvarEngine/Assets/ShapeBuilder.h>
#include <ZelvarEngine/Logging/Logger.h>

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>

namespace RendererTests
{
namespace
{
using Vulkan::VulkanShaderRegistery;

// What the tests' materials reading the traced reflections share: the image and a vertex stage
// placing the mesh.
const std::string kReflectionReaderPrelude = std::string(kTestRasterPrelude) + R"(
[[vk::binding(2, 0)]] Texture2D<float4> _OutputTexture;

struct VertexInput
{
    [[vk::location(0)]] float3 position : POSITION;
};

float4 vs_main(VertexInput input) : SV_Position
{
    return mul(_CameraData.projection, mul(_ObjectTransformData[0].viewModel, float4(input.position, 1.0)));
}
)";

// Shows the traced reflection at each of its pixels.
const std::string kMirrorSource = kReflectionReaderPrelude + R"(
float4 ps_main(float4 position : SV_Position) : SV_Target
{
    return float4(_OutputTexture.Load(int3(position.xy, 0)).rgb, 1.0);
}
)";

// A lit surface that reflects: its own red in the red channel, the traced reflection in green
// and blue.
const std::string kSurfaceAndReflectionSource = kReflectionReaderPrelude + R"(
float4 ps_main(float4 position : SV_Position) : SV_Target
{
    const float3 reflection = _OutputTexture.Load(int3(position.xy, 0)).rgb;
    return float4(0.5, reflection.gb, 1.0);
}
)";

// Reads every image of the reflections: red where no pixel reflects (a zero mask), green where a
// G-buffer position or normal is set, blue the reflection's own blue.
const std::string kAllReflectionImagesSource = kReflectionReaderPrelude + R"(
[[vk::binding(3, 0)]] Texture2D<float4> _PositionTexture;
[[vk::binding(4, 0)]] Texture2D<float4> _NormalTexture;
[[vk::binding(5, 0)]] Texture2D<uint> _MaskTexture;

float4 ps_main(float4 position : SV_Position) : SV_Target
{
    const int3 pixel = int3(position.xy, 0);
    const bool set = any(_PositionTexture.Load(pixel) != 0.0) || any(_NormalTexture.Load(pixel) != 0.0);
    return float4(_MaskTexture.Load(pixel) == 0u ? 1.0 : 0.0, set ? 1.0 : 0.0, _OutputTexture.Load(pixel).b, 1.0);
}
)";

// A G-buffer program that knows nothing of the per-object transforms.
const char* const kUntransformedSource = R"(
struct VertexInput
{
    [[vk::location(0)]] float3 position : POSITION;
};
float4 vs_main(VertexInput input) : SV_Position
{
    return float4(input.position, 1.0);
}
struct GBufferOutput
{
    float4 position : SV_Target0;
    float4 normal : SV_Target1;
    uint mask : SV_Target2;
};
GBufferOutput ps_main(float4 position : SV_Position)
{
    GBufferOutput output;
    output.position = position;
    output.normal = float4(0.0, 0.0, 0.0, 1.0);
    output.mask = 1;
    return output;
}
)";

// What a reflection ray that hits an entity with this material sees: the record's colour.
const char* const kHitColourSource = R"(
#version 460
#extension GL_EXT_ray_tracing : require
struct ReflectionPayload
{
    vec3 color;
};
layout(shaderRecordEXT, std430) buffer Record
{
    vec4 color;
} record;
layout(location = 0) rayPayloadInEXT ReflectionPayload payload;

#ifdef ZELVAR_CLOSEST_HIT
void main()
{
    payload.color = record.color.rgb;
}
#endif
)";

constexpr const char* kRasterEntries =
    R"("type": "Rasterization", "model": "6_6", "vsMain": "vs_main", "psMain": "ps_main")";
constexpr uint32_t kCentre = 16;

class HybridReflectionTest : public HybridContextTest
{
protected:
    void SetUp() override
    {
        HybridContextTest::SetUp();
        mirrorProgram = Compile("mirror.hlsl", kMirrorSource.c_str(), "7d4e1a2b-3c5f-4a6b-8e9d-0f1a2b3c4d5e",
                                kRasterEntries);
        hitProgram = Compile("colour.lib.glsl", kHitColourSource, "8e5f2b3c-4d6a-4b7c-9f0e-1a2b3c4d5e6f",
                             R"("type": "RayTracing", "model": "6_6", "closestHit": "colourHit")");
        surfaceProgram = Compile("surface.hlsl", kSurfaceAndReflectionSource.c_str(),
                                 "6c3d0f1a-2b4e-4f5a-9d8c-7e6f5a4b3c2d", kRasterEntries);
        ASSERT_TRUE(mirrorProgram && hitProgram && surfaceProgram);
        scene->color = {0.0f, 0.0f, 1.0f, 1.0f};
    }

    void TearDown() override
    {
        std::filesystem::remove_all(Scratch());
        HybridContextTest::TearDown();
    }

    static std::filesystem::path Scratch()
    {
        return std::filesystem::temp_directory_path() / ("zelvar-hybrid-" + std::to_string(getpid()));
    }

    std::shared_ptr<Engine::Rendering::ShaderProgram> Compile(const std::string& fileName, const char* source,
                                                              const std::string& uuid,
                                                              const std::string& data)
    {
        return CompileSource(Scratch(), fileName, source, uuid, data);
    }

    std::shared_ptr<Engine::Rendering::Material> HitColour(const Engine::Color& color)
    {
        auto material = Manager().CreateMaterialFactory()->CreateMaterial(hitProgram);
        material->SetColor("color", color);
        return material;
    }

    // Traced only: the reflection rays see it, the camera does not.
    void AddTracedSphere(const Engine::Vector3& position, float radius, const Engine::Color& color)
    {
        auto entity = std::make_shared<Engine::GameEntity>("Traced");
        entity->transform->SetPosition(position);
        entity->rayTracingComponent = std::make_shared<Engine::RayTracingComponent>();
        entity->rayTracingComponent->mesh = Engine::ShapeBuilder::CreateSphere(radius);
        entity->rayTracingComponent->material = HitColour(color);
        scene->entities.push_back(entity);
    }

    // A mirror that is traced too, in green: a ray that hit the mirror itself would show green.
    std::shared_ptr<Engine::GBufferRTReflectionRenderer> AddMirror(const Engine::Vector3& position,
                                                                   float radius)
    {
        auto entity = std::make_shared<Engine::GameEntity>("Mirror");
        entity->transform->SetPosition(position);
        auto renderer = std::make_shared<Engine::GBufferRTReflectionRenderer>();
        renderer->mesh = Engine::ShapeBuilder::CreateSphere(radius);
        renderer->material = Manager().CreateMaterialFactory()->CreateMaterial(mirrorProgram);
        entity->renderer = renderer;
        entity->rayTracingComponent = std::make_shared<Engine::RayTracingComponent>();
        entity->rayTracingComponent->mesh = renderer->mesh;
        entity->rayTracingComponent->material = HitColour({0.0f, 1.0f, 0.0f, 1.0f});
        scene->entities.push_back(entity);
        return renderer;
    }

    // A mirror far enough ahead that its half-float positions are off by a few hundredths, and
    // behind the camera a red sphere its middle reflects.
    void BuildMirrorScene()
    {
        AddMirror({0.0f, 0.0f, 80.0f}, 16.0f);
        AddTracedSphere({0.0f, 0.0f, -40.0f}, 30.0f, {1.0f, 0.0f, 0.0f, 1.0f});
    }

    // A plain mesh renderer (no reflective entity) whose material reads the reflections, large
    // enough to cover the middle of the frame at any window size the tests use.
    void AddReflectingSurface()
    {
        AddSphere(*scene, {0.0f, 0.0f, 10.0f}, 4.0f)->renderer->material =
            Manager().CreateMaterialFactory()->CreateMaterial(surfaceProgram);
    }

    std::shared_ptr<Engine::Rendering::ShaderProgram> mirrorProgram;
    std::shared_ptr<Engine::Rendering::ShaderProgram> hitProgram;
    std::shared_ptr<Engine::Rendering::ShaderProgram> surfaceProgram;
};

bool IsGreen(const Rgba& pixel)
{
    return pixel.g > 128 && pixel.r < 64 && pixel.b < 64;
}

TEST_F(HybridReflectionTest, AMirrorSphereShowsWhatItsReflectionMustShowAndNeverItself)
{
    BuildMirrorScene();
    const Engine::Rendering::FramePixels frame = PrepareAndRender();

    EXPECT_EQ(PixelAt(frame, kCentre, kCentre), (Rgba{255, 0, 0, 255}));
    // Around the centre the reflections leave the scene and show its colour, as does the background.
    EXPECT_EQ(PixelAt(frame, kCentre + 4, kCentre), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(frame, 0, 0), (Rgba{0, 0, 255, 255}));
    for (uint32_t y = 0; y < frame.height; ++y)
    {
        for (uint32_t x = 0; x < frame.width; ++x)
        {
            EXPECT_FALSE(IsGreen(PixelAt(frame, x, y))) << "the mirror reflects itself at " << x << "," << y;
        }
    }
}

// More traced entities than a fixed descriptor array would hold: the trace binds the geometry
// of every instance, so its vertex and index arrays take a thousand elements.
TEST_F(HybridReflectionTest, AMirrorAmongAThousandTracedEntitiesStillShowsItsReflection)
{
    BuildMirrorScene();
    const auto mesh = Engine::ShapeBuilder::CreateSphere(0.25f);
    const auto material = HitColour({0.0f, 1.0f, 0.0f, 1.0f});
    for (int i = 0; i < 1000; ++i)
    {
        // Beside the camera, out of view and out of the mirror's reflected rays.
        auto entity = std::make_shared<Engine::GameEntity>("Traced " + std::to_string(i));
        entity->transform->SetPosition(
            {200.0f + static_cast<float>(i % 40), static_cast<float>(i / 40), 0.0f});
        entity->rayTracingComponent = std::make_shared<Engine::RayTracingComponent>();
        entity->rayTracingComponent->mesh = mesh;
        entity->rayTracingComponent->material = material;
        scene->entities.push_back(entity);
    }
    const size_t logBefore = Engine::Logger::GetCount();

    const Engine::Rendering::FramePixels frame = PrepareAndRender();

    EXPECT_FALSE(LoggedSince(logBefore, "Ray tracing")) << "no entity is left out of the trace";
    ASSERT_NE(context->GetReflectionPass(), nullptr);
    EXPECT_EQ(PixelAt(frame, kCentre, kCentre), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(frame, 0, 0), (Rgba{0, 0, 255, 255}));
}

// The G-buffer pass draws only the mirrors the camera may see: with mirrors across the view, over
// its edges, beyond them and behind the camera, the frame is the one drawn with culling off.
TEST_F(HybridReflectionTest, CullingTheGBufferPassChangesNoPixel)
{
    BuildMirrorScene();
    for (int i = -10; i <= 10; ++i)
    {
        AddMirror({3.0f * static_cast<float>(i), 2.0f, 20.0f}, 1.4f);
        AddMirror({3.0f * static_cast<float>(i), 0.0f, -8.0f}, 1.0f);  // behind the camera
    }
    const Engine::Rendering::FramePixels culled = PrepareAndRender();
    context->SetFrustumCulling(false);
    const Engine::Rendering::FramePixels everything = RenderAndRead(*context);

    ASSERT_EQ(culled.rgba.size(), everything.rgba.size());
    EXPECT_TRUE(culled.rgba == everything.rgba) << "culling changed what the reflections show";
    EXPECT_EQ(PixelAt(culled, kCentre, kCentre), (Rgba{255, 0, 0, 255}));
}

TEST_F(HybridReflectionTest, AMeshReadingReflectionsInASceneThatTracesNothingShowsThemAllMissing)
{
    scene->color = {0.0f, 0.4f, 0.8f, 1.0f};
    AddReflectingSurface();
    const Rgba surface{128, 102, 204, 255};

    const Engine::Rendering::FramePixels frame = PrepareAndRender();

    EXPECT_EQ(context->GetReflectionPass(), nullptr) << "nothing is traced";
    EXPECT_EQ(PixelAt(frame, kCentre, kCentre), surface);
    EXPECT_EQ(PixelAt(frame, kCentre + 8, kCentre), surface);
    EXPECT_EQ(PixelAt(frame, 0, 0), (Rgba{0, 102, 204, 255})) << "the background";

    // The misses follow a new window size, and a new scene colour once the scene is prepared again.
    window->SetSize(64, 32);
    const Engine::Rendering::FramePixels wide = RenderAndRead(*context);
    ASSERT_EQ(std::tuple(wide.width, wide.height), std::tuple(64u, 32u));
    EXPECT_EQ(PixelAt(wide, 32, kCentre), surface);
    EXPECT_EQ(PixelAt(wide, 40, kCentre), surface) << "a miss outside the first window's size";
    scene->color = {0.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(PixelAt(PrepareAndRender(), 32, kCentre), (Rgba{128, 0, 0, 255}));
}

TEST_F(HybridReflectionTest, AMeshReadingTheGBufferInASceneThatTracesNothingSeesNoPixelReflect)
{
    const auto reader = Compile("all-images.hlsl", kAllReflectionImagesSource.c_str(),
                                "5b2c9e0f-1a3d-4e4f-8c7b-6d5e4f3a2b1c", kRasterEntries);
    ASSERT_TRUE(reader);
    AddSphere(*scene, {0.0f, 0.0f, 10.0f}, 4.0f)->renderer->material =
        Manager().CreateMaterialFactory()->CreateMaterial(reader);

    const Engine::Rendering::FramePixels frame = PrepareAndRender();

    EXPECT_EQ(PixelAt(frame, kCentre, kCentre), (Rgba{255, 0, 255, 255}));
}

TEST_F(HybridReflectionTest, AMeshReadingReflectionsIsLeftOutOnlyWhenTheScenesReflectionsCannotBeTraced)
{
    auto& programs =
        std::dynamic_pointer_cast<VulkanShaderRegistery>(Manager().GetShaderRegistery())->internalPrograms;
    const struct
    {
        const char* missingProgram;
        bool withMirror;
        bool surfaceDrawn;
    } cases[] = {
        {VulkanShaderRegistery::kGBufferProgramName, true, false},
        {VulkanShaderRegistery::kGBufferRayTracingProgramName, true, false},
        // Reflections that all miss need no built-in program.
        {VulkanShaderRegistery::kGBufferProgramName, false, true},
        {VulkanShaderRegistery::kGBufferRayTracingProgramName, false, true},
    };
    for (const auto& testCase : cases)
    {
        const std::string name =
            std::string(testCase.missingProgram) + (testCase.withMirror ? " with" : " without") + " a mirror";
        scene->entities.clear();
        if (testCase.withMirror)
        {
            AddMirror({0.0f, 0.0f, 80.0f}, 16.0f);
        }
        AddReflectingSurface();
        const auto original = programs.at(testCase.missingProgram);
        programs.erase(testCase.missingProgram);
        const size_t logBefore = Engine::Logger::GetCount();

        const Engine::Rendering::FramePixels frame = PrepareAndRender();
        programs[testCase.missingProgram] = original;

        EXPECT_EQ(LoggedSince(logBefore, "reads the traced reflections"), !testCase.surfaceDrawn) << name;
        EXPECT_EQ(PixelAt(frame, kCentre, kCentre),
                  testCase.surfaceDrawn ? (Rgba{128, 0, 255, 255}) : (Rgba{0, 0, 255, 255}))
            << name;
    }
}

TEST_F(HybridReflectionTest, ASceneWithoutReflectiveEntitiesIsClearedToItsColourWithoutTracing)
{
    scene->color = {0.2f, 0.4f, 0.6f, 1.0f};
    AddTracedSphere({0.0f, 0.0f, 5.0f}, 1.0f, {1.0f, 0.0f, 0.0f, 1.0f});
    const Engine::Rendering::FramePixels frame = PrepareAndRender();

    EXPECT_EQ(context->GetReflectionPass(), nullptr);
    EXPECT_TRUE(IsClearColor(PixelAt(frame, kCentre, kCentre))) << PixelAt(frame, kCentre, kCentre);
}

TEST_F(HybridReflectionTest, ABlackSceneClearsToBlackAndItsRaysMissToBlack)
{
    scene->color = {0.0f, 0.0f, 0.0f, 1.0f};
    BuildMirrorScene();
    const Engine::Rendering::FramePixels frame = PrepareAndRender();

    ASSERT_NE(context->GetReflectionPass(), nullptr);
    Engine::Color missColor{1.0f, 1.0f, 1.0f, 0.0f};
    ASSERT_TRUE(context->GetReflectionPass()->GetGlobalMaterial()->GetColor("missColor", missColor));
    EXPECT_EQ(std::tuple(missColor.r, missColor.g, missColor.b, missColor.a),
              std::tuple(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(PixelAt(frame, 0, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(PixelAt(frame, kCentre + 4, kCentre), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(PixelAt(frame, kCentre, kCentre), (Rgba{255, 0, 0, 255}));
}

TEST_F(HybridReflectionTest, AnEditOfAMaterialThatRenderersShareReachesEachOfThem)
{
    AddSphere(*scene, {-1.0f, 0.0f, 5.0f});
    AddSphere(*scene, {1.0f, 0.0f, 5.0f});
    const auto shared = MakePreviewMaterial();
    for (const auto& entity : scene->entities)
    {
        entity->renderer->material = shared;
    }
    // Where the left and the right sphere are seen.
    constexpr uint32_t kLeft = 10;
    constexpr uint32_t kRight = 21;
    const Engine::Rendering::FramePixels white = PrepareAndRender();
    ASSERT_FALSE(IsClearColor(PixelAt(white, kLeft, kCentre))) << PixelAt(white, kLeft, kCentre);
    ASSERT_FALSE(IsClearColor(PixelAt(white, kRight, kCentre))) << PixelAt(white, kRight, kCentre);

    shared->SetColor("color", {1.0f, 0.0f, 0.0f, 1.0f});
    const Engine::Rendering::FramePixels red = RenderAndRead(*context);

    EXPECT_NE(PixelAt(red, kLeft, kCentre), PixelAt(white, kLeft, kCentre));
    EXPECT_NE(PixelAt(red, kRight, kCentre), PixelAt(white, kRight, kCentre));
}

TEST_F(HybridReflectionTest, EverySwapchainImageGetsAFramebuffer)
{
    PrepareAndRender();

    EXPECT_GE(context->GetSwapchain().GetImageViews().size(), 2u);
    EXPECT_EQ(context->GetFramebuffers().size(), context->GetSwapchain().GetImageViews().size());
}

TEST_F(HybridReflectionTest, ANewWindowSizeRebuildsEveryTargetAndTheReflectionsFollow)
{
    BuildMirrorScene();
    PrepareAndRender();

    window->SetSize(64, 32);
    const Engine::Rendering::FramePixels frame = RenderAndRead(*context);

    ASSERT_EQ(std::tuple(frame.width, frame.height), std::tuple(64u, 32u));
    const VkExtent3D depth = context->GetDepthImage().GetExtent();
    EXPECT_EQ(std::tuple(depth.width, depth.height), std::tuple(64u, 32u));
    const VkExtent2D gBuffer = context->GetReflectionPass()->GetGBuffer().GetExtent();
    EXPECT_EQ(std::tuple(gBuffer.width, gBuffer.height), std::tuple(64u, 32u));
    EXPECT_EQ(context->GetFramebuffers().size(), context->GetSwapchain().GetImageViews().size());
    // The trace covers the new size: the reflection sits at the new centre.
    EXPECT_EQ(PixelAt(frame, 32, kCentre), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(frame, 1, 1), (Rgba{0, 0, 255, 255}));
}

// The arc the next test adds crosses the middle column above the mirror, where the frame shows
// only the background otherwise.
bool SplineDrawn(const Engine::Rendering::FramePixels& frame)
{
    for (uint32_t y = 0; y < kCentre - 6; ++y)
    {
        if (PixelAt(frame, kCentre, y) != (Rgba{0, 0, 255, 255}))
        {
            return true;
        }
    }
    return false;
}

TEST_F(HybridReflectionTest, WithoutABuiltInProgramItsPassIsLeftOutWithTheReason)
{
    BuildMirrorScene();
    AddSpline({-1.0f, 1.0f, 5.0f}, {0.0f, 2.0f, 5.0f}, {1.0f, 1.0f, 5.0f});
    auto& programs =
        std::dynamic_pointer_cast<VulkanShaderRegistery>(Manager().GetShaderRegistery())->internalPrograms;
    const auto untransformed = std::dynamic_pointer_cast<Vulkan::SPIRVShaderProgram>(Compile(
        "untransformed.hlsl", kUntransformedSource, "9f6a3c4d-5e7b-4c8d-a01f-2b3c4d5e6f70", kRasterEntries));
    ASSERT_TRUE(untransformed);
    const struct
    {
        const char* program;
        std::shared_ptr<Vulkan::SPIRVShaderProgram> replacement;
        std::string reason;
        bool mirrorDrawn;
        bool splineDrawn;
    } cases[] = {
        {VulkanShaderRegistery::kGBufferProgramName, nullptr, "\"G_Buffer_Program\" is missing", false, true},
        {VulkanShaderRegistery::kGBufferProgramName, untransformed, "does not read \"_ObjectTransformData\"",
         false, true},
        {VulkanShaderRegistery::kGBufferRayTracingProgramName, nullptr,
         "\"G_Buffer_RT_Global_Program\" is missing", false, true},
        {VulkanShaderRegistery::kBezierCurveProgramName, nullptr,
         "\"Bezier_Curve_Compute_Program\" is missing", true, false},
    };
    for (const auto& testCase : cases)
    {
        const auto original = programs.at(testCase.program);
        if (testCase.replacement)
        {
            programs[testCase.program] = testCase.replacement;
        }
        else
        {
            programs.erase(testCase.program);
        }
        const size_t logBefore = Engine::Logger::GetCount();

        const Engine::Rendering::FramePixels frame = PrepareAndRender();
        programs[testCase.program] = original;

        EXPECT_TRUE(LoggedSince(logBefore, testCase.reason)) << testCase.reason;
        EXPECT_EQ(SplineDrawn(frame), testCase.splineDrawn) << testCase.reason;
        EXPECT_EQ(PixelAt(frame, kCentre, kCentre) == (Rgba{255, 0, 0, 255}), testCase.mirrorDrawn)
            << testCase.reason;
    }
}

TEST_F(HybridReflectionTest, AReflectiveRendererWithoutAMeshOrMaterialIsLeftOutWithTheReason)
{
    const struct
    {
        bool hasMesh;
        bool hasMaterial;
        std::string reason;
    } cases[] = {{false, true, "has no mesh"}, {true, false, "has no material"}};
    for (const auto& testCase : cases)
    {
        scene->entities.clear();
        const auto mirror = AddMirror({0.0f, 0.0f, 10.0f}, 2.0f);
        if (!testCase.hasMesh)
        {
            mirror->mesh = nullptr;
        }
        if (!testCase.hasMaterial)
        {
            mirror->material = nullptr;
        }
        const size_t logBefore = Engine::Logger::GetCount();

        const Engine::Rendering::FramePixels frame = PrepareAndRender();

        EXPECT_EQ(context->GetReflectionPass(), nullptr);
        EXPECT_EQ(PixelAt(frame, kCentre, kCentre), (Rgba{0, 0, 255, 255}));
        ASSERT_EQ(Engine::Logger::GetCount(), logBefore + 1);
        EXPECT_NE(Engine::Logger::GetEntry(logBefore).message.find(testCase.reason), std::string::npos)
            << Engine::Logger::GetEntry(logBefore).message;
    }
}
}  // namespace
}  // namespace RendererTests
