// The scene manager's entity list, callbacks and scene creation.
#include "TestProject.h"

#include <ZelvarEditor/EngineSceneManager.h>
#include <ZelvarEditor/GuidGenerator.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ZelvarEditor::Core
{
namespace
{
using Testing::LogRecorder;
using Testing::TestProject;

// These tests drive one scene manager through adding, removing, saving and loading, and check both
// its answers and the callbacks it fires. The fixture builds a temporary project, puts a manager
// on its root and counts entity-list changes and loaded scenes from then on, so each test starts
// from zero with the default scene open. Files are checked on disk or through a second manager, so
// a save is judged by what was written. The parameterised suite builds its own project per case
// and checks that a refused name or path changes nothing. The last tests cover how project and
// scene paths are resolved.
class SceneManagerTest : public ::testing::Test
{
protected:
    // The callbacks are registered after all members exist, and after the manager has built its
    // default scene. That first scene is therefore missing from both records, and the tests count
    // only what they cause themselves.
    SceneManagerTest()
    {
        scenes.RegisterEntityListChangedCallback([this] { ++entityListChanges; });
        // Keeping the shared pointer lets a test compare the reported scene with the current one
        // by identity.
        scenes.RegisterSceneLoadedCallback([this](const auto& scene) { loadedScenes.push_back(scene); });
    }

    TestProject project;
    // Must stay declared after project: its initializer reads project.Root(), and members are
    // destroyed in reverse order, so the project outlives the manager.
    EngineSceneManager scenes{project.Root(), nullptr};
    int entityListChanges = 0;
    std::vector<std::shared_ptr<ZelvarEngine::Scene>> loadedScenes;
};

// A manager that has loaded nothing still has a usable scene. Its empty path marks it as having no
// file yet.
TEST_F(SceneManagerTest, StartsWithADefaultSceneWithCameraAndLight)
{
    const auto scene = scenes.GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->camera, nullptr);
    EXPECT_EQ(scene->directionalLights.size(), 1u);
    EXPECT_TRUE(scene->entities.empty());
    EXPECT_EQ(scenes.GetCurrentScenePath(), "");
}

// Follows two entities through one removal and checks that the list, the look-ups and the change
// count agree after each step.
TEST_F(SceneManagerTest, EntityListFollowsAddAndRemove)
{
    const auto first = std::make_shared<ZelvarEngine::GameEntity>("first");
    const auto second = std::make_shared<ZelvarEngine::GameEntity>("second");
    const ZelvarEngine::Guid firstId = scenes.AddEntity(first);
    const ZelvarEngine::Guid secondId = scenes.AddEntity(second);
    // Each add must notify once: two adds, two calls.
    EXPECT_EQ(entityListChanges, 2);
    EXPECT_NE(firstId, secondId);

    const auto list = scenes.GetEntityList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].uuid, firstId);
    EXPECT_EQ(list[1].entity, second);
    EXPECT_EQ(scenes.GetEntityByUUID(secondId), second);
    EXPECT_EQ(scenes.GetTransformOfEntity(firstId), first->transform);
    EXPECT_EQ(scenes.GetEntityGUIDFromTransform(second->transform), secondId);
    // A transform that belongs to no entity gives the default id rather than an error.
    EXPECT_EQ(scenes.GetEntityGUIDFromTransform(std::make_shared<ZelvarEngine::Transform>()),
              ZelvarEngine::Guid{});

    EXPECT_TRUE(scenes.RemoveEntity(firstId));
    EXPECT_EQ(entityListChanges, 3);
    EXPECT_EQ(scenes.GetEntityByUUID(firstId), nullptr);
    // Compares shared pointers, so the remaining entry must be the very object that was added, not
    // an equal copy.
    EXPECT_EQ(scenes.GetCurrentScene()->entities, std::vector{second});

    LogRecorder log;
    // Removing the same id twice is refused: the call returns false, the list callback stays
    // silent and the logged error names the id.
    EXPECT_FALSE(scenes.RemoveEntity(firstId));
    EXPECT_EQ(entityListChanges, 3) << "nothing changed";
    EXPECT_TRUE(log.HasError({GuidGenerator::GUIDToString(firstId)}));
}

// An entity pushed straight into the scene's vector bypasses AddEntity, so it has no id until the
// manager gives it one while listing.
TEST_F(SceneManagerTest, EntitiesPutIntoTheSceneDirectlyGetStableIds)
{
    const auto entity = std::make_shared<ZelvarEngine::GameEntity>();
    scenes.GetCurrentScene()->entities.push_back(entity);
    const auto first = scenes.GetEntityList();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_FALSE(first[0].uuid.is_nil());
    // A second listing must return the id given by the first. A fresh id on each call would break
    // every reference held by UUID.
    EXPECT_EQ(scenes.GetEntityList()[0].uuid, first[0].uuid);
}

// The look-ups by UUID and by transform are kept maps: every way the list changes must reach them.
TEST_F(SceneManagerTest, LookUpsByUuidAndTransformFollowEveryChangeOfTheList)
{
    const auto kept = std::make_shared<ZelvarEngine::GameEntity>("kept");
    const auto removed = std::make_shared<ZelvarEngine::GameEntity>("removed");
    const ZelvarEngine::Guid keptId = scenes.AddEntity(kept);
    const ZelvarEngine::Guid removedId = scenes.AddEntity(removed);
    // Checks both directions, UUID to entity and transform to UUID, because one map could be
    // updated while the other is left stale. The last argument names the step in a failure
    // message.
    const auto expectFound = [&](const std::shared_ptr<ZelvarEngine::GameEntity>& entity,
                                 const ZelvarEngine::Guid& uuid, const char* after)
    {
        EXPECT_EQ(scenes.GetEntityByUUID(uuid), entity) << after;
        EXPECT_EQ(scenes.GetEntityGUIDFromTransform(entity->transform), uuid) << after;
    };
    // The caller still holds the entity and its transform here, so a miss means the manager
    // dropped the entry, not that the object died.
    const auto expectGone = [&](const std::shared_ptr<ZelvarEngine::GameEntity>& entity,
                                const ZelvarEngine::Guid& uuid, const char* after)
    {
        EXPECT_EQ(scenes.GetEntityByUUID(uuid), nullptr) << after;
        EXPECT_TRUE(scenes.GetEntityGUIDFromTransform(entity->transform).is_nil()) << after;
    };
    expectFound(removed, removedId, "add");

    ASSERT_TRUE(scenes.RemoveEntity(removedId));
    expectGone(removed, removedId, "remove");
    expectFound(kept, keptId, "remove");

    // The old id is passed back in, so anything that referred to the entity by UUID before the
    // delete resolves again.
    scenes.RestoreEntity(removed, removedId, 0);
    expectFound(removed, removedId, "restore (undo of a delete)");

    // An entity that takes another transform is found by the new one, no longer by the old one.
    const auto oldTransform = kept->transform;
    // The transform is replaced on the entity itself, with no call to the manager. The next
    // look-up has to notice the change on its own.
    kept->transform = std::make_shared<ZelvarEngine::Transform>();
    expectFound(kept, keptId, "a new transform");
    // The local oldTransform keeps the replaced object alive, so its address cannot be reused by
    // the new transform and make this check meaningless.
    EXPECT_TRUE(scenes.GetEntityGUIDFromTransform(oldTransform).is_nil());

    // Taken out of the scene's list directly, and another put in directly.
    auto& entities = scenes.GetCurrentScene()->entities;
    // Again no manager call. The look-ups that follow run without listing the entities first, so
    // they cannot rely on GetEntityList to refresh the maps.
    std::erase(entities, removed);
    expectGone(removed, removedId, "a direct removal");
    const auto direct = std::make_shared<ZelvarEngine::GameEntity>("direct");
    entities.push_back(direct);
    // Listing is how the test learns the id of an entity it put in directly; push_back placed it
    // last, hence back().
    const ZelvarEngine::Guid directId = scenes.GetEntityList().back().uuid;
    expectFound(direct, directId, "a direct addition");

    // A scene opened from its file: the new entities are found, the old ones are not.
    ASSERT_TRUE(scenes.SaveCurrentSceneAs("Saved", "Assets/Saved.zscene"));
    ASSERT_TRUE(scenes.LoadScene("Assets/Saved.zscene"));
    // The local kept still owns the old object, whose UUID is also in the file. The load creates a
    // new object under that UUID, so the old transform must no longer match.
    EXPECT_TRUE(scenes.GetEntityGUIDFromTransform(kept->transform).is_nil()) << "the old entity is gone";
    const auto loaded = scenes.GetEntityList();
    // Two remain, kept and direct, since removed was erased before the save.
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].uuid, keptId) << "the file keeps the UUIDs";
    expectFound(loaded[0].entity, keptId, "a load");
    // An id given while listing is saved just like one returned by AddEntity.
    expectFound(loaded[1].entity, directId, "a load");
}

// Covers the whole life of a registration: firing, unregistering, and calls made after ShutDown.
TEST_F(SceneManagerTest, CallbacksFireUntilUnregisteredAlsoAfterShutDown)
{
    int renderRequests = 0;
    std::vector<bool> rayTracingStates;
    const uint64_t render = scenes.RegisterRequestRenderCallback([&] { ++renderRequests; });
    // Records the ray tracing flag at each firing, so the vector shows both how often the callback
    // ran and what state it saw.
    const uint64_t settings = scenes.RegisterRenderSettingChangedCallback(
        [&](const auto& scene) { rayTracingStates.push_back(scene->rayTracingSupportEnabled); });
    // Ids differ even between the two kinds of callback.
    EXPECT_NE(render, settings);

    scenes.RequestRender();
    scenes.SetRayTracingSupportEnabled(true);
    scenes.SetHybridSupportEnabled(true);
    EXPECT_EQ(renderRequests, 1);
    // The first entry comes from the ray tracing switch. The second comes from the hybrid switch,
    // which fires the same callback while the ray tracing flag is still true.
    EXPECT_EQ(rayTracingStates, (std::vector<bool>{true, true}));
    EXPECT_TRUE(scenes.GetCurrentScene()->hybridSupportEnabled);

    scenes.UnregisterRequestRenderCallback(render);
    scenes.RequestRender();
    EXPECT_EQ(renderRequests, 1);

    // After ShutDown, unregistering a known id and one this test was never given must both be
    // harmless, and the scene must stay usable.
    scenes.ShutDown();
    scenes.UnregisterRenderSettingChangedCallback(settings);
    scenes.UnregisterSceneLoadedCallback(12345);
    scenes.SetRayTracingSupportEnabled(false);
    // Still two entries: the setter ran after its listener was unregistered.
    EXPECT_EQ(rayTracingStates.size(), 2u);
    EXPECT_NE(scenes.GetCurrentScene(), nullptr);
}

// Separates writing a scene from opening it: only opening may fire the loaded callback or change
// the current path.
TEST_F(SceneManagerTest, LoadingFiresSceneLoadedAndEntityListChanged)
{
    ASSERT_TRUE(scenes.CreateScene("Level", "Assets/Level.zscene", false));
    EXPECT_TRUE(loadedScenes.empty()) << "created without opening";
    EXPECT_EQ(scenes.GetCurrentScenePath(), "");

    ASSERT_TRUE(scenes.LoadScene("Assets/Level.zscene"));
    ASSERT_EQ(loadedScenes.size(), 1u);
    EXPECT_EQ(loadedScenes[0], scenes.GetCurrentScene());
    // Exactly one notification for the load, and none from the earlier creation.
    EXPECT_EQ(entityListChanges, 1);
    EXPECT_EQ(scenes.GetCurrentScenePath(), "Assets/Level.zscene");

    // An empty path opens a scene without a file. It counts as a load, so the callback fires a
    // second time.
    ASSERT_TRUE(scenes.LoadScene(""));
    EXPECT_EQ(scenes.GetCurrentScenePath(), "");
    EXPECT_EQ(loadedScenes.size(), 2u);
}

TEST_F(SceneManagerTest, CreateSceneOpensWhenAsked)
{
    // The last argument asks for the new scene to be opened at once, which fires the loaded
    // callback once.
    ASSERT_TRUE(scenes.CreateScene("Level2", "Assets/Levels/Level2.zscene", true));
    EXPECT_TRUE(std::filesystem::exists(project.Root() / "Assets/Levels/Level2.zscene"));
    // The metadata file's name is the full scene file name with .json appended, not a replaced
    // extension.
    EXPECT_TRUE(std::filesystem::exists(project.Root() / "Assets/Levels/Level2.zscene.json"));
    EXPECT_EQ(scenes.GetCurrentScenePath(), "Assets/Levels/Level2.zscene");
    EXPECT_EQ(loadedScenes.size(), 1u);
}

// The default scene has no path, so a plain save has to choose one, and that path becomes the
// current one.
TEST_F(SceneManagerTest, SavingTheDefaultSceneGivesItAFile)
{
    ASSERT_TRUE(scenes.SaveCurrentScene());
    EXPECT_EQ(scenes.GetCurrentScenePath(), "Assets/Untitled_0.zscene");
    EXPECT_TRUE(std::filesystem::exists(project.Root() / "Assets/Untitled_0.zscene"));
}

// Does nothing when updated; it exists so that the removed-behaviour row has something to remove.
struct IdleBehaviour : ZelvarEngine::Behaviour
{
    void Update(float /*seconds*/) override {}
};

// Every change of the open scene leaves it unsaved until it is saved or another scene opens.
TEST_F(SceneManagerTest, TracksUnsavedChangesUntilSavedOrReplaced)
{
    int statusChanges = 0;
    scenes.RegisterSceneStatusChangedCallback([&] { ++statusChanges; });
    const auto entity = std::make_shared<ZelvarEngine::GameEntity>("crate");
    const auto behaviour = std::make_shared<IdleBehaviour>();
    const auto nothing = [] {};
    // Each row is one kind of edit. Its prepare step sets up what the edit needs, such as an
    // entity to remove, and the save that follows clears the unsaved state this causes.
    const struct
    {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> edit;
    } edits[] = {
        {"added entity", nothing, [&] { scenes.AddEntity(entity); }},
        {"removed entity", [&] { scenes.AddEntity(entity); },
         [&] { scenes.RemoveEntity(scenes.GetEntityList().at(0).uuid); }},
        {"removed behaviour", [&] { scenes.GetCurrentScene()->behaviours.push_back(behaviour); },
         [&] { scenes.RemoveBehaviour(behaviour); }},
        {"ray tracing switched", nothing, [&] { scenes.SetRayTracingSupportEnabled(true); }},
        {"hybrid switched", nothing, [&] { scenes.SetHybridSupportEnabled(true); }},
        {"edited in place", nothing, [&] { scenes.MarkSceneChanged(); }},
    };
    for (const auto& [what, prepare, edit] : edits)
    {
        // Starts each row from a fresh scene, so the crate added by one row is not still listed in
        // the next.
        ASSERT_TRUE(scenes.LoadScene(std::string())) << what;
        prepare();
        ASSERT_TRUE(scenes.SaveCurrentScene()) << what;
        EXPECT_FALSE(scenes.HasUnsavedChanges()) << what;
        // Read after the save, because loading, preparing and saving may notify too. Only the
        // edit's own single notification is measured.
        const int before = statusChanges;
        edit();
        EXPECT_TRUE(scenes.HasUnsavedChanges()) << what;
        EXPECT_EQ(statusChanges, before + 1) << what;
    }

    // Makes sure there is something unsaved before the open that must clear it.
    scenes.MarkSceneChanged();
    ASSERT_TRUE(scenes.CreateScene("Level2", "Assets/Level2.zscene", true));
    EXPECT_FALSE(scenes.HasUnsavedChanges()) << "a newly opened scene has nothing unsaved";
    scenes.MarkSceneChanged();
    // Reopening the file that is already open also discards the unsaved mark.
    ASSERT_TRUE(scenes.LoadScene("Assets/Level2.zscene"));
    EXPECT_FALSE(scenes.HasUnsavedChanges());
}

TEST_F(SceneManagerTest, TheFirstSaveOfTheDefaultSceneTellsItsNewPath)
{
    std::vector<std::string> paths;
    // Reads the path inside the callback, so the test fails if listeners are told before the new
    // path is set.
    scenes.RegisterSceneStatusChangedCallback([&] { paths.push_back(scenes.GetCurrentScenePath()); });
    ASSERT_TRUE(scenes.SaveCurrentScene());
    // One element means one notification for the whole save.
    EXPECT_EQ(paths, std::vector<std::string>{"Assets/Untitled_0.zscene"});
}

TEST_F(SceneManagerTest, AFailedSaveNamesTheFileAndTheReasonAndKeepsTheChanges)
{
    ASSERT_TRUE(scenes.CreateScene("Level", "Assets/Level.zscene", true));
    scenes.AddEntity(std::make_shared<ZelvarEngine::GameEntity>("crate"));
    // A folder where the scene file should be cannot be replaced by it.
    std::filesystem::remove(project.Root() / "Assets/Level.zscene");
    // The subfolder makes the blocking directory non-empty, so it cannot simply be swapped for the
    // file.
    std::filesystem::create_directories(project.Root() / "Assets/Level.zscene/kept");
    LogRecorder log;
    std::string error;
    EXPECT_FALSE(scenes.SaveCurrentScene(&error));
    EXPECT_NE(error.find((project.Root() / "Assets/Level.zscene").string()), std::string::npos) << error;
    // This is the system's own error text, passed on to the caller.
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
    // The log must carry the same message that the caller received.
    EXPECT_TRUE(log.HasError({error})) << log.Dump();
    // After a failed save the edits, path and entity are all still there, so the user can try
    // again.
    EXPECT_TRUE(scenes.HasUnsavedChanges());
    EXPECT_EQ(scenes.GetCurrentScenePath(), "Assets/Level.zscene");
    EXPECT_EQ(scenes.GetEntityList().size(), 1u);
}

TEST_F(SceneManagerTest, SaveAsWritesANewFileAndLeavesTheOldOne)
{
    ASSERT_TRUE(scenes.CreateScene("Level", "Assets/Level.zscene", true));
    // Taken before the edit, so the later comparison shows that the crate went only into the copy.
    const std::string original = TestProject::Read(project.Root() / "Assets/Level.zscene");
    scenes.AddEntity(std::make_shared<ZelvarEngine::GameEntity>("crate"));

    ASSERT_TRUE(scenes.SaveCurrentSceneAs("Copy", "Assets/Levels/Copy.zscene"));
    EXPECT_EQ(scenes.GetCurrentScenePath(), "Assets/Levels/Copy.zscene");
    EXPECT_FALSE(scenes.HasUnsavedChanges());
    EXPECT_EQ(TestProject::Read(project.Root() / "Assets/Level.zscene"), original);

    // A second manager has nothing in memory, so what it reports comes from the file alone.
    EngineSceneManager reader(project.Root(), nullptr);
    ASSERT_TRUE(reader.LoadScene("Assets/Levels/Copy.zscene"));
    ASSERT_EQ(reader.GetEntityList().size(), 1u);
    EXPECT_EQ(reader.GetEntityList()[0].entity->name, "crate");
    EXPECT_EQ(reader.GetEntityList()[0].uuid, scenes.GetEntityList()[0].uuid);
}

// One refused request. The strings that may hold a NUL are std::string, and expectedError is a
// fragment to find in the message, not the full text.
struct RefusedScene
{
    const char* name;
    std::string sceneName;
    std::string path;
    const char* expectedError;
};

class RefusedSceneTest : public ::testing::TestWithParam<RefusedScene>
{
};

TEST_P(RefusedSceneTest, WritesNothing)
{
    TestProject project;
    // Gives the Existing case a file to collide with; its short content would reveal an overwrite
    // in any case.
    project.Write("Assets/Taken.zscene", "{}");
    EngineSceneManager scenes(project.Root(), nullptr);
    LogRecorder log;
    EXPECT_FALSE(scenes.CreateScene(GetParam().sceneName, GetParam().path, true));
    EXPECT_TRUE(log.HasError({GetParam().expectedError})) << log.Dump();
    // Saving the open scene under a new name follows the same rules.
    scenes.MarkSceneChanged();
    std::string error;
    EXPECT_FALSE(scenes.SaveCurrentSceneAs(GetParam().sceneName, GetParam().path, &error));
    EXPECT_NE(error.find(GetParam().expectedError), std::string::npos) << error;
    // The refused save must leave the scene unsaved and, as checked below, still without a path.
    EXPECT_TRUE(scenes.HasUnsavedChanges());
    EXPECT_EQ(TestProject::Read(project.Root() / "Assets/Taken.zscene"), "{}");
    // Assets/../Escaped.zscene resolves to this place in the project root, so a check of the
    // path's prefix alone would let it through.
    EXPECT_FALSE(std::filesystem::exists(project.Root() / "Escaped.zscene"));
    EXPECT_EQ(scenes.GetCurrentScenePath(), "");
}

// The NUL name passes its length, 3, or the string would end after "A". In the last case the scene
// file name has 245 + 7 = 252 characters, and .json makes the metadata name 257, over the usual
// limit of 255, so a check of the scene name alone would miss it.
INSTANTIATE_TEST_SUITE_P(
    CreateScene, RefusedSceneTest,
    ::testing::Values(
        RefusedScene{"EmptyName", "", "Assets/A.zscene", "name"},
        RefusedScene{"NameWithSlash", "a/b", "Assets/A.zscene", "separators"},
        RefusedScene{"NameWithBackslash", "a\\b", "Assets/A.zscene", "separators"},
        RefusedScene{"DotDotName", "..", "Assets/A.zscene", "\"..\""},
        RefusedScene{"OutsideAssets", "Escaped", "Escaped.zscene", "Assets folder"},
        RefusedScene{"TraversalOut", "Escaped", "Assets/../Escaped.zscene", "Assets folder"},
        RefusedScene{"AbsoluteOutside", "Escaped", "/tmp/Escaped.zscene", "Assets folder"},
        RefusedScene{"WrongExtension", "Level", "Assets/Level.json", ".zscene"},
        RefusedScene{"Existing", "Taken", "Assets/Taken.zscene", "exists"},
        RefusedScene{"NameWithNul", std::string("A\0B", 3), "Assets/A.zscene", "control characters"},
        RefusedScene{"NameWithNewline", "A\nB", "Assets/A.zscene", "control characters"},
        RefusedScene{"NameWithEscape", "A\x1b[2JB", "Assets/A.zscene", "control characters"},
        RefusedScene{"DotName", ".", "Assets/A.zscene", "\".\""},
        RefusedScene{"HiddenName", ".Level", "Assets/A.zscene", "start with"},
        RefusedScene{"FileNameWithNewline", "Level", "Assets/A\nB.zscene", "control characters"},
        RefusedScene{"MetadataNameTooLong", "Level", "Assets/" + std::string(245, 'n') + ".zscene",
                     "too long"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SceneManager, ARelativeProjectPathCreatesScenesInsideTheProject)
{
    TestProject project;
    // Relative to the working directory of the test run, which must not change while the manager
    // is in use.
    const std::filesystem::path relative = std::filesystem::relative(project.Root());
    ASSERT_TRUE(relative.is_relative());
    EngineSceneManager scenes(relative, nullptr);
    ASSERT_TRUE(scenes.CreateScene("Level", "Assets/Level.zscene", false));
    EXPECT_TRUE(std::filesystem::exists(project.Assets() / "Level.zscene"));
    EXPECT_TRUE(std::filesystem::exists(project.Assets() / "Level.zscene.json"));
}

TEST(SceneManager, RefusesToOpenScenesOutsideTheProject)
{
    TestProject project;
    TestProject other;
    // The file really exists, so the refusal comes from its location and not from a failed read.
    other.Write("Assets/Elsewhere.zscene", R"({"version": 1})");
    EngineSceneManager scenes(project.Root(), nullptr);
    LogRecorder log;
    EXPECT_FALSE(scenes.LoadScene((other.Root() / "Assets/Elsewhere.zscene").string()));
    // Tries the same escape with a relative path that climbs out of the root.
    EXPECT_FALSE(scenes.LoadScene("../" + other.Root().filename().string() + "/Assets/Elsewhere.zscene"));
    EXPECT_TRUE(log.HasError({"outside the project"})) << log.Dump();
    // A path inside the project gets past the location check but still fails, with an error that
    // names the file.
    EXPECT_FALSE(scenes.LoadScene("Assets/Missing.zscene"));
    EXPECT_TRUE(log.HasError({"Missing.zscene"})) << log.Dump();
}
}  // namespace
}  // namespace ZelvarEditor::Core
