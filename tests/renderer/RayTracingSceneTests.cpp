// A traced scene on the device: a global library casting one ray per pixel along +Z and a
// material library whose hit record carries a colour, traced by the pipeline module into a small
// float image read back, and by the ray-tracing context onto an offscreen window.
#include "Core/Frame/CommandResources.h"
#include "Core/Frame/OneTimeCommands.h"
#include "Core/Scene/ObjectTransformBuffer.h"
#include "Core/Scene/SceneMeshes.h"
#include "Core/Scene/TrackedEntities.h"
#include "RayTracing/SceneBindingNames.h"
#include "RayTracing/TraceOutputImage.h"
#include "RayTracing/VulkanRayTracingPipelineModule.h"
#include "RendererTestSupport.h"

#include <ZelvarEngine/Assets/ShapeBuilder.h>
#include <ZelvarEngine/Assets/Texture2D.h>
#include <ZelvarEngine/Logging/Logger.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace RendererTests
{
namespace
{
using Vulkan::RayTracing::VulkanRayTracingPipelineModule;

// Rays start on a grid at z = 0 centred on the origin, spanning two units over the image's height.
const char* const kGlobalSource = R"(
#version 460
#extension GL_EXT_ray_tracing : require
layout(set = 0, binding = 0, rgba32f) uniform image2D _OutputTexture;
layout(set = 0, binding = 1) uniform accelerationStructureEXT _RTScene;

#ifdef ZELVAR_RAYGEN
layout(location = 0) rayPayloadEXT vec4 payload;
void main()
{
    vec2 centre = vec2(gl_LaunchIDEXT.xy) + 0.5 - vec2(gl_LaunchSizeEXT.xy) * 0.5;
    vec3 origin = vec3(centre.x, -centre.y, 0.0) / (float(gl_LaunchSizeEXT.y) * 0.5);
    traceRayEXT(_RTScene, gl_RayFlagsOpaqueEXT, 0xFF, 0, 0, 0, origin, 0.001, vec3(0.0, 0.0, 1.0), 100.0, 0);
    imageStore(_OutputTexture, ivec2(gl_LaunchIDEXT.xy), payload);
}
#endif

#ifdef ZELVAR_MISS
layout(location = 0) rayPayloadInEXT vec4 payload;
void main()
{
    payload = vec4(0.0, 0.0, 0.0, -1.0);
}
#endif
)";

// The alpha channel carries the instance's material index.
const char* const kMaterialSource = R"(
#version 460
#extension GL_EXT_ray_tracing : require
layout(shaderRecordEXT, std430) buffer Record
{
    vec4 color;
} record;
layout(location = 0) rayPayloadInEXT vec4 payload;

#ifdef ZELVAR_CLOSEST_HIT
void main()
{
    payload = vec4(record.color.rgb, float(gl_InstanceCustomIndexEXT));
}
#endif
)";

// Each material's texture at its index in the "albedoArray" texture array, sampled at its centre.
const char* const kTexturedSource = R"(
#version 460
#extension GL_EXT_ray_tracing : require
#extension GL_EXT_nonuniform_qualifier : require
layout(set = 0, binding = 0) uniform texture2D albedoArray[];
layout(set = 1, binding = 0) uniform sampler linearSampler;
layout(location = 0) rayPayloadInEXT vec4 payload;

#ifdef ZELVAR_CLOSEST_HIT
void main()
{
    const uint index = gl_InstanceCustomIndexEXT;
    const vec4 texel = textureLod(sampler2D(albedoArray[nonuniformEXT(index)], linearSampler), vec2(0.5), 0.0);
    payload = vec4(texel.rgb, float(index));
}
#endif
)";

// Pixel (i, 0) holds the translation of element i of the transform array; the rest stays empty.
const char* const kTransformReaderSource = R"(
#version 460
#extension GL_EXT_ray_tracing : require
struct ObjectTransform
{
    mat4 model;
    mat4 rotation;
    mat4 viewModel;
};
layout(set = 1, binding = 3, std430, row_major) readonly buffer ObjectTransforms
{
    ObjectTransform elements[];
} _ObjectTransformDataArray;
layout(set = 0, binding = 0, rgba32f) uniform image2D _OutputTexture;

#ifdef ZELVAR_RAYGEN
void main()
{
    const uint element = gl_LaunchIDEXT.x;
    vec4 value = vec4(0.0);
    if (gl_LaunchIDEXT.y == 0 && element < _ObjectTransformDataArray.elements.length())
    {
        value = vec4((_ObjectTransformDataArray.elements[element].model * vec4(0.0, 0.0, 0.0, 1.0)).xyz, 1.0);
    }
    imageStore(_OutputTexture, ivec2(gl_LaunchIDEXT.xy), value);
}
#endif

#ifdef ZELVAR_MISS
void main()
{
}
#endif
)";

// Eight rows over two units make 4 pixels per unit, so the 16 columns cover x from -2 to 2.
constexpr VkExtent2D kExtent{16, 8};

// Matches one rgba32f texel, four floats in 16 bytes with no padding, so image rows can be copied
// straight into it.
struct Pixel
{
    float r, g, b, a;
};

// Holds what the traces share: compiled libraries, a default global material, an output image and
// a buffer to read it back. A test adds entities, then either builds a module and calls Trace, or
// hands the entities to a context that draws to a window.
class RayTracingSceneTest : public RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        global = Compile("global.lib.glsl", kGlobalSource, "5b2c9e1d-0a3f-4e6b-8c7d-1e2f3a4b5c6d",
                         R"("rayGen": "rayGen", "miss": "miss")");
        local = Compile("color.lib.glsl", kMaterialSource, "6c3d0f2e-1b4a-4f7c-9d8e-2f3a4b5c6d7e",
                        R"("closestHit": "colorHit")");
        textured = Compile("textured.lib.glsl", kTexturedSource, "7d4e1a3f-2c5b-4a8d-8e9f-3a4b5c6d7e8f",
                           R"("closestHit": "texturedHit")");
        // Stops the setup if a library failed to compile, since materials are made from these
        // programs below and in the tests.
        ASSERT_TRUE(global && local && textured);
        // The default global material, which Build and the context tests use; some tests put
        // another in its place before building.
        globalMaterial = Manager().CreateMaterialFactory()->CreateMaterial(global);
        ASSERT_TRUE(output.Create(*Manager().GetBufferFactory(), Manager().GetContextDevice().physicalDevice,
                                  kExtent));
        // Takes 16 * 8 pixels of 16 bytes, 2048 in all. Host-visible memory lets the CPU map it,
        // and coherent memory makes the copied data readable without an explicit invalidate.
        readBack = Manager().GetBufferFactory()->CreateBuffer(
            sizeof(Pixel) * kExtent.width * kExtent.height, VK_BUFFER_USAGE_TRANSFER_DST_BIT,
            VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
        ASSERT_TRUE(readBack);
    }

    void TearDown() override
    {
        std::filesystem::remove_all(Scratch());
        RendererTest::TearDown();
    }

    static std::filesystem::path Scratch()
    {
        // The process id in the name keeps test processes that run at the same time from deleting
        // each other's sources.
        return std::filesystem::temp_directory_path() / ("zelvar-rt-scene-" + std::to_string(getpid()));
    }

    std::shared_ptr<Engine::Rendering::ShaderProgram> Compile(const std::string& fileName, const char* source,
                                                              const std::string& uuid,
                                                              const std::string& entries)
    {
        // The entries are appended to a list of JSON members that already ends in a comma, so
        // callers pass members without a leading one.
        return CompileSource(Scratch(), fileName, source, uuid,
                             R"("type": "RayTracing", "model": "6_6", )" + entries);
    }

    std::shared_ptr<Engine::Rendering::Material> ColorMaterial(const Engine::Color& color)
    {
        auto material = Manager().CreateMaterialFactory()->CreateMaterial(local);
        // The name matches the `color` member of the shader record in the material library, which
        // is where the hit shader reads it.
        material->SetColor("color", color);
        return material;
    }

    // A sphere of radius 0.5 unless `mesh` is given.
    void AddSphere(const std::string& name, float x, std::shared_ptr<Engine::Rendering::Material> material,
                   std::shared_ptr<Engine::Mesh> mesh = nullptr, float y = 0.0f)
    {
        auto entity = std::make_shared<Engine::GameEntity>(name);
        // Rays start at z = 0 and run along +Z for up to 100 units, so z = 5 puts the sphere
        // squarely in their way.
        entity->transform->SetPosition({x, y, 5.0f});
        entity->rayTracingComponent = std::make_shared<Engine::RayTracingComponent>();
        // A mesh passed in can be shared by many entities; without one, the entity gets a sphere
        // of its own.
        entity->rayTracingComponent->mesh = mesh ? std::move(mesh) : Engine::ShapeBuilder::CreateSphere(0.5f);
        entity->rayTracingComponent->material = std::move(material);
        entities.push_back(entity);
    }

    std::shared_ptr<Engine::Rendering::Material> TexturedMaterial(uint8_t r, uint8_t g, uint8_t b)
    {
        // With a single texel the sampling position does not matter, so the hit shader returns
        // exactly this colour.
        const auto texture = std::make_shared<Engine::Texture2D>(std::vector<uint8_t>{r, g, b, 255}, 1, 1,
                                                                 Engine::TextureFormat::R8G8B8A8);
        Manager().GetAssetManager()->UploadTexture(texture);
        auto material = Manager().CreateMaterialFactory()->CreateMaterial(textured);
        // The material property is `albedo`, while the shader declares the array as `albedoArray`;
        // the module places each material's texture in it at the material's index.
        EXPECT_TRUE(material->SetTexture("albedo", texture));
        return material;
    }

    // Uploads the meshes, builds the scene with the current globalMaterial, and binds the output
    // image once that has succeeded. A false result means the module must not be traced. The
    // transform buffer stays null unless the global library reads it.
    bool Build(VulkanRayTracingPipelineModule& module, VkBuffer objectTransforms = VK_NULL_HANDLE)
    {
        Vulkan::UploadSceneMeshes(*Manager().GetAssetManager(), entities);
        if (!module.BuildScene(entities, globalMaterial, VK_NULL_HANDLE, VK_NULL_HANDLE, objectTransforms,
                               kExtent))
        {
            return false;
        }
        module.BindSceneImage(Vulkan::RayTracing::kOutputImageName, output.GetView());
        return true;
    }

    // Refits, traces and reads the image back; element [y][x].
    // A ray-tracing context on `window` prepared with one red sphere at the centre of the view;
    // null when it cannot be made or prepared.
    auto PrepareRedSphereContext(const std::shared_ptr<Engine::Platform::GraphicWindow>& window)
    {
        AddSphere("Red", 0.0f, ColorMaterial({1.0f, 0.0f, 0.0f, 1.0f}));
        auto scene = MakeScene();
        scene->globalRayTracingMaterial = globalMaterial;
        // The scene gets its own list but shares the entity objects, so a test can still change
        // what the context draws through `entities`.
        scene->entities = entities;
        auto context = Manager().CreateRayTracingContext(window);
        if (context && !context->PrepareScene(scene))
        {
            // A context that could not be prepared is dropped, so callers need to check just one
            // pointer.
            context = nullptr;
        }
        return context;
    }

    // Records one frame and waits for it, so the pixels are complete on return. It can be called
    // again after a material or transform has changed, with no rebuild in between.
    std::vector<std::vector<Pixel>> Trace(VulkanRayTracingPipelineModule& module)
    {
        const Vulkan::ContextDevice device = Manager().GetContextDevice();
        Vulkan::CommandResources commands =
            Vulkan::MakeCommandResources(device.device, device.graphicsQueueFamily);
        VkQueue queue = VK_NULL_HANDLE;
        vkGetDeviceQueue(device.device, device.graphicsQueueFamily, 0, &queue);
        const VkResult result = Vulkan::SubmitAndWait(
            commands.commandBuffer, queue,
            [&](VkCommandBuffer commandBuffer)
            {
                // The order matters: the image is made ready for writing, the top level takes the
                // current transforms, the rays are traced against it, and the image is then made
                // ready for copying.
                output.RecordBeforeTrace(commandBuffer);
                module.UpdateTopLevel(commandBuffer);
                module.TraceRays(commandBuffer);
                output.RecordBeforeCopy(commandBuffer);
                // The row length is left at zero, which means rows are tightly packed in the
                // buffer, as the row-by-row copy below relies on.
                const VkBufferImageCopy region{
                    .imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1},
                    .imageExtent = {kExtent.width, kExtent.height, 1},
                };
                // The layout named here has to be the one RecordBeforeCopy leaves the image in.
                vkCmdCopyImageToBuffer(commandBuffer, output.Get(), VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                                       readBack.Get(), 1, &region);
            });
        EXPECT_EQ(result, VK_SUCCESS);
        std::vector<std::vector<Pixel>> pixels(kExtent.height, std::vector<Pixel>(kExtent.width));
        const auto* mapped = static_cast<const Pixel*>(readBack.Map());
        for (uint32_t y = 0; y < kExtent.height; ++y)
        {
            // Row y starts at element y * 16, so the middle row, 4, starts at element 64.
            std::memcpy(pixels[y].data(), mapped + y * kExtent.width, sizeof(Pixel) * kExtent.width);
        }
        readBack.Unmap();
        return pixels;
    }

    std::shared_ptr<Engine::Rendering::ShaderProgram> global;
    std::shared_ptr<Engine::Rendering::ShaderProgram> local;
    std::shared_ptr<Engine::Rendering::ShaderProgram> textured;
    // Read by Build at the time it is called, so a replacement has to be set before that.
    std::shared_ptr<Engine::Rendering::Material> globalMaterial;
    // The entities in the order they were added, which is also the order of the elements in the
    // transform array.
    std::vector<std::shared_ptr<Engine::GameEntity>> entities;
    Vulkan::RayTracing::TraceOutputImage output;
    // Filled by the copy at the end of each Trace and mapped just while the rows are read out.
    Vulkan::VulkanBuffer readBack;
};

// Pixel columns over the spheres at x = -1, 0 and +1 (4 pixels per unit, 16 wide), at the middle row.
constexpr uint32_t kLeft = 4, kMiddle = 8, kRight = 12, kRow = 4;
}  // namespace

TEST_F(RayTracingSceneTest, EachMaterialIsTracedThroughItsOwnHitRecordAndIndex)
{
    AddSphere("Red", -1.0f, ColorMaterial({1.0f, 0.0f, 0.0f, 1.0f}));
    AddSphere("Blue", 1.0f, ColorMaterial({0.0f, 0.0f, 1.0f, 1.0f}));
    // A material without a hit group of its own, and the global library has none: not hit.
    AddSphere("Untraced", 0.0f, MakePreviewMaterial());
    VulkanRayTracingPipelineModule module(Manager().GetContextDevice());
    ASSERT_TRUE(Build(module));

    const auto pixels = Trace(module);

    // The ray of column 4, row 4 starts at x = (4.5 - 8) / 4 = -0.875 and y = -0.125, about 0.18
    // from the axis of the sphere at x = -1 and so well within its radius of 0.5.
    const Pixel red = pixels[kRow][kLeft];
    const Pixel blue = pixels[kRow][kRight];
    EXPECT_EQ(std::tuple(red.r, red.b), std::tuple(1.0f, 0.0f));
    EXPECT_EQ(std::tuple(blue.r, blue.b), std::tuple(0.0f, 1.0f));
    // The two materials of one program get indexes 0 and 1.
    EXPECT_NE(red.a, blue.a);
    // Indexes are whole numbers and both pixels are hits, so differing values that add up to 1
    // must be 0 and 1. Which material comes first is left open.
    EXPECT_EQ(red.a + blue.a, 1.0f);
    // The miss shader writes -1 into alpha and no material index can be negative, so a miss cannot
    // be mistaken for a black hit.
    EXPECT_EQ(pixels[kRow][kMiddle].a, -1.0f);
    EXPECT_EQ(pixels[0][0].a, -1.0f);
}

TEST_F(RayTracingSceneTest, EachMaterialShowsItsOwnTextureThroughTheTextureArray)
{
    AddSphere("Green", -1.0f, TexturedMaterial(0, 255, 0));
    AddSphere("Blue", 1.0f, TexturedMaterial(0, 0, 255));
    VulkanRayTracingPipelineModule module(Manager().GetContextDevice());
    ASSERT_TRUE(Build(module));

    const auto pixels = Trace(module);

    const Pixel green = pixels[kRow][kLeft];
    const Pixel blue = pixels[kRow][kRight];
    EXPECT_EQ(std::tuple(green.r, green.g, green.b), std::tuple(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(std::tuple(blue.r, blue.g, blue.b), std::tuple(0.0f, 0.0f, 1.0f));
    // Differing indexes show that the two colours came from separate elements of the texture
    // array.
    EXPECT_NE(green.a, blue.a);
}

TEST_F(RayTracingSceneTest, AGlobalLibraryReadsEveryEntitysTransformFromTheArray)
{
    // Replaces the default global library with one that casts no rays: its ray generation shader
    // copies translations from the transform buffer into the top row of the image.
    globalMaterial = Manager().CreateMaterialFactory()->CreateMaterial(
        Compile("transforms.lib.glsl", kTransformReaderSource, "8e5f2b4a-3d6c-4b9e-9fa0-4b5c6d7e8f90",
                R"("rayGen": "rayGen", "miss": "miss")"));
    const float positions[] = {-1.0f, 0.0f, 1.0f};
    for (const float x : positions)
    {
        AddSphere("Sphere", x, ColorMaterial({1.0f, 0.0f, 0.0f, 1.0f}));
    }
    // Moved before the transforms are packed, and off the common y and z, so a mix-up of elements
    // or axes would show.
    entities[1]->transform->SetPosition({0.0f, 2.5f, 7.0f});
    Vulkan::TrackedEntities tracked;
    tracked.Reset(entities);
    // Packed as the ray-tracing context packs it.
    Vulkan::ObjectTransformBuffer transforms(Vulkan::TransformPacking::Array);
    // The buffer needs room for all tracked entities before Update writes to it, and its handle is
    // passed to Build after this resize.
    ASSERT_TRUE(transforms.Resize(*Manager().GetBufferFactory(), tracked.Count()));
    transforms.Update(tracked, Engine::Matrix4());
    VulkanRayTracingPipelineModule module(Manager().GetContextDevice());
    ASSERT_TRUE(Build(module, transforms.Get()));

    const auto pixels = Trace(module);

    // The last number is the 1 the shader writes for an element that exists. Pixels past the end
    // of the array keep 0 there, which is what the check on pixel 3 relies on.
    const Pixel expected[] = {{-1.0f, 0.0f, 5.0f, 1.0f}, {0.0f, 2.5f, 7.0f, 1.0f}, {1.0f, 0.0f, 5.0f, 1.0f}};
    for (size_t element = 0; element < 3; ++element)
    {
        const Pixel& pixel = pixels[0][element];
        // Pixel has no comparison operator, so the members are compared as tuples.
        EXPECT_EQ(
            std::tuple(pixel.r, pixel.g, pixel.b, pixel.a),
            std::tuple(expected[element].r, expected[element].g, expected[element].b, expected[element].a))
            << "element " << element;
    }
    // No element past the last entity.
    EXPECT_EQ(pixels[0][3].a, 0.0f);
}

TEST_F(RayTracingSceneTest, AColourChangeReachesTheNextTraceWithoutARebuild)
{
    const auto material = ColorMaterial({1.0f, 0.0f, 0.0f, 1.0f});
    AddSphere("Sphere", 0.0f, material);
    VulkanRayTracingPipelineModule module(Manager().GetContextDevice());
    ASSERT_TRUE(Build(module));
    // Confirms red first, so that the green below can be put down to the change.
    ASSERT_EQ(Trace(module)[kRow][kMiddle].r, 1.0f);

    // The module is neither rebuilt nor told of the change, so the new colour has to reach the hit
    // record on the way to the next trace.
    material->SetColor("color", {0.0f, 1.0f, 0.0f, 1.0f});
    const Pixel changed = Trace(module)[kRow][kMiddle];

    EXPECT_EQ(std::tuple(changed.r, changed.g), std::tuple(0.0f, 1.0f));
}

TEST_F(RayTracingSceneTest, AMovedEntityIsTracedWhereItIsAtTheNextTraceWithoutARebuild)
{
    AddSphere("Sphere", -1.0f, ColorMaterial({1.0f, 0.0f, 0.0f, 1.0f}));
    VulkanRayTracingPipelineModule module(Manager().GetContextDevice());
    ASSERT_TRUE(Build(module));
    const VkAccelerationStructureKHR topLevel = module.GetTopLevel();
    auto pixels = Trace(module);
    // Checks both places before the move: red on the left and a miss on the right, so the swap
    // below is a real change.
    ASSERT_EQ(std::tuple(pixels[kRow][kLeft].r, pixels[kRow][kRight].a), std::tuple(1.0f, -1.0f));

    entities[0]->transform->SetPosition({1.0f, 0.0f, 5.0f});
    pixels = Trace(module);

    EXPECT_EQ(pixels[kRow][kLeft].a, -1.0f);
    EXPECT_EQ(pixels[kRow][kRight].r, 1.0f);
    // The rays found the sphere in its new place through the same top-level structure.
    EXPECT_EQ(module.GetTopLevel(), topLevel);
}

TEST_F(RayTracingSceneTest, ASceneWithoutAUsableGlobalMaterialIsNotBuiltAndSaysWhy)
{
    AddSphere("Sphere", 0.0f, ColorMaterial({1.0f, 0.0f, 0.0f, 1.0f}));
    // Three ways to be unusable: no material, a material whose program is not for ray tracing, and
    // a ray-tracing library that has a closest-hit shader but no ray generation.
    const struct
    {
        std::shared_ptr<Engine::Rendering::Material> global;
        std::string reason;
    } cases[] = {
        {nullptr, "has no global ray-tracing material"},
        {MakePreviewMaterial(), "is not a ray-tracing library"},
        {ColorMaterial({}), "has no ray-generation shader"},
    };
    for (const auto& testCase : cases)
    {
        globalMaterial = testCase.global;
        VulkanRayTracingPipelineModule module(Manager().GetContextDevice());
        // Counted after the module is made, so that what follows comes from Build alone.
        const size_t logBefore = Engine::Logger::GetCount();

        EXPECT_FALSE(Build(module)) << testCase.reason;

        // Exactly one new entry is expected, which also makes logBefore its index in the lines
        // below.
        ASSERT_EQ(Engine::Logger::GetCount(), logBefore + 1);
        EXPECT_NE(Engine::Logger::GetEntry(logBefore).message.find(testCase.reason), std::string::npos)
            << Engine::Logger::GetEntry(logBefore).message;
    }
}

// Goes through the context and its window instead of the module, so presenting and resizing are
// covered as well.
TEST_F(RayTracingSceneTest, TheContextPresentsTheTracedSceneAndTracesAtTheNewSizeAfterAResize)
{
    const auto window = MakeOffscreenWindow(64, 64);
    const auto context = PrepareRedSphereContext(window);
    ASSERT_TRUE(context);

    Engine::Rendering::FramePixels frame = RenderAndRead(*context);
    ASSERT_EQ(std::tuple(frame.width, frame.height), std::tuple(64u, 64u));
    // Alpha carries the material index, 0 here.
    EXPECT_EQ(PixelAt(frame, 32, 32), (Rgba{255, 0, 0, 0}));
    // This pixel's ray starts at about x = -0.95, y = 0.95, far outside the sphere, so it shows
    // the black of the miss shader.
    EXPECT_EQ(PixelAt(frame, 1, 1).Brightness(), 0);

    window->SetSize(96, 48);
    // The window takes the new size first, then the context is told of it.
    context->Resize(96, 48);
    frame = RenderAndRead(*context);

    ASSERT_EQ(std::tuple(frame.width, frame.height), std::tuple(96u, 48u));
    // The sphere stays at the centre of the wider image and the corners show the miss colour.
    EXPECT_EQ(PixelAt(frame, 48, 24), (Rgba{255, 0, 0, 0}));
    // The view stays two units high, so the wider image shows more at the sides: x = (94.5 - 48) /
    // 24 = 1.94 here, clear of the sphere.
    EXPECT_EQ(PixelAt(frame, 94, 46).Brightness(), 0);
}

TEST_F(RayTracingSceneTest, AFrameAfterAResizeThatFailedIsSkippedAndTheNextSizeDrawsAgain)
{
    const auto window = MakeOffscreenWindow(32, 32);
    const auto context = PrepareRedSphereContext(window);
    ASSERT_TRUE(context);
    // One good frame first, so the failure below hits a context that was already drawing.
    RenderAndRead(*context);

    // The window grows behind the context's back to a size whose swapchain can be made but whose
    // float output image is larger than one allocation may be on this device.
    const VkDeviceSize outputBytes = VkDeviceSize{11600} * 11600 * 16;
    // At 16 bytes a pixel the image needs 11600 * 11600 * 16 = 2,152,960,000 bytes, just over
    // 2^31. The limit to compare with is filled in through the pNext chain of the properties
    // query.
    VkPhysicalDeviceMaintenance3Properties limits{
        .sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_MAINTENANCE_3_PROPERTIES};
    VkPhysicalDeviceProperties2 properties{.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2,
                                           .pNext = &limits};
    vkGetPhysicalDeviceProperties2(Manager().GetPhysicalDevice(), &properties);
    // A device that can allocate this much at once would not fail, so there would be nothing to
    // test on it.
    if (limits.maxMemoryAllocationSize >= outputBytes)
    {
        GTEST_SKIP() << "this device allocates " << outputBytes << " bytes at once";
    }
    window->SetSize(11600, 11600);
    // Render has to notice the new window size itself, as Resize is not called, and report a
    // skipped frame when its output image cannot be made.
    EXPECT_EQ(context->Render(), VK_NOT_READY);

    // Drawing resumes from the window's size alone, without a Resize call or preparing the scene
    // again.
    window->SetSize(48, 32);
    const Engine::Rendering::FramePixels frame = RenderAndRead(*context);
    ASSERT_EQ(std::tuple(frame.width, frame.height), std::tuple(48u, 32u));
    EXPECT_EQ(PixelAt(frame, 24, 16), (Rgba{255, 0, 0, 0}));
}

TEST_F(RayTracingSceneTest, AContextWithoutAUsableGlobalMaterialIsNotPreparedAndDrawsNothing)
{
    AddSphere("Red", 0.0f, ColorMaterial({1.0f, 0.0f, 0.0f, 1.0f}));
    // The scene's global material is deliberately left unset, although its entity could be traced.
    auto scene = MakeScene();
    scene->entities = entities;
    const auto context = Manager().CreateRayTracingContext(MakeOffscreenWindow(32, 32));
    ASSERT_TRUE(context);

    EXPECT_FALSE(context->PrepareScene(scene));
    // Drawing after a failed preparation is allowed and reports that no frame was made.
    EXPECT_EQ(context->Render(), VK_NOT_READY);
}

TEST_F(RayTracingSceneTest, AMeshReimportedWhileTheContextTracesItIsTracedAtItsNewSize)
{
    AddSphere("Red", 0.0f, ColorMaterial({1.0f, 0.0f, 0.0f, 1.0f}));
    auto scene = MakeScene();
    scene->globalRayTracingMaterial = globalMaterial;
    scene->entities = entities;
    const auto context = Manager().CreateRayTracingContext(MakeOffscreenWindow(64, 64));
    ASSERT_TRUE(context);
    ASSERT_TRUE(context->PrepareScene(scene));
    // Counts the rows of column 32, the middle of the window, where red shows, which measures the
    // sphere's height in pixels.
    const auto redRows = [&]
    {
        const Engine::Rendering::FramePixels frame = RenderAndRead(*context);
        size_t rows = 0;
        for (uint32_t y = 0; y < frame.height; ++y)
        {
            rows += PixelAt(frame, 32, y).r > 0 ? 1 : 0;
        }
        return rows;
    };
    const size_t before = redRows();

    // As the editor re-imports a model: the mesh object the scene holds takes new data and a new copy.
    const std::shared_ptr<Engine::Mesh>& mesh = entities[0]->rayTracingComponent->mesh;
    // The old GPU copy is released while the mesh still holds the data it was made from, and the
    // new data is uploaded afterwards. The scene keeps the same mesh object throughout and is not
    // prepared again.
    Manager().GetAssetManager()->ReleaseMesh(mesh);
    *mesh = std::move(*Engine::ShapeBuilder::CreateSphere(0.9f));
    Manager().GetAssetManager()->UploadMesh(mesh);

    // At 32 pixels per unit the sphere grows from about 32 rows to about 58, so asking for more
    // than one and a half times the old height, 48, leaves room for rounding at the edges.
    EXPECT_GT(redRows(), before + before / 2);
}

TEST_F(RayTracingSceneTest, TexturesAreTracedAsReloadedAndAnUnsetSlotWithTheWhiteFallback)
{
    // This material never gets an `albedo` texture, so its slot in the array has to be filled with
    // something that can be sampled.
    AddSphere("Unset", -1.0f, Manager().CreateMaterialFactory()->CreateMaterial(textured));
    AddSphere("Green", 1.0f, TexturedMaterial(0, 255, 0));
    VulkanRayTracingPipelineModule module(Manager().GetContextDevice());
    ASSERT_TRUE(Build(module));

    auto pixels = Trace(module);
    // White in all three channels is what the fallback gives, and it sets this sphere apart from
    // the black of a miss.
    EXPECT_EQ(std::tuple(pixels[kRow][kLeft].r, pixels[kRow][kLeft].g, pixels[kRow][kLeft].b),
              std::tuple(1.0f, 1.0f, 1.0f));

    const std::shared_ptr<Engine::Texture2D> texture =
        entities[1]->rayTracingComponent->material->textures.at("albedo").texture;
    // As with a mesh, the GPU copy is released, the contents are replaced in the same object, and
    // the result is uploaded. The material still holds this object, so it needs no new SetTexture
    // call.
    Manager().GetAssetManager()->ReleaseTexture(texture);
    *texture = Engine::Texture2D({255, 0, 0, 255}, 1, 1, Engine::TextureFormat::R8G8B8A8);
    Manager().GetAssetManager()->UploadTexture(texture);
    // No rebuild comes before this trace, so the module has to find the texture's new GPU copy by
    // itself.
    pixels = Trace(module);

    EXPECT_EQ(std::tuple(pixels[kRow][kRight].r, pixels[kRow][kRight].g, pixels[kRow][kRight].b),
              std::tuple(1.0f, 0.0f, 0.0f));
}

// More traced entities than a fixed descriptor array would hold: every entity has its own
// material and texture, so the texture, vertex and index arrays each take a thousand elements.
TEST_F(RayTracingSceneTest, TheContextTracesAThousandEntitiesEachWithItsOwnTexture)
{
    constexpr int kCount = 1000;
    // One mesh serves all the entities, so the cost lies in the number of materials and textures
    // rather than in geometry.
    const auto mesh = Engine::ShapeBuilder::CreateSphere(0.25f);
    for (int i = 0; i < kCount; ++i)
    {
        // The first and last sit in view; the rest above it, where no ray goes.
        const bool first = i == 0;
        const bool last = i == kCount - 1;
        // The hidden entities form a grid with x from -20 to 19 and y from 10 to 34, while the
        // square window shows just -1 to 1.
        const float x = first ? -0.5f : last ? 0.5f : static_cast<float>(i % 40) - 20.0f;
        const float y = first || last ? 0.0f : 10.0f + static_cast<float>(i / 40);
        // The red value wraps at 256, so hidden colours repeat, but every entity still gets its
        // own texture and material.
        const auto material = first  ? TexturedMaterial(10, 200, 30)
                              : last ? TexturedMaterial(200, 30, 10)
                                     : TexturedMaterial(static_cast<uint8_t>(i), 0, 100);
        AddSphere("Sphere " + std::to_string(i), x, material, mesh, y);
    }
    auto scene = MakeScene();
    scene->globalRayTracingMaterial = globalMaterial;
    scene->entities = entities;
    const auto context = Manager().CreateRayTracingContext(MakeOffscreenWindow(64, 64));
    ASSERT_TRUE(context);
    // Taken once the context exists, so the check below covers preparing the scene and drawing it.
    const size_t logBefore = Engine::Logger::GetCount();
    ASSERT_TRUE(context->PrepareScene(scene));

    const Engine::Rendering::FramePixels frame = RenderAndRead(*context);

    // An unchanged count means that no entity was reported as left out and nothing else was logged
    // on the way.
    EXPECT_EQ(Engine::Logger::GetCount(), logBefore);
    // Column 16 looks along x = (16.5 - 32) / 32 = -0.48, onto the first sphere at -0.5, and
    // column 48 along 0.52, onto the last one at 0.5.
    const Rgba firstPixel = PixelAt(frame, 16, 32);
    const Rgba lastPixel = PixelAt(frame, 48, 32);
    // The first and last elements carry different colours, so an array cut short or shifted would
    // give a wrong value at one end. The bytes come back exactly as they went into the textures.
    EXPECT_EQ(std::tuple(firstPixel.r, firstPixel.g, firstPixel.b), std::tuple(10, 200, 30));
    EXPECT_EQ(std::tuple(lastPixel.r, lastPixel.g, lastPixel.b), std::tuple(200, 30, 10));
    // The spheres have a radius of 0.25 and leave a gap from -0.25 to 0.25, so the centre ray
    // passes between them and misses.
    EXPECT_EQ(PixelAt(frame, 32, 32).Brightness(), 0);
}
}  // namespace RendererTests
