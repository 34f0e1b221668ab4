/*
 * Checks which values and textures a material offers for its program, and that what is set on them
 * reaches the rendered pixels. The drawing tests compile a small program, let the material factory
 * build a material from it, fill its slots by name, and hand it to a helper that puts it on a
 * sphere in an editor view. They then compare the pixel at the centre of the frame with the colour
 * the shader must give. The last test needs no rendering: it fills a program layout by hand and
 * checks the descriptor counts added up from it.
 */
#include "Core/Scene/MaterialDescriptorPool.h"
#include "Core/Shaders/VulkanShaderRegistery.h"
#include "RendererTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace RendererTests
{
namespace
{
using MaterialTest = RendererTest;

// Vertex stage of the test programs: the engine's camera and per-object blocks place the mesh.
const std::string kPlacedVertexStage = R"(
#pragma pack_matrix(row_major)
struct CameraData { float4x4 projection; float4x4 inverseViewProjection; float4x4 view; float3 cameraPosition; };
struct ObjectTransform { float4x4 model; float4x4 rotation; float4x4 viewModel; };
[[vk::binding(0, 0)]] ConstantBuffer<CameraData> _CameraData;
[[vk::binding(1, 0)]] StructuredBuffer<ObjectTransform> _ObjectTransformData;
struct VertexInput { [[vk::location(0)]] float3 position : POSITION; };
float4 vs_main(VertexInput input) : SV_Position
{
    return mul(_CameraData.projection, mul(_ObjectTransformData[0].viewModel, float4(input.position, 1.0)));
}
)";

// An editor view of a sphere that fills the centre of a 64 x 64 frame, drawn with `material`.
std::shared_ptr<Vulkan::Rasterization::VulkanEditorGraphicContext> PrepareCentredSphere(
    const std::shared_ptr<Engine::Rendering::Material>& material)
{
    auto context = MakeEditorContext(MakeOffscreenWindow(64, 64));
    const auto scene = MakeScene();
    // The scene-wide material is the one the sphere is drawn with in these tests, so no material
    // is set on the sphere itself.
    scene->globalRayTracingMaterial = material;
    AddSphere(*scene, {0.0f, 0.0f, 3.0f});
    // ASSERT_TRUE cannot be used here because it returns without a value. A null context skips
    // PrepareScene and is returned as it is, so callers check for null before they render.
    EXPECT_TRUE(context && context->PrepareScene(scene));
    return context;
}

// Every call renders a new frame, so a second call shows what changed in the material since the
// first. Pixel (32, 32) is the centre only for the 64 x 64 view made above.
Rgba RenderCentre(Engine::Rendering::GraphicContext& context)
{
    return PixelAt(RenderAndRead(context), 32, 32);
}

TEST_F(MaterialTest, PreviewMaterialOffersItsValuesPackedInOrder)
{
    const std::shared_ptr<Engine::Rendering::Material> material = MakePreviewMaterial();

    // Four floats of color and three single floats, with no padding: 16 + 4 + 4 + 4 = 28.
    ASSERT_EQ(material->GetValueBufferSize(), 28u);
    const uint8_t* base = material->GetValueBuffer();
    struct Expected
    {
        const char* name;
        uint32_t size;
        uint32_t offset;
    };
    // The list's element type is deduced from the first entry, which is why that one alone names
    // Expected.
    for (const Expected& expected :
         {Expected{"color", 16, 0}, {"ambient", 4, 16}, {"diffuse", 4, 20}, {"specular", 4, 24}})
    {
        const auto property = material->properties.find(expected.name);
        ASSERT_NE(property, material->properties.end()) << expected.name;
        EXPECT_EQ(property->second.size, expected.size) << expected.name;
        // A property's data points into the material's value buffer, so the distance from the
        // buffer's start is its packed offset.
        EXPECT_EQ(property->second.data - base, expected.offset) << expected.name;
    }
    // Engine-provided bindings ("_CameraData" and the like) are never material slots.
    EXPECT_TRUE(material->textures.empty());
}

TEST_F(MaterialTest, RayTracingMaterialOffersItsShaderRecordFields)
{
    const auto program = Manager().GetVulkanShaderRegistery()->internalPrograms.at(
        Vulkan::VulkanShaderRegistery::kGBufferRayTracingProgramName);

    const auto material = Manager().CreateMaterialFactory()->CreateMaterial(program);

    const auto missColor = material->properties.find("missColor");
    ASSERT_NE(missColor, material->properties.end());
    EXPECT_EQ(missColor->second.size, 16u);
    // A leading underscore marks bindings the engine fills itself. The missColor check above
    // ensures that this loop sees at least one property.
    for (const auto& [name, property] : material->properties)
    {
        EXPECT_FALSE(name.starts_with("_")) << name;
    }
}

TEST_F(MaterialTest, ComputeMaterialOffersNothing)
{
    const auto program = Manager().GetVulkanShaderRegistery()->internalPrograms.at(
        Vulkan::VulkanShaderRegistery::kBezierCurveProgramName);

    const auto material = Manager().CreateMaterialFactory()->CreateMaterial(program);

    // A compute program still gets a material that refers to it; only its slots are empty.
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->program, program);
    EXPECT_TRUE(material->properties.empty());
    EXPECT_TRUE(material->textures.empty());
}

TEST_F(MaterialTest, ValuesAfterPaddingInThePushBlockArriveAtTheirOffsets)
{
    // "tint" sits at byte 16 of the push block (HLSL packing) but at byte 4 of the packed value buffer.
    const auto program = CompileRasterProgram(kPlacedVertexStage + R"(
struct Values { float ambient; float4 tint; };
[[vk::push_constant]] ConstantBuffer<Values> values;
float4 ps_main() : SV_Target0 { return values.tint * values.ambient; }
)");
    ASSERT_NE(program, nullptr);
    const auto material = Manager().CreateMaterialFactory()->CreateMaterial(program);
    // With ambient at 1 the shader's product is tint itself.
    ASSERT_TRUE(material->SetFloat("ambient", 1.0f));
    ASSERT_TRUE(material->SetColor("tint", {0.0f, 1.0f, 0.0f, 1.0f}));
    ASSERT_EQ(material->properties.at("tint").data - material->GetValueBuffer(), 4);

    const auto context = PrepareCentredSphere(material);
    ASSERT_NE(context, nullptr);
    const Rgba centre = RenderCentre(*context);

    // If the packed buffer were copied unchanged, byte 16 would hold tint's alpha of 1, which the
    // shader would read as red. Pure green therefore shows that each value was moved to its own
    // offset.
    EXPECT_EQ(centre, (Rgba{0, 255, 0, 255}));
}

// Fills a 2 x 2 texture with one pixel and uploads it. The four bytes are in the order of
// `format`, and since all texels are equal, sampling at (0.5, 0.5) gives the same colour under any
// filter.
std::shared_ptr<Engine::Texture2D> SolidTexture(Engine::TextureFormat format, std::array<uint8_t, 4> pixel)
{
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 4; ++i)
    {
        pixels.insert(pixels.end(), pixel.begin(), pixel.end());
    }
    auto texture = std::make_shared<Engine::Texture2D>(std::move(pixels), 2, 2, format);
    Manager().GetAssetManager()->UploadTexture(texture);
    return texture;
}

TEST_F(MaterialTest, AssignedTexturesAreSampledInTheNextFrame)
{
    const auto program = CompileRasterProgram(kPlacedVertexStage + R"(
[[vk::binding(0, 1)]] Texture2D albedo;
[[vk::binding(1, 1)]] SamplerState albedoSampler;
float4 ps_main() : SV_Target0 { return albedo.Sample(albedoSampler, float2(0.5, 0.5)); }
)");
    ASSERT_NE(program, nullptr);
    const auto material = Manager().CreateMaterialFactory()->CreateMaterial(program);
    ASSERT_TRUE(
        material->SetTexture("albedo", SolidTexture(Engine::TextureFormat::R8G8B8A8, {10, 200, 30, 255})));

    const auto context = PrepareCentredSphere(material);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(RenderCentre(*context), (Rgba{10, 200, 30, 255}));

    // A BGRA texture assigned while drawing: stored blue-green-red, sampled as red-green-blue.
    ASSERT_TRUE(
        material->SetTexture("albedo", SolidTexture(Engine::TextureFormat::B8G8R8A8, {90, 60, 220, 255})));
    // PrepareScene is not called again, so the new texture has to reach the frame through the
    // material alone.
    EXPECT_EQ(RenderCentre(*context), (Rgba{220, 60, 90, 255}));
}
TEST(DescriptorPoolSizesTest, CountEveryDescriptorOfEveryBinding)
{
    Vulkan::ProgramLayout layout;
    layout.bindings = {
        {.name = "_CameraData", .type = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC, .binding = 0},
        {.name = "lights", .type = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, .binding = 1, .descriptorCount = 3},
        {.name = "texturesArray",
         .isUnboundedArray = true,
         .type = VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE,
         .set = 1,
         .descriptorCount = 0},
    };
    // One sampler declared by two stages is one binding of the set layout.
    layout.samplers = {{.name = "linear", .type = VK_DESCRIPTOR_TYPE_SAMPLER, .binding = 1, .set = 1},
                       {.name = "linear", .type = VK_DESCRIPTOR_TYPE_SAMPLER, .binding = 1, .set = 1}};
    Vulkan::DescriptorPoolSizes sizes;
    sizes.AddProgram(layout);
    sizes.Add(VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, 4);
    // A count of zero must leave no entry, as Vulkan requires each pool size to be greater than
    // zero. An entry for storage images would make the maps differ.
    sizes.Add(VK_DESCRIPTOR_TYPE_STORAGE_IMAGE, 0);

    std::map<VkDescriptorType, uint32_t> counts;
    for (const VkDescriptorPoolSize& size : sizes.Get())
    {
        // The map makes the order of the sizes irrelevant. Assignment keeps the last entry of a
        // type, so that entry has to hold the type's whole total.
        counts[size.type] = size.descriptorCount;
    }
    // The unbounded array is declared with a count of 0 but takes the fixed unbounded size, and
    // the sampler listed twice at set 1, binding 1 counts once.
    const std::map<VkDescriptorType, uint32_t> expected{
        {VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC, 1},
        {VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, 3},
        {VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE, Vulkan::kUnboundedArrayDescriptorCount},
        {VK_DESCRIPTOR_TYPE_SAMPLER, 1},
        {VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, 4},
    };
    EXPECT_EQ(counts, expected);
}
}  // namespace
}  // namespace RendererTests
