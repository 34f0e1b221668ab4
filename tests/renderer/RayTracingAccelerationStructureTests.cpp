/*
 * Builds acceleration structures on a real device from small scenes and checks what the
 * ray-tracing module reports about them. Tests fill m_entities, then Build uploads the meshes and
 * passes the same list to the module, whose instances are read back by index in entity order. Two
 * tests also record a top-level update into a command buffer and wait for the queue, one with no
 * instances and one after an entity has moved. The last test bypasses the module and asks a mesh's
 * GPU controller directly for its build description.
 */
#include "Core/Frame/CommandResources.h"
#include "Core/Frame/OneTimeCommands.h"
#include "Core/Scene/SceneMeshes.h"
#include "RayTracing/VulkanRayTracingPipelineModule.h"
#include "RendererTestSupport.h"

#include <ZelvarEngine/Assets/ShapeBuilder.h>
#include <ZelvarEngine/Logging/Logger.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace RendererTests
{
namespace
{
using Vulkan::RayTracing::VulkanRayTracingPipelineModule;

class RayTracingAccelerationStructureTest : public RendererTest
{
protected:
    // Either pointer may be null, which is how the left-out cases are made. The entity goes into
    // m_entities and is also returned, so a test can move it or compare it after the build.
    std::shared_ptr<Engine::GameEntity> AddTraced(const std::string& name, std::shared_ptr<Engine::Mesh> mesh,
                                                  const Engine::Vector3& position,
                                                  std::shared_ptr<Engine::Rendering::Material> material)
    {
        auto entity = std::make_shared<Engine::GameEntity>(name);
        entity->transform->SetPosition(position);
        entity->rayTracingComponent = std::make_shared<Engine::RayTracingComponent>();
        entity->rayTracingComponent->mesh = std::move(mesh);
        entity->rayTracingComponent->material = std::move(material);
        m_entities.push_back(entity);
        return entity;
    }

    // Uploads the traced meshes and builds the scene's structures.
    bool Build(VulkanRayTracingPipelineModule& module)
    {
        // The structures are built from the meshes' GPU buffers, so the upload has to come before
        // the build.
        Vulkan::UploadSceneMeshes(*Manager().GetAssetManager(), m_entities);
        return module.BuildAccelerationStructures(m_entities);
    }

    std::vector<std::shared_ptr<Engine::GameEntity>> m_entities;
};

// Makes a mesh of three vertices whose index count need not be a multiple of three, to probe how
// left-over indices are treated.
std::shared_ptr<Engine::Mesh> MeshWithIndexCount(size_t indexCount)
{
    std::vector<Engine::Vertex> vertices(3);
    vertices[1].position = {1.0f, 0.0f, 0.0f};
    vertices[2].position = {0.0f, 1.0f, 0.0f};
    std::vector<uint32_t> indices(indexCount);
    for (size_t i = 0; i < indexCount; ++i)
    {
        // Cycles through 0, 1, 2, so five indices give 0 1 2 0 1: one whole triangle and two left
        // over. No index goes past the three vertices.
        indices[i] = static_cast<uint32_t>(i % 3);
    }
    return std::make_shared<Engine::Mesh>(std::move(vertices), std::move(indices));
}
}  // namespace

TEST_F(RayTracingAccelerationStructureTest, MeshesSharedByEntitiesAreBuiltOnceAndReferencedByEachInstance)
{
    const auto sphere = Engine::ShapeBuilder::CreateSphere(0.5f);
    const auto material = MakePreviewMaterial();
    // A and B share one mesh object and C has another, so three instances should need two
    // bottom-level structures.
    AddTraced("A", sphere, {0.0f, 0.0f, 3.0f}, material);
    AddTraced("B", sphere, {1.0f, 0.0f, 3.0f}, material);
    AddTraced("C", Engine::ShapeBuilder::CreatePlane(), {-1.0f, 0.0f, 3.0f}, material);
    VulkanRayTracingPipelineModule module(Manager().GetContextDevice());

    ASSERT_TRUE(Build(module));

    EXPECT_EQ(module.GetBottomLevelCount(), 2u);
    // Stops the test here on a wrong count, since the lines below index up to element 2.
    ASSERT_EQ(module.GetInstances().size(), 3u);
    const auto& instances = module.GetInstances();
    EXPECT_NE(instances[0].accelerationStructureReference, 0u);
    EXPECT_EQ(instances[0].accelerationStructureReference, instances[1].accelerationStructureReference);
    EXPECT_NE(instances[0].accelerationStructureReference, instances[2].accelerationStructureReference);
    // An instance transform has three rows of four columns with the translation in the last
    // column, so [0][3] is B's x of 1 and [2][3] is C's z of 3.
    EXPECT_FLOAT_EQ(instances[1].transform.matrix[0][3], 1.0f);
    EXPECT_FLOAT_EQ(instances[2].transform.matrix[2][3], 3.0f);
    // With all eight mask bits set, an instance is visible to a ray with any non-zero cull mask.
    EXPECT_EQ(instances[0].mask, 0xFFu);
    EXPECT_NE(module.GetTopLevelDeviceAddress(), 0u);
    ASSERT_EQ(module.GetInstanceMeshes().size(), 3u);
    // The mesh list runs parallel to the instance list, so entry i names the mesh that instance i
    // refers to, repeated where entities share it.
    EXPECT_EQ(module.GetInstanceMeshes()[0], module.GetInstanceMeshes()[1]);
    EXPECT_NE(module.GetInstanceMeshes()[0], module.GetInstanceMeshes()[2]);
}

TEST_F(RayTracingAccelerationStructureTest, EntitiesWithoutSomethingToTraceAreLeftOutWithAWarning)
{
    const auto sphere = Engine::ShapeBuilder::CreateSphere(0.5f);
    const auto material = MakePreviewMaterial();
    // A material object that exists but has no shader program, a separate case from having no
    // material.
    const auto withoutProgram = std::make_shared<Engine::Rendering::Material>(nullptr);
    AddTraced("NoMesh", nullptr, {}, material);
    AddTraced("NoMaterial", sphere, {}, nullptr);
    AddTraced("NoProgram", sphere, {}, withoutProgram);
    // Two indices cannot form a triangle, so this mesh has nothing to build.
    AddTraced("NoTriangle", MeshWithIndexCount(2), {}, material);
    const auto traced = AddTraced("Traced", sphere, {}, material);
    // An entity without a ray-tracing component is not meant to be traced, so it must be left out
    // silently, unlike the four above.
    m_entities.push_back(std::make_shared<Engine::GameEntity>("NoComponent"));
    // Marks where this test's log entries start, so messages from earlier tests are not searched.
    const size_t logBefore = Engine::Logger::GetCount();
    VulkanRayTracingPipelineModule module(Manager().GetContextDevice());

    // Entities that cannot be traced are dropped one by one; they do not make the whole build
    // fail.
    ASSERT_TRUE(Build(module));

    ASSERT_EQ(module.GetInstanceEntities().size(), 1u);
    EXPECT_EQ(module.GetInstanceEntities()[0], traced);
    EXPECT_EQ(module.GetBottomLevelCount(), 1u);
    std::string warnings;
    for (size_t i = logBefore; i < Engine::Logger::GetCount(); ++i)
    {
        warnings += Engine::Logger::GetEntry(i).message + "\n";
    }
    // The name is looked for with its quotation marks, as the warning prints it, so a bare mention
    // elsewhere does not count.
    for (const char* name : {"NoMesh", "NoMaterial", "NoProgram", "NoTriangle"})
    {
        EXPECT_NE(warnings.find(std::string("\"") + name + "\""), std::string::npos) << name << "\n"
                                                                                     << warnings;
    }
    EXPECT_EQ(warnings.find("NoComponent"), std::string::npos) << warnings;
}

TEST_F(RayTracingAccelerationStructureTest, ASceneWithoutTracedEntitiesGetsAnEmptyTopLevel)
{
    m_entities.push_back(std::make_shared<Engine::GameEntity>("Plain"));
    VulkanRayTracingPipelineModule module(Manager().GetContextDevice());

    ASSERT_TRUE(Build(module));

    EXPECT_TRUE(module.GetInstances().empty());
    EXPECT_EQ(module.GetBottomLevelCount(), 0u);
    // No instances still means a real top-level handle, and recording an update for it must
    // succeed too.
    EXPECT_NE(module.GetTopLevel(), VK_NULL_HANDLE);
    const Vulkan::CommandResources commands =
        Vulkan::MakeCommandResources(Manager().GetDevice(), Manager().GetGraphicsQueueFamily());
    VkQueue queue = VK_NULL_HANDLE;
    vkGetDeviceQueue(Manager().GetDevice(), Manager().GetGraphicsQueueFamily(), 0, &queue);
    EXPECT_EQ(Vulkan::SubmitAndWait(commands.commandBuffer, queue,
                                    [&](VkCommandBuffer buffer) { module.UpdateTopLevel(buffer); }),
              VK_SUCCESS);
}

TEST_F(RayTracingAccelerationStructureTest, TheTopLevelIsRefittedToWhereEntitiesMoved)
{
    const auto material = MakePreviewMaterial();
    const auto moving =
        AddTraced("Moving", Engine::ShapeBuilder::CreateSphere(0.5f), {0.0f, 0.0f, 3.0f}, material);
    AddTraced("Still", Engine::ShapeBuilder::CreatePlane(), {2.0f, 0.0f, 3.0f}, material);
    VulkanRayTracingPipelineModule module(Manager().GetContextDevice());
    ASSERT_TRUE(Build(module));
    const VkAccelerationStructureKHR topLevel = module.GetTopLevel();
    // A copy rather than a reference, because the update below may rewrite the instance list and
    // the old bytes are needed for the comparison.
    const auto stillBefore = module.GetInstances()[1];
    const Vulkan::CommandResources commands =
        Vulkan::MakeCommandResources(Manager().GetDevice(), Manager().GetGraphicsQueueFamily());
    VkQueue queue = VK_NULL_HANDLE;
    vkGetDeviceQueue(Manager().GetDevice(), Manager().GetGraphicsQueueFamily(), 0, &queue);

    // Changes the transform after the build; the module learns of it when UpdateTopLevel is
    // recorded.
    moving->transform->SetPosition({-1.5f, 0.5f, 4.0f});
    ASSERT_EQ(Vulkan::SubmitAndWait(commands.commandBuffer, queue,
                                    [&](VkCommandBuffer buffer) { module.UpdateTopLevel(buffer); }),
              VK_SUCCESS);

    const auto& moved = module.GetInstances()[0];
    EXPECT_FLOAT_EQ(moved.transform.matrix[0][3], -1.5f);
    EXPECT_FLOAT_EQ(moved.transform.matrix[1][3], 0.5f);
    EXPECT_FLOAT_EQ(moved.transform.matrix[2][3], 4.0f);
    // Compares the whole record byte by byte, so a change to the transform, mask, index or
    // structure reference of the unmoved entity would show.
    EXPECT_EQ(std::memcmp(&module.GetInstances()[1], &stillBefore, sizeof(stillBefore)), 0);
    // An unchanged handle shows that the structure was updated in place and not replaced.
    EXPECT_EQ(module.GetTopLevel(), topLevel);
}

TEST_F(RayTracingAccelerationStructureTest, APrimitiveIsEachWholeTriangleOfIndices)
{
    struct Case
    {
        size_t indexCount;
        bool buildable;
        uint32_t primitives;
    };
    // The primitive count is the index count divided by three, rounded down: 5 gives 1, 6 gives 2,
    // and 2 gives 0, which is refused.
    for (const Case& c : {Case{3, true, 1}, Case{5, true, 1}, Case{6, true, 2}, Case{2, false, 0}})
    {
        const auto mesh = MeshWithIndexCount(c.indexCount);
        // The upload gives the mesh the GPU handle that is cast to a controller below.
        Manager().GetAssetManager()->UploadMesh(mesh);
        const auto controller = std::dynamic_pointer_cast<Vulkan::VulkanMeshController>(mesh->GetGPUHandle());
        ASSERT_NE(controller, nullptr);
        Vulkan::BlasBuildInfo info;

        ASSERT_EQ(controller->GetBlasBuildInfo(Manager().GetBufferFactory()->GetFunctions(), info),
                  c.buildable)
            << c.indexCount << " indices";
        if (c.buildable)
        {
            EXPECT_EQ(info.primitiveCount, c.primitives) << c.indexCount << " indices";
            EXPECT_GT(info.sizes.accelerationStructureSize, 0u);
            EXPECT_EQ(info.geometry.geometry.triangles.vertexData.deviceAddress,
                      controller->GetVertexBuffer().GetDeviceAddress());
            // The build info points into the same BlasBuildInfo object, so it can be used just as
            // long as that object stays alive and in place.
            EXPECT_EQ(info.buildInfo.pGeometries, &info.geometry);
        }
    }
}
}  // namespace RendererTests
