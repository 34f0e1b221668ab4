// The recovery copy of unsaved work: what is written reads back whole, the scene it holds opens
// as the open scene with its changes unsaved, and a copy that is corrupt, newer, another
// project's or naming files outside Assets is refused with the reason.
#include "TestProject.h"

#include <ZelvarEditor/EngineSceneManager.h>
#include <ZelvarEditor/RecoveryCopy.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace ZelvarEditor::Core
{
namespace
{
using Testing::TestProject;

// gtest builds a new fixture for each test, so a copy written or refused in one test is never on
// disk when the next one starts.
class RecoveryCopyTest : public ::testing::Test
{
protected:
    // The member project is constructed before this body runs, so its root exists here. The
    // manager is a temporary: only the files it leaves on disk reach the tests, and SampleCopy
    // needs Main.zscene to be there.
    RecoveryCopyTest()
    {
        EngineSceneManager(project.Root(), nullptr).CreateScene("Main", "Assets/Scenes/Main.zscene", false);
        project.Write("Assets/Materials/Red.zmat", "{}");
    }

    // A copy of the scene Main changed to hold one entity, and of one material.
    RecoveryCopy SampleCopy()
    {
        // A manager of its own changes the scene and is gone on return. Nothing here saves, so the
        // entity "Kept" lives only in the returned copy while Main.zscene on disk stays without
        // it, just as with unsaved work.
        EngineSceneManager scenes(project.Root(), nullptr);
        EXPECT_TRUE(scenes.LoadScene("Assets/Scenes/Main.zscene"));
        scenes.AddEntity(std::make_shared<ZelvarEngine::GameEntity>("Kept"));
        RecoveryCopy copy;
        // A fixed time instead of the clock, so the value read back can be compared exactly.
        copy.savedAt = 1'700'000'000;
        copy.scenePath = "Assets/Scenes/Main.zscene";
        copy.sceneChanged = true;
        // Written after AddEntity, since the stream holds the scene as it is at this call.
        copy.scene = scenes.WriteCurrentScene();
        ZelvarEngine::SerializationStream material;
        material.SetString("shader", "287431c4-fdc8-5a42-92f8-f100fbb8d1d7");
        copy.materials.push_back({"Assets/Materials/Red.zmat", material});
        return copy;
    }

    TestProject project;
};

TEST_F(RecoveryCopyTest, AWrittenCopyReadsBackWholeBesideTheProjectsPreferences)
{
    std::string error;
    RecoveryCopy read;
    // With no file yet the answer is None, which callers can tell from Refused, the answer for a
    // file that is there but unusable.
    EXPECT_EQ(ReadRecoveryCopy(project.Root(), read, error), RecoveryRead::None);
    const RecoveryCopy written = SampleCopy();
    ASSERT_TRUE(WriteRecoveryCopy(project.Root(), written, error)) << error;
    EXPECT_EQ(RecoveryFilePath(project.Root()).parent_path(), project.Root()) << "never inside Assets";

    ASSERT_EQ(ReadRecoveryCopy(project.Root(), read, error), RecoveryRead::Read) << error;
    EXPECT_EQ(read.savedAt, written.savedAt);
    EXPECT_EQ(read.scenePath, written.scenePath);
    EXPECT_TRUE(read.sceneChanged);
    // The streams are compared through their text, which covers all the nested content without
    // naming each key.
    EXPECT_EQ(read.scene.ToString(), written.scene.ToString());
    ASSERT_EQ(read.materials.size(), 1u);
    EXPECT_EQ(read.materials[0].path, "Assets/Materials/Red.zmat");
    EXPECT_EQ(read.materials[0].content.ToString(), written.materials[0].content.ToString());

    // Removing the copy brings back the state the test began with: the next read finds None, not
    // an error.
    RemoveRecoveryCopy(project.Root());
    EXPECT_EQ(ReadRecoveryCopy(project.Root(), read, error), RecoveryRead::None);
}

TEST_F(RecoveryCopyTest, TheRecoveredSceneOpensWithItsChangesUnsavedAtItsPath)
{
    const RecoveryCopy copy = SampleCopy();
    EngineSceneManager scenes(project.Root(), nullptr);
    std::string error;
    // The scene comes from the copy's stream, not from the file at scenePath, which still has no
    // entity. The single entity found below therefore proves which of the two was opened.
    ASSERT_TRUE(scenes.OpenUnsavedScene(copy.scene, copy.scenePath, error)) << error;
    EXPECT_TRUE(scenes.HasUnsavedChanges());
    EXPECT_EQ(scenes.GetCurrentScenePath(), copy.scenePath);
    ASSERT_EQ(scenes.GetEntityList().size(), 1u);
    EXPECT_EQ(scenes.GetEntityList()[0].entity->name, "Kept");
    EXPECT_EQ(scenes.WriteCurrentScene().ToString(), copy.scene.ToString()) << "exactly as it was";

    // The scene object itself is remembered, so the comparison at the end notices a replaced scene
    // even if its content were equal.
    const auto before = scenes.GetCurrentScene();
    // Each refused call has one thing wrong: here a good scene with a path that leaves the
    // project, below a good path with a stream whose version is 99.
    EXPECT_FALSE(scenes.OpenUnsavedScene(copy.scene, "../outside.zscene", error));
    ZelvarEngine::SerializationStream notAScene;
    notAScene.SetInt("version", 99);
    EXPECT_FALSE(scenes.OpenUnsavedScene(notAScene, copy.scenePath, error));
    EXPECT_EQ(scenes.GetCurrentScene(), before) << "a refused copy leaves the open scene";
}

TEST_F(RecoveryCopyTest, CorruptForeignAndHostileCopiesAreRefusedWithTheReason)
{
    std::string error;
    ASSERT_TRUE(WriteRecoveryCopy(project.Root(), SampleCopy(), error)) << error;
    // The text of a valid copy is the base of most cases. Each changes one thing in it, so the
    // refusal can be put down to that change.
    const std::string good = TestProject::Read(RecoveryFilePath(project.Root()));
    // Changes the first occurrence in a fresh copy of the good text. If the piece is not there,
    // the result is a text that is no JSON and names the piece, so a change in the written format
    // does not leave a case quietly testing the unchanged copy.
    const auto replaced = [&good](const std::string& from, const std::string& to)
    {
        std::string text = good;
        const size_t at = text.find(from);
        return at == std::string::npos ? std::string("not found: ") + from
                                       : text.replace(at, from.size(), to);
    };
    const struct
    {
        const char* name;
        std::string content;
        // A part of the expected message, searched for in the error; the full wording may change
        // around it.
        const char* reason;
    } cases[] = {
        {"cut short", good.substr(0, good.size() / 2), "cannot be restored"},
        {"not JSON", "\x01\x02 garbage", "cannot be restored"},
        {"another program's JSON", "{\"scenes\": []}", "not a recovery copy"},
        {"a newer editor's", replaced("\"version\": 1", "\"version\": 7"), "version"},
        {"another project's",
         replaced(std::filesystem::weakly_canonical(project.Root()).string(), "/somewhere/else"),
         "another project"},
        {"a scene outside Assets", replaced("Assets/Scenes/Main.zscene", "../../etc/passwd.zscene"),
         "not a scene file inside"},
        {"a material outside Assets", replaced("Assets/Materials/Red.zmat", "/etc/shadow.zmat"),
         "not a material file inside"},
        {"a material of another kind", replaced("Assets/Materials/Red.zmat", "Assets/Scenes/Main.zscene"),
         "not a material file inside"},
        {"a material that is no object", replaced("\"materials\": [", "\"materials\": [7, "),
         "not a list of materials"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The temporary stream is closed at the end of this statement, so the whole content is on
        // disk before the read below. Truncating matters because the cases differ in length and
        // share one file.
        std::ofstream(RecoveryFilePath(project.Root()), std::ios::binary | std::ios::trunc) << c.content;
        RecoveryCopy read;
        // Cleared so that a reason left by the case before cannot satisfy the checks below.
        error.clear();
        EXPECT_EQ(ReadRecoveryCopy(project.Root(), read, error), RecoveryRead::Refused);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(RecoveryFilePath(project.Root()).string()), std::string::npos) << error;
        EXPECT_TRUE(read.materials.empty() && !read.sceneChanged) << "nothing of a refused copy is used";
    }

    // The last refused copy is still on disk here. Setting it aside frees the recovery path, so
    // the next read gives None, yet the file is kept under another name instead of being deleted.
    SetRefusedRecoveryCopyAside(project.Root());
    RecoveryCopy read;
    EXPECT_EQ(ReadRecoveryCopy(project.Root(), read, error), RecoveryRead::None);
    EXPECT_TRUE(std::filesystem::exists(project.Root() / "ZelvarEditorRecovery.refused.json"));
}
}  // namespace
}  // namespace ZelvarEditor::Core
