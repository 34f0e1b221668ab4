// Scene files: a saved scene reads back as it was written, and malformed files are refused
// with a clear error while the open scene stays.
#include "TestProject.h"

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/Behaviours/BasicCameraNavigator.h>
#include <ZelvarEditor/Behaviours/EntityMover.h>
#include <ZelvarEditor/Behaviours/EntityRotator.h>
#include <ZelvarEditor/EngineSceneManager.h>
#include <ZelvarEditor/EngineShaderRegistry.h>
#include <ZelvarEditor/GuidGenerator.h>

#include <gtest/gtest.h>
#include <boost/json.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace ZelvarEditor::Core
{
namespace
{
using Testing::LogRecorder;
using Testing::TestProject;
using ZelvarEngine::Vector3;

// Equal JSON values, numbers compared as floats (files hold the floats the engine keeps).
::testing::AssertionResult SameJson(const boost::json::value& a, const boost::json::value& b,
                                    const std::string& at)
{
    // Numbers come before the check of kinds because JSON keeps 1 and 1.0 as different kinds, an
    // integer and a double, though they mean the same value here.
    if (a.is_number() && b.is_number())
    {
        const double x = a.to_number<double>();
        const double y = b.to_number<double>();
        // The tolerance is 1e-6 for values up to 1 and grows with larger ones: at 100 it is 1e-4.
        // So 0.1, which a float holds as about 0.1000000015, still counts as equal.
        if (std::abs(x - y) <= 1e-6 * std::max(1.0, std::abs(x)))
        {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << at << ": " << x << " != " << y;
    }
    // From here on both values have the same kind, so the code below asks only a for its kind
    // before reading both.
    if (a.kind() != b.kind())
    {
        return ::testing::AssertionFailure() << at << ": " << a << " != " << b;
    }
    if (a.is_object())
    {
        const auto& left = a.get_object();
        const auto& right = b.get_object();
        // Equal sizes, together with every left key being found on the right, mean that the key
        // sets are the same. The order of the keys does not count.
        if (left.size() != right.size())
        {
            return ::testing::AssertionFailure() << at << ": " << a << " != " << b;
        }
        for (const auto& [key, value] : left)
        {
            if (!right.contains(key))
            {
                return ::testing::AssertionFailure() << at << ": key " << key << " missing";
            }
            // The path grows with each level, for example "scene.entities[0].name", so a failure
            // deep in the file says where it is. The first difference ends the comparison.
            if (auto result = SameJson(value, right.at(key), at + "." + std::string(key)); !result)
            {
                return result;
            }
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array())
    {
        const auto& left = a.get_array();
        const auto& right = b.get_array();
        if (left.size() != right.size())
        {
            return ::testing::AssertionFailure()
                   << at << ": " << left.size() << " != " << right.size() << " elements";
        }
        // Unlike the keys of an object, elements are compared by position: the order of entities
        // or behaviours is part of the scene.
        for (size_t i = 0; i < left.size(); ++i)
        {
            if (auto result = SameJson(left[i], right[i], at + "[" + std::to_string(i) + "]"); !result)
            {
                return result;
            }
        }
        return ::testing::AssertionSuccess();
    }
    // Only strings, booleans and null get this far, and these must be exactly equal.
    return a == b ? ::testing::AssertionSuccess()
                  : (::testing::AssertionFailure() << at << ": " << a << " != " << b);
}

boost::json::value ReadJson(const std::filesystem::path& path)
{
    // parse throws on malformed text, which fails the calling test, so callers need no check of
    // their own.
    return boost::json::parse(TestProject::Read(path));
}

// The sample project loaded on the CPU (no renderer), with its main scene open.
class SampleSceneTest : public ::testing::Test
{
protected:
    // This is SetUp and not the constructor because a failed ASSERT here makes gtest skip the test
    // body, which would otherwise run without an open scene. The assets are loaded first, so that
    // the UUIDs in the scene find their objects in the registry.
    void SetUp() override
    {
        assets->LoadAssets();
        ASSERT_TRUE(scenes.LoadScene(kMainScene)) << log.Dump();
    }

    static constexpr const char* kMainScene = "Assets/Scenes/Main.zscene";
    // The members are built in the order they are declared: the project gives the root to the
    // registry and the scene manager, the log is there before either can write to it, and scenes
    // takes the finished registry.
    TestProject project{true};
    LogRecorder log;
    std::shared_ptr<AssetRegistry> assets = std::make_shared<AssetRegistry>(
        project.Root(),
        std::make_shared<EngineShaderRegistry>(project.Root(), nullptr, Testing::EditorShaderFolder()),
        nullptr);
    EngineSceneManager scenes{project.Root(), assets};
};

TEST_F(SampleSceneTest, LoadsWithoutErrorsOrWarnings)
{
    // The log has been recording since before SetUp, so this covers the loading of the assets as
    // well as that of the scene.
    EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    EXPECT_TRUE(log.Warnings().empty()) << log.Dump();
    EXPECT_EQ(scenes.GetCurrentScenePath(), kMainScene);
}

TEST_F(SampleSceneTest, SavingWritesBackWhatWasRead)
{
    // Read before saving, because the save overwrites this very file.
    const auto original = ReadJson(project.Root() / kMainScene);
    ASSERT_TRUE(scenes.SaveCurrentScene());
    // Compared as JSON and not as bytes: the layout and the last digits of a number may change on
    // the first save, while the values may not.
    EXPECT_TRUE(SameJson(original, ReadJson(project.Root() / kMainScene), "scene"));
}

TEST_F(SampleSceneTest, ReloadedSceneHoldsTheSameObjects)
{
    // The old entities and the old scene are kept in these variables, so they can be compared with
    // what the second load creates.
    const auto before = scenes.GetEntityList();
    const auto scene = scenes.GetCurrentScene();
    ASSERT_TRUE(scenes.SaveCurrentScene());
    ASSERT_TRUE(scenes.LoadScene(kMainScene));
    const auto after = scenes.GetEntityList();
    const auto reloaded = scenes.GetCurrentScene();

    // Without this the checks below could pass by comparing the scene with itself, if the load had
    // left the open one in place.
    ASSERT_NE(scene, reloaded);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i)
    {
        SCOPED_TRACE(before[i].entity->name);
        EXPECT_EQ(before[i].uuid, after[i].uuid);
        EXPECT_EQ(before[i].entity->name, after[i].entity->name);
        EXPECT_EQ(before[i].entity->transform->Matrix(), after[i].entity->transform->Matrix());
        // Either both have a renderer or neither has. This has to stop the test, since the lines
        // below use the renderer of both when the first has one.
        ASSERT_EQ(before[i].entity->renderer == nullptr, after[i].entity->renderer == nullptr);
        if (before[i].entity->renderer != nullptr)
        {
            // typeid of the object the pointer leads to gives its real class, so a renderer that
            // came back as another type is noticed.
            EXPECT_EQ(typeid(*before[i].entity->renderer), typeid(*after[i].entity->renderer));
            // Assets are shared objects of the registry: the same ones come back.
            EXPECT_EQ(before[i].entity->renderer->material, after[i].entity->renderer->material);
        }
        ASSERT_EQ(before[i].entity->rayTracingComponent == nullptr,
                  after[i].entity->rayTracingComponent == nullptr);
        if (before[i].entity->rayTracingComponent != nullptr)
        {
            EXPECT_EQ(before[i].entity->rayTracingComponent->mesh,
                      after[i].entity->rayTracingComponent->mesh);
            EXPECT_EQ(before[i].entity->rayTracingComponent->material,
                      after[i].entity->rayTracingComponent->material);
        }
    }
    EXPECT_EQ(scene->globalRayTracingMaterial, reloaded->globalRayTracingMaterial);
    EXPECT_EQ(scene->pointLights.size(), reloaded->pointLights.size());
    EXPECT_TRUE(reloaded->rayTracingSupportEnabled);
    EXPECT_TRUE(reloaded->hybridSupportEnabled);

    ASSERT_EQ(scene->behaviours.size(), reloaded->behaviours.size());
    const auto* rotator = dynamic_cast<EntityRotator*>(reloaded->behaviours[0].get());
    ASSERT_NE(rotator, nullptr);
    // The scene file names the entity by its UUID, while the loaded rotator holds a transform.
    // Looking up the UUID from that transform checks that the reference was resolved to the right
    // entity.
    EXPECT_EQ(scenes.GetEntityGUIDFromTransform(rotator->GetTransform()),
              GuidGenerator::GenerateGUIDFromString("dda2450f-61e1-565e-9af2-2a75ae0e3659"))
        << "the rotator turns the crystal";
}

TEST_F(SampleSceneTest, EditsSurviveSaveAndLoad)
{
    // The added parts cover what a file has to carry: an entity's own values, a renderer with
    // settings of its own, a behaviour that refers to an entity, and a light.
    const auto entity = std::make_shared<ZelvarEngine::GameEntity>("Added");
    entity->transform->SetPosition({1.0f, 2.0f, 3.0f});
    auto renderer = std::make_shared<ZelvarEngine::SplineRenderer>();
    renderer->curve = {{0, 0, 0}, {1, 2, 3}, {4, 5, 6}};
    renderer->segmentCount = 77;
    entity->renderer = renderer;
    const ZelvarEngine::Guid uuid = scenes.AddEntity(entity);
    auto mover = std::make_shared<EntityMover>();
    // The mover shares the entity's transform. In the file this can only be a reference to the
    // entity, which the load must turn back into a shared transform.
    mover->SetTransform(entity->transform);
    mover->SetPoint2({9.0f, 0.0f, 0.0f});
    scenes.GetCurrentScene()->behaviours.push_back(mover);
    scenes.GetCurrentScene()->pointLights.push_back({});

    ASSERT_TRUE(scenes.SaveCurrentScene());
    ASSERT_TRUE(scenes.LoadScene(kMainScene));

    // Found by UUID because loading creates new objects; the pointer entity still leads to the one
    // from before the save.
    const auto loaded = scenes.GetEntityByUUID(uuid);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->transform->GetPosition(), (ZelvarEngine::Vector3{1.0f, 2.0f, 3.0f}));
    const auto* spline = dynamic_cast<ZelvarEngine::SplineRenderer*>(loaded->renderer.get());
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->segmentCount, 77);
    EXPECT_EQ(spline->curve.point3, (ZelvarEngine::Vector3{4.0f, 5.0f, 6.0f}));
    // The mover was added last, and the order of the behaviours is kept, so it is the last one
    // again.
    const auto* loadedMover = dynamic_cast<EntityMover*>(scenes.GetCurrentScene()->behaviours.back().get());
    ASSERT_NE(loadedMover, nullptr);
    // The mover must drive the transform of the loaded entity. With a copy of it the entity would
    // stand still although all the values looked right.
    EXPECT_EQ(loadedMover->GetTransform(), loaded->transform);
    EXPECT_EQ(loadedMover->GetPoint2(), (ZelvarEngine::Vector3{9.0f, 0.0f, 0.0f}));
    // Two lights come from the sample scene and the third is the one added above.
    EXPECT_EQ(scenes.GetCurrentScene()->pointLights.size(), 3u);
}

// A saved scene reads back and saves to the same bytes: every scene of the sample project, and
// the main scene with one behaviour of every type in the form the editor writes (the first
// modifier naming a material the project lacks, which is kept as it was named).
TEST_F(SampleSceneTest, ASavedSceneSavesAgainToTheSameBytes)
{
    // Saved once, the main scene is in the editor's own form.
    ASSERT_TRUE(scenes.SaveCurrentScene());
    const std::string main = TestProject::Read(project.Root() / kMainScene);
    // The search depends on the exact spacing the editor writes, which is why the scene is saved
    // first. The asserts below stop the test if that form changes.
    const size_t behaviours = main.find("\"behaviours\": [");
    const size_t name = main.find("\"name\": \"Main\"");
    ASSERT_NE(behaviours, std::string::npos);
    ASSERT_NE(name, std::string::npos);
    // Everything from "behaviours" on is cut off and written anew, which gives a complete scene
    // only as long as that is the last key in the file. The 14 is the length of "name": "Main"
    // with its quotes, and the name must stand before the cut.
    const std::string everyBehaviour =
        main.substr(0, behaviours).replace(name, 14, "\"name\": \"EveryBehaviour\"") + R"("behaviours": [
        {
            "type": "BasicCameraNavigator",
            "forwardMoveSpeed": 7.5,
            "sideMoveSpeed": 2.25,
            "rotateSpeed": 0.5
        },
        {
            "type": "MaterialValueModifier",
            "material": "0b0e7a6c-95a1-4cc6-9a5e-3c1e2a5f8d11",
            "fieldName": "roughness",
            "speed": 0.25,
            "minValue": -1,
            "maxValue": 3.5
        },
        {
            "type": "MaterialValueModifier",
            "material": "cad2d23a-a131-5686-b1fb-a15547cb7f69",
            "fieldName": "",
            "speed": 0.5,
            "minValue": 0,
            "maxValue": 1
        },
        {
            "type": "EntityRotator",
            "entity": "dda2450f-61e1-565e-9af2-2a75ae0e3659",
            "axis": [1,0,-1],
            "speed": 90
        },
        {
            "type": "EntityPositionController",
            "entity": "25cae932-420f-59ce-a7ca-c6d4234de9f1",
            "speed": 4
        },
        {
            "type": "EntityMover",
            "entity": "",
            "point1": [0,0,0],
            "point2": [0,0,5],
            "start": 0,
            "speed": 1
        }
    ]
}
)";
    // Written into the folder the loop goes through, so it is checked together with the scenes of
    // the sample project.
    project.Write("Assets/Scenes/EveryBehaviour.zscene", everyBehaviour);
    for (const auto& file : std::filesystem::directory_iterator(project.Assets() / "Scenes"))
    {
        if (file.path().extension() != ".zscene")
        {
            continue;
        }
        SCOPED_TRACE(file.path().filename().string());
        const std::string relative = "Assets/Scenes/" + file.path().filename().string();
        // The first load and save bring a file into the editor's form, whatever form it had. Only
        // the second save is compared, and it must change nothing.
        ASSERT_TRUE(scenes.LoadScene(relative)) << log.Dump();
        ASSERT_TRUE(scenes.SaveCurrentScene());
        const std::string saved = TestProject::Read(file.path());
        ASSERT_TRUE(scenes.LoadScene(relative)) << log.Dump();
        ASSERT_TRUE(scenes.SaveCurrentScene());
        EXPECT_EQ(TestProject::Read(file.path()), saved);
        if (file.path().stem() == "EveryBehaviour")
        {
            // This scene was already in the editor's form, so even its first save must give the
            // same bytes. The comparison above could not notice a value that the first save
            // dropped or changed.
            EXPECT_EQ(saved, everyBehaviour) << "it was written in the editor's form";
        }
    }
}

// A scene that names an asset the project lacks keeps naming it when saved again.
TEST(SceneReferences, MissingAssetsAreKeptOnSave)
{
    TestProject project;
    const std::string missing = "0b0e7a6c-95a1-4cc6-9a5e-3c1e2a5f8d11";
    project.Write("Assets/Level.zscene",
                  R"({"version": 1, "entities": [{"uuid": "5d0e8a24-3c5e-4b71-9d2d-8f5f0f0c6a01",
        "name": "Ghost", "renderer": {"type": "MeshRenderer", "mesh": ")" +
                      missing + R"(", "material": ""}}]})");
    LogRecorder log;
    // The registry is used without loading anything into it, and the project has no mesh file, so
    // the UUID in the scene cannot be resolved.
    auto assets = std::make_shared<AssetRegistry>(project.Root(), nullptr, nullptr);
    EngineSceneManager scenes(project.Root(), assets);
    ASSERT_TRUE(scenes.LoadScene("Assets/Level.zscene"));
    EXPECT_FALSE(log.Warnings().empty()) << "the missing mesh is reported";

    ASSERT_TRUE(scenes.SaveCurrentScene());
    const auto saved = ReadJson(project.Root() / "Assets/Level.zscene");
    // Dropping the UUID would lose the reference for good, even if the mesh file came back later.
    EXPECT_EQ(saved.at("entities").at(0).at("renderer").at("mesh").as_string(), missing);
}

struct MalformedScene
{
    const char* name;
    const char* text;
    // A part of the message that tells this fault from the others, such as the key "version" in
    // quotes or the number found in the file.
    const char* expectedError;
};

class MalformedSceneTest : public ::testing::TestWithParam<MalformedScene>
{
};

TEST_P(MalformedSceneTest, IsRefusedAndTheOpenSceneStays)
{
    TestProject project;
    project.Write("Assets/Bad.zscene", GetParam().text);
    EngineSceneManager scenes(project.Root(), nullptr);
    // The scene the manager has before the load; the failed load must leave this same object open.
    const auto open = scenes.GetCurrentScene();
    LogRecorder log;

    EXPECT_FALSE(scenes.LoadScene("Assets/Bad.zscene"));
    EXPECT_TRUE(log.HasError({"Bad.zscene", GetParam().expectedError})) << log.Dump();
    EXPECT_EQ(scenes.GetCurrentScene(), open);
    EXPECT_EQ(scenes.GetCurrentScenePath(), "");
}

// The faults come from different stages: text that does not parse, a root that is no object, and a
// version that is missing, too new or of the wrong type. The text "1" is refused and not converted
// to the number 1.
INSTANTIATE_TEST_SUITE_P(
    SceneFiles, MalformedSceneTest,
    ::testing::Values(MalformedScene{"NotJson", "{ \"version\": 1, ", "JSON"},
                      MalformedScene{"Empty", "", "JSON"}, MalformedScene{"ArrayRoot", "[1, 2]", "object"},
                      MalformedScene{"NoVersion", R"({"entities": []})", "\"version\""},
                      MalformedScene{"NewerVersion", R"({"version": 99})", "version 99"},
                      MalformedScene{"VersionIsText", R"({"version": "1"})", "\"version\""}),
    [](const auto& test) { return std::string(test.param.name); });

// A scene path that is no regular file (a FIFO would block the reader for ever) is refused.
TEST(SceneFiles, NonRegularFilesAreRefusedAtOnce)
{
    TestProject project;
    // The owner may read and write the pipe, so it is refused for what it is and not for missing
    // permission.
    ASSERT_EQ(::mkfifo((project.Assets() / "Pipe.zscene").c_str(), 0600), 0);
    std::filesystem::create_directory(project.Assets() / "Folder.zscene");
    EngineSceneManager scenes(project.Root(), nullptr);
    for (const char* path : {"Assets/Pipe.zscene", "Assets/Folder.zscene"})
    {
        SCOPED_TRACE(path);
        // A new recorder for each path, so the error for the pipe cannot pass for that of the
        // folder.
        LogRecorder log;
        EXPECT_FALSE(scenes.LoadScene(path));
        EXPECT_TRUE(log.HasError({"Failed to open scene", path, "not a regular file"})) << log.Dump();
        EXPECT_EQ(scenes.GetCurrentScenePath(), "");
    }
}

// Wrong values inside a readable scene are worked around and reported, never fatal.
TEST(SceneFiles, WrongValuesAreReportedAndReplaced)
{
    TestProject project;
    // Entity A has an unusable UUID and position, B an unknown renderer type, C repeats the UUID
    // of B, and 42 is no entity at all. Of the behaviours one has an unknown type, and the other
    // refers to the repeated UUID.
    project.Write("Assets/Odd.zscene", R"({"version": 1,
        "entities": [
            {"uuid": "not-a-uuid", "name": "A", "transform": {"position": "up"}},
            {"uuid": "5d0e8a24-3c5e-4b71-9d2d-8f5f0f0c6a01", "name": "B", "renderer": {"type": "Teapot"}},
            {"uuid": "5d0e8a24-3c5e-4b71-9d2d-8f5f0f0c6a01", "name": "C"},
            42],
        "behaviours": [{"type": "Dancer"}, {"type": "EntityRotator", "entity": "5d0e8a24-3c5e-4b71-9d2d-8f5f0f0c6a01"}]})");
    EngineSceneManager scenes(project.Root(), nullptr);
    LogRecorder log;

    ASSERT_TRUE(scenes.LoadScene("Assets/Odd.zscene")) << log.Dump();
    const auto entities = scenes.GetEntityList();
    // A, B and C are kept despite their faults; only the 42 is left out.
    ASSERT_EQ(entities.size(), 3u);
    EXPECT_NE(entities[0].uuid, ZelvarEngine::Guid{});
    EXPECT_NE(entities[0].uuid, entities[1].uuid);
    EXPECT_NE(entities[1].uuid, entities[2].uuid) << "a repeated UUID gets a new one";
    EXPECT_EQ(entities[1].entity->renderer, nullptr);
    ASSERT_EQ(scenes.GetCurrentScene()->behaviours.size(), 1u);
    // The rotator names the UUID that B and C share in the file. B came first and kept it, so the
    // reference leads to B. The cast to a reference throws if the behaviour has another type,
    // which fails the test.
    EXPECT_EQ(dynamic_cast<EntityRotator&>(*scenes.GetCurrentScene()->behaviours[0]).GetTransform(),
              entities[1].entity->transform);
    EXPECT_NE(scenes.GetCurrentScene()->camera, nullptr) << "a scene without camera gets one";
    const std::string warnings = log.Dump();
    // One word for each kind of fault, searched for in the whole log, so neither the order nor the
    // number of the messages matters.
    for (const char* expected : {"UUID", "Teapot", "Dancer", "camera"})
    {
        EXPECT_NE(warnings.find(expected), std::string::npos) << expected << " in\n" << warnings;
    }
}

// A value that is there but cannot be used keeps its default and is named in a warning.
struct UnusableValue
{
    const char* name;
    const char* scene;  // the scene file's keys after "version"
    // Names the place and the key, such as point light 0: "intensity", so a warning about another
    // part of the scene does not count.
    const char* warning;
    // Looks at the loaded scene and tells whether the value there is the expected one: the
    // default, or the nearest limit for the segment counts.
    std::function<bool(const ZelvarEngine::Scene&)> keptDefault;
    // The struct holds a std::function, which has no useful printed form, so gtest is given the
    // name to print.
    friend void PrintTo(const UnusableValue& testCase, std::ostream* os) { *os << testCase.name; }
};

class UnusableValueTest : public ::testing::TestWithParam<UnusableValue>
{
};

TEST_P(UnusableValueTest, KeepsItsDefaultAndIsReported)
{
    TestProject project;
    // The version is put in front and the closing brace behind, so a case lists only the keys it
    // is about.
    project.Write("Assets/Odd.zscene", std::string(R"({"version": 1, )") + GetParam().scene + "}");
    EngineSceneManager scenes(project.Root(), nullptr);
    LogRecorder log;

    ASSERT_TRUE(scenes.LoadScene("Assets/Odd.zscene")) << log.Dump();
    const auto warnings = log.Warnings();
    // One single warning must name both the file and the value. Others may stand beside it: most
    // of these scenes have no camera, for example, which is reported as well.
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(),
                            [](const std::string& warning)
                            {
                                return warning.find("Odd.zscene") != std::string::npos &&
                                       warning.find(GetParam().warning) != std::string::npos;
                            }))
        << GetParam().warning << " in\n"
        << log.Dump();
    EXPECT_TRUE(GetParam().keptDefault(*scenes.GetCurrentScene()));
}

const ZelvarEngine::Transform& FirstEntityTransform(const ZelvarEngine::Scene& scene)
{
    // at() throws when the entity was dropped, so such a case fails with an exception instead of
    // reading past the end of the list.
    return *scene.entities.at(0)->transform;
}

// The segment count of the first entity's spline renderer; -1 when it has none.
int32_t FirstSplineSegments(const ZelvarEngine::Scene& scene)
{
    const auto* spline = dynamic_cast<ZelvarEngine::SplineRenderer*>(scene.entities.at(0)->renderer.get());
    // The cases expect 1 or 10000, so -1 can never pass for a valid result.
    return spline != nullptr ? spline->segmentCount : -1;
}

// The numbers are chosen by range: 1e39 fits a double but not a float, whose largest value is
// about 3.4e38, and 1e400 is too large even for a double. A segment count outside its range is
// treated differently: it is moved to the nearest limit, so 0 becomes 1 and 20000 becomes 10000.
INSTANTIATE_TEST_SUITE_P(
    SceneFiles, UnusableValueTest,
    ::testing::Values(
        UnusableValue{"ScaleIsText", R"("entities": [{"name": "A", "transform": {"scale": "big"}}])",
                      "entity \"A\" transform: \"scale\"",
                      [](const ZelvarEngine::Scene& scene)
                      { return FirstEntityTransform(scene).GetScale() == Vector3(1, 1, 1); }},
        UnusableValue{"PositionBeyondFloats",
                      R"("entities": [{"name": "A", "transform": {"position": [1e39, 2, 3]}}])",
                      "entity \"A\" transform: \"position\"",
                      [](const ZelvarEngine::Scene& scene)
                      { return FirstEntityTransform(scene).GetPosition() == Vector3(0, 0, 0); }},
        UnusableValue{"AngleBeyondDoubles",
                      R"("entities": [{"name": "A", "transform": {"rotationAngle": -1e400}}])",
                      "entity \"A\" transform: \"rotationAngle\"",
                      [](const ZelvarEngine::Scene& scene)
                      { return FirstEntityTransform(scene).GetRotationAngle() == 0.0f; }},
        UnusableValue{
            "CameraFieldOfViewBeyondFloats", R"("camera": {"fovAngle": 1e39})", "camera: \"fovAngle\"",
            [](const ZelvarEngine::Scene& scene)
            {
                const auto* camera = dynamic_cast<ZelvarEngine::PerspectiveCamera*>(scene.camera.get());
                // A missing or different camera also counts as a failure, so the bad angle must
                // not cost the scene its camera.
                return camera != nullptr && camera->GetFovAngle() == 45.0f;
            }},
        UnusableValue{"BackgroundIsText", R"("color": "red")", "render settings: \"color\"",
                      [](const ZelvarEngine::Scene& scene)
                      { return scene.color == ZelvarEngine::Scene().color; }},
        UnusableValue{"LightIntensityIsText", R"("pointLights": [{"intensity": "bright"}])",
                      "point light 0: \"intensity\"",
                      [](const ZelvarEngine::Scene& scene)
                      { return scene.pointLights.at(0).intensity == ZelvarEngine::PointLight().intensity; }},
        UnusableValue{"AttenuationTooShort", R"("pointLights": [{"attenuation": [1, 2]}])",
                      "point light 0: \"attenuation\"",
                      [](const ZelvarEngine::Scene& scene) {
                          return scene.pointLights.at(0).attenuationC2 ==
                                 ZelvarEngine::PointLight().attenuationC2;
                      }},
        UnusableValue{"SplineWidthIsABool",
                      R"("entities": [{"name": "S", "renderer": {"type": "SplineRenderer", "width": true}}])",
                      "entity \"S\" renderer: \"width\"",
                      [](const ZelvarEngine::Scene& scene)
                      {
                          const auto* spline = dynamic_cast<ZelvarEngine::SplineRenderer*>(
                              scene.entities.at(0)->renderer.get());
                          // The renderer must still be there: one unusable value costs only that
                          // value, not the whole component.
                          return spline != nullptr && spline->width == ZelvarEngine::SplineRenderer().width;
                      }},
        UnusableValue{
            "SplineSegmentsBelowOne",
            R"("entities": [{"name": "S", "renderer": {"type": "SplineRenderer", "segmentCount": 0}}])",
            "entity \"S\" renderer: \"segmentCount\" 0 is outside 1 to 10000; it is now 1",
            [](const ZelvarEngine::Scene& scene) { return FirstSplineSegments(scene) == 1; }},
        UnusableValue{
            "SplineSegmentsAboveTheLimit",
            R"("entities": [{"name": "S", "renderer": {"type": "SplineRenderer", "segmentCount": 20000}}])",
            "entity \"S\" renderer: \"segmentCount\" 20000 is outside 1 to 10000; it is now 10000",
            [](const ZelvarEngine::Scene& scene) { return FirstSplineSegments(scene) == 10000; }},
        UnusableValue{"BehaviourSpeedBeyondFloats",
                      R"("behaviours": [{"type": "BasicCameraNavigator", "rotateSpeed": 1e39}])",
                      "behaviour 0: \"rotateSpeed\"",
                      [](const ZelvarEngine::Scene& scene)
                      {
                          const auto* navigator =
                              dynamic_cast<BasicCameraNavigator*>(scene.behaviours.at(0).get());
                          // The same holds for a behaviour: it is still created, and only the
                          // speed that does not fit a float falls back to the default.
                          return navigator != nullptr &&
                                 navigator->GetRotateSpeed() == BasicCameraNavigator().GetRotateSpeed();
                      }}),
    [](const auto& test) { return std::string(test.param.name); });

// Infinite values that reach a scene (read from a file or set by an edit) are saved as finite
// numbers, so the saved file opens again.
TEST(SceneFiles, NumbersBeyondTheFloatRangeSaveToAFileThatReopens)
{
    TestProject project;
    // The file brings numbers too large for a float, 1e39, and too large for a double, 1e400 and
    // 1e999. The last stands under a key that is no known part of a transform, so keys that are
    // merely carried along are covered too.
    project.Write("Assets/Huge.zscene", R"({"version": 1,
        "camera": {"nearZ": 1e39, "transform": {"position": [0, 1e400, 0]}},
        "entities": [{"uuid": "5d0e8a24-3c5e-4b71-9d2d-8f5f0f0c6a01", "name": "A",
                      "transform": {"position": [1e39, 2, 3], "scale": [1, 1, 1], "extra": 1e999}}]})");
    EngineSceneManager scenes(project.Root(), nullptr);
    LogRecorder log;
    ASSERT_TRUE(scenes.LoadScene("Assets/Huge.zscene")) << log.Dump();
    const float infinity = std::numeric_limits<float>::infinity();
    // Set directly on the open scene, past the checks made while reading a file, so only the save
    // can make these values finite.
    scenes.GetCurrentScene()->entities.at(0)->transform->SetScale({infinity, -infinity, 1.0f});
    scenes.GetCurrentScene()->pointLights.push_back({});
    scenes.GetCurrentScene()->pointLights.back().radius = std::numeric_limits<float>::quiet_NaN();

    ASSERT_TRUE(scenes.SaveCurrentScene()) << log.Dump();
    const std::string text = TestProject::Read(project.Root() / "Assets/Huge.zscene");
    // The raw text is searched first, because JSON has no way to write infinity or NaN and such a
    // word would make the file unreadable.
    EXPECT_EQ(text.find("Infinity"), std::string::npos) << text;
    EXPECT_EQ(text.find("NaN"), std::string::npos) << text;
    // parse is used with its default options, which accept standard JSON only.
    EXPECT_NO_THROW(boost::json::parse(text)) << text;

    // A second manager reads the file, so nothing the first one still holds in memory can hide a
    // loss on disk.
    EngineSceneManager reopened(project.Root(), nullptr);
    ASSERT_TRUE(reopened.LoadScene("Assets/Huge.zscene")) << log.Dump();
    const float largest = std::numeric_limits<float>::max();
    // Infinity is saved as the largest finite float with its sign kept, and the ordinary 1 beside
    // it is unchanged.
    EXPECT_EQ(reopened.GetCurrentScene()->entities.at(0)->transform->GetScale(),
              Vector3(largest, -largest, 1.0f));
    // NaN has no nearest number, so it is saved as 0.
    EXPECT_EQ(reopened.GetCurrentScene()->pointLights.at(0).radius, 0.0f);
}
}  // namespace
}  // namespace ZelvarEditor::Core
