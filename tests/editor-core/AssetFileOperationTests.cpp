// Moving, renaming, deleting, importing and creating folders: assets travel with their
// metadata, nothing is overwritten, and nothing outside the Assets folder is touched.
#include "TestProject.h"

#include <ZelvarEditor/AssetRegistry.h>

#include <ZelvarEngine/Platform/AtomicFile.h>

#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <functional>

namespace ZelvarEditor::Core
{
namespace
{
using Testing::LogRecorder;
using Testing::TestProject;

// A project with a texture in Assets/Textures, an empty Assets/Other folder and a file
// beside the Assets folder that no operation may reach.
class AssetFileTest : public ::testing::Test
{
protected:
    // The project starts bare and receives a single texture, so the entry at index 0 is known to
    // be that texture and any stray registration shows up in the count. The files are placed
    // before LoadAssets, which is what registers them.
    AssetFileTest()
    {
        std::filesystem::create_directories(project.Assets() / "Textures");
        // The metadata is copied too, so the texture arrives with an existing UUID that the tests
        // can follow.
        for (const char* file : {"Checker.png", "Checker.png.json"})
        {
            std::filesystem::copy_file(Testing::SampleProjectSource() / "Assets/Textures" / file,
                                       project.Assets() / "Textures" / file);
        }
        std::filesystem::create_directories(project.Assets() / "Other");
        project.Write("Secret.txt", "keep");
        registry.LoadAssets();
        // Remembered from the first load: a later entry with another UUID would mean the asset was
        // registered anew instead of being carried along. at() throws if nothing was loaded.
        uuid = registry.GetAllTextureEntries().at(0).uuid;
    }

    std::filesystem::path At(const std::string& relative) const { return project.Assets() / relative; }
    // Follows links, so a dangling link counts as absent; checks on a link itself use is_symlink
    // instead.
    bool Exists(const std::string& relative) const { return std::filesystem::exists(At(relative)); }
    // The texture is registered under its first UUID, named after its file.
    void ExpectTextureNamed(const std::string& name) const
    {
        const auto entries = registry.GetAllTextureEntries();
        // Guards the index below, and also catches an asset registered twice or a stray file taken
        // for a texture.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].uuid, uuid);
        EXPECT_EQ(entries[0].name, name);
    }

    // Declared before registry, whose initializer reads the project's root; in reverse, the
    // registry is also destroyed before the project.
    TestProject project{false};
    AssetRegistry registry{project.Root(), nullptr, nullptr};
    ZelvarEngine::Guid uuid;
};

TEST_F(AssetFileTest, MoveCarriesTheMetadata)
{
    // Uses absolute paths; other tests pass paths relative to Assets, and both forms must work.
    ASSERT_TRUE(AssetRegistry_MovePath(registry, At("Textures/Checker.png").string(), At("Other").string()));
    EXPECT_FALSE(Exists("Textures/Checker.png"));
    EXPECT_FALSE(Exists("Textures/Checker.png.json"));
    EXPECT_TRUE(Exists("Other/Checker.png"));
    EXPECT_TRUE(Exists("Other/Checker.png.json"));
    ExpectTextureNamed("Checker");
}

TEST_F(AssetFileTest, MovingAFolderCarriesItsContents)
{
    ASSERT_TRUE(AssetRegistry_MovePath(registry, At("Textures").string(), At("Other").string()));
    EXPECT_TRUE(Exists("Other/Textures/Checker.png.json"));
    // Deleting through the new path empties the registry only if the texture's entry was given
    // that path when its folder moved.
    ASSERT_TRUE(AssetRegistry_DeletePath(registry, "Other/Textures/Checker.png"));
    EXPECT_TRUE(registry.GetAllTextureEntries().empty()) << "the registry followed the move";
}

TEST_F(AssetFileTest, RenameKeepsTheExtensionAndTheUUID)
{
    // The new name comes without an extension; .png is kept from the old one.
    ASSERT_TRUE(AssetRegistry_RenamePath(registry, At("Textures/Checker.png").string(), "Board"));
    EXPECT_TRUE(Exists("Textures/Board.png"));
    EXPECT_TRUE(Exists("Textures/Board.png.json"));
    EXPECT_FALSE(Exists("Textures/Checker.png.json"));
    ExpectTextureNamed("Board");

    // A second registry knows only what is on disk, so it shows that the UUID was kept in the
    // moved metadata and not just in memory.
    AssetRegistry reloaded(project.Root(), nullptr, nullptr);
    reloaded.LoadAssets();
    EXPECT_EQ(reloaded.GetAllTextureEntries().at(0).uuid, uuid) << "the UUID travelled with the file";
}

TEST_F(AssetFileTest, DeleteRemovesFileAndMetadata)
{
    ASSERT_TRUE(AssetRegistry_DeletePath(registry, "Textures/Checker.png"));
    EXPECT_FALSE(Exists("Textures/Checker.png"));
    EXPECT_FALSE(Exists("Textures/Checker.png.json"));
    EXPECT_EQ(registry.GetTexture(uuid), nullptr);

    // The folder is empty by now and is deleted through its absolute path, which shows that
    // folders are accepted as well as files.
    ASSERT_TRUE(AssetRegistry_DeletePath(registry, At("Textures").string()));
    EXPECT_FALSE(Exists("Textures"));
}

// One operation that must fail, with the message it must give. The test body prepares the files
// and checks afterwards that they are unchanged, so a case supplies only the call.
struct RefusedOperation
{
    const char* name;
    // Cases print as their name in test listings.
    friend void PrintTo(const RefusedOperation& testCase, std::ostream* os) { *os << testCase.name; }
    // Receives the project as well, so that a case can build absolute paths or add files of its
    // own before the call.
    std::function<bool(AssetRegistry&, const TestProject&)> operation;
    // A fragment of the logged error, not the whole message. It ties the refusal to its intended
    // reason, since a bare false could come from any other check.
    const char* expectedError;
};

class RefusedOperationTest : public AssetFileTest, public ::testing::WithParamInterface<RefusedOperation>
{
};

TEST_P(RefusedOperationTest, ChangesNothing)
{
    // Occupies the target of the case that moves Checker.png into Other. It is written for every
    // case but after LoadAssets, so the registry does not count it as a second texture.
    project.Write("Assets/Other/Checker.png", "occupied");
    LogRecorder log;
    EXPECT_FALSE(GetParam().operation(registry, project));
    EXPECT_TRUE(log.HasError({GetParam().expectedError})) << log.Dump();
    EXPECT_TRUE(Exists("Textures/Checker.png"));
    EXPECT_TRUE(Exists("Textures/Checker.png.json"));
    // The text differs from any picture, so an overwrite would show at once.
    EXPECT_EQ(TestProject::Read(At("Other/Checker.png")), "occupied");
    EXPECT_EQ(TestProject::Read(project.Root() / "Secret.txt"), "keep");
    ExpectTextureNamed("Checker");
}

std::string Abs(const TestProject& project, const std::string& relative)
{
    // Starts at the project's root rather than at Assets, so that cases can also name Secret.txt,
    // which lies beside that folder.
    return (project.Root() / relative).string();
}

INSTANTIATE_TEST_SUITE_P(
    AssetFiles, RefusedOperationTest,
    ::testing::Values(
        RefusedOperation{"MoveOverAnExistingFile",
                         [](auto& r, auto& p) {
                             return AssetRegistry_MovePath(r, Abs(p, "Assets/Textures/Checker.png"),
                                                           Abs(p, "Assets/Other"));
                         },
                         "exists"},
        RefusedOperation{"MoveOutOfAssets",
                         [](auto& r, auto& p) {
                             // The root is the parent of Assets, so this target exists and is a
                             // folder: only its place rules it out.
                             return AssetRegistry_MovePath(r, Abs(p, "Assets/Textures/Checker.png"),
                                                           p.Root().string());
                         },
                         "inside the project's Assets folder"},
        RefusedOperation{"MoveOutByTraversal",
                         [](auto& r, auto&)
                         { return AssetRegistry_MovePath(r, "Textures/Checker.png", "Textures/../.."); },
                         "inside the project's Assets folder"},
        RefusedOperation{"MoveSomethingOutside",
                         [](auto& r, auto& p)
                         { return AssetRegistry_MovePath(r, Abs(p, "Secret.txt"), Abs(p, "Assets/Other")); },
                         "inside the project's Assets folder"},
        RefusedOperation{"MoveAFolderIntoItself",
                         [](auto& r, auto& p) {
                             // Source and destination are the same folder, the shortest way to ask
                             // for a folder inside itself.
                             return AssetRegistry_MovePath(r, Abs(p, "Assets/Textures"),
                                                           Abs(p, "Assets/Textures"));
                         },
                         "into itself"},
        RefusedOperation{"MoveIntoAFile",
                         [](auto& r, auto&) {
                             // The target exists but is a file, so the move must be refused rather
                             // than replace it.
                             return AssetRegistry_MovePath(r, "Textures/Checker.png",
                                                           "Textures/Checker.png.json");
                         },
                         "not a folder"},
        RefusedOperation{"RenameOntoAnExistingFile",
                         [](auto& r, auto& p)
                         {
                             // The extension is kept on renaming, so "Taken" becomes Taken.png and
                             // collides with this copy.
                             std::filesystem::copy_file(p.Assets() / "Other/Checker.png",
                                                        p.Assets() / "Textures/Taken.png");
                             return AssetRegistry_RenamePath(r, Abs(p, "Assets/Textures/Checker.png"),
                                                             "Taken");
                         },
                         "exists"},
        RefusedOperation{"RenameWithASeparator",
                         [](auto& r, auto& p) {
                             return AssetRegistry_RenamePath(r, Abs(p, "Assets/Textures/Checker.png"),
                                                             "../../Secret");
                         },
                         "separators"},
        RefusedOperation{"RenameToDotDot",
                         [](auto& r, auto& p)
                         { return AssetRegistry_RenamePath(r, Abs(p, "Assets/Textures"), ".."); },
                         "\"..\""},
        RefusedOperation{"RenameWithANul",
                         [](auto& r, auto& p) {
                             // The explicit length of 3 keeps the NUL in the name. Built from the
                             // literal alone the string would end at it and be just "A", a valid
                             // name.
                             return AssetRegistry_RenamePath(r, Abs(p, "Assets/Textures/Checker.png"),
                                                             std::string("A\0B", 3));
                         },
                         "control characters"},
        RefusedOperation{"RenameWithANewline",
                         [](auto& r, auto& p) {
                             return AssetRegistry_RenamePath(r, Abs(p, "Assets/Textures/Checker.png"),
                                                             "A\nB");
                         },
                         "control characters"},
        RefusedOperation{"RenameWithADelete",
                         [](auto& r, auto& p)
                         { return AssetRegistry_RenamePath(r, Abs(p, "Assets/Textures"), "A\x7f"); },
                         "control characters"},
        RefusedOperation{"RenameToDot",
                         [](auto& r, auto& p)
                         { return AssetRegistry_RenamePath(r, Abs(p, "Assets/Textures/Checker.png"), "."); },
                         "\".\""},
        RefusedOperation{"RenameToAHiddenName",
                         [](auto& r, auto& p) {
                             // A leading dot would make the asset a hidden file.
                             return AssetRegistry_RenamePath(r, Abs(p, "Assets/Textures/Checker.png"),
                                                             ".Checker");
                         },
                         "start with"},
        RefusedOperation{"RenameBeyondTheMetadataNameLimit",
                         [](auto& r, auto& p) {
                             // 247 letters and ".png" make 251 bytes, which fits the usual limit
                             // of 255, but the metadata's ".json" brings it to 256. The limit that
                             // counts is therefore that of the longer name.
                             return AssetRegistry_RenamePath(r, Abs(p, "Assets/Textures/Checker.png"),
                                                             std::string(247, 'n'));
                         },
                         "too long"},
        RefusedOperation{"DeleteAnAssetWhoseMetadataNameIsAFolder",
                         [](auto& r, auto& p)
                         {
                             p.Write("Assets/Other/Odd.png", "odd");
                             // Writing a file below Odd.png.json makes that name a folder,
                             // standing where the asset's metadata would be. Deleting the asset
                             // must not take the folder and its contents with it.
                             p.Write("Assets/Other/Odd.png.json/inside.txt", "kept");
                             // The result is held back so that the case can check its own two
                             // files first; the test body does not know of them.
                             const bool deleted = AssetRegistry_DeletePath(r, "Other/Odd.png");
                             EXPECT_EQ(TestProject::Read(p.Assets() / "Other/Odd.png"), "odd");
                             EXPECT_EQ(TestProject::Read(p.Assets() / "Other/Odd.png.json/inside.txt"),
                                       "kept");
                             return deleted;
                         },
                         "is a folder"},
        RefusedOperation{"RenameToNothing",
                         [](auto& r, auto& p)
                         { return AssetRegistry_RenamePath(r, Abs(p, "Assets/Textures/Checker.png"), ""); },
                         "empty"},
        RefusedOperation{"RenameTheAssetsFolder",
                         [](auto& r, auto& p)
                         { return AssetRegistry_RenamePath(r, p.Assets().string(), "Stuff"); },
                         "no such file"},
        RefusedOperation{"DeleteOutside",
                         [](auto& r, auto&) { return AssetRegistry_DeletePath(r, "../Secret.txt"); },
                         "no such file"},
        RefusedOperation{"DeleteAbsoluteOutside",
                         [](auto& r, auto& p) { return AssetRegistry_DeletePath(r, Abs(p, "Secret.txt")); },
                         "no such file"},
        RefusedOperation{"DeleteTheAssetsFolder",
                         [](auto& r, auto&) { return AssetRegistry_DeletePath(r, "."); }, "no such file"},
        RefusedOperation{"DeleteMissing",
                         [](auto& r, auto&) { return AssetRegistry_DeletePath(r, "Nothing.png"); },
                         "no such file"},
        RefusedOperation{"RenameMetadataAlone",
                         [](auto& r, auto&)
                         { return AssetRegistry_RenamePath(r, "Textures/Checker.png.json", "Other"); },
                         "metadata of an asset"},
        RefusedOperation{"MoveMetadataAlone",
                         [](auto& r, auto&)
                         { return AssetRegistry_MovePath(r, "Textures/Checker.png.json", "Other"); },
                         "metadata of an asset"},
        RefusedOperation{"DeleteMetadataAlone",
                         [](auto& r, auto&)
                         { return AssetRegistry_DeletePath(r, "Textures/Checker.png.json"); },
                         "metadata of an asset"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(AssetFileTest, LinksOutOfTheAssetsFolderAreNotFollowed)
{
    // Through this link a path such as Escape/Secret.txt reads as if it lay within Assets but
    // leads to the project's root. Comparing the text of the path is not enough; the links in it
    // have to be resolved.
    std::filesystem::create_directory_symlink(project.Root(), At("Escape"));
    LogRecorder log;
    EXPECT_FALSE(AssetRegistry_DeletePath(registry, "Escape/Secret.txt"));
    // The target folder is the link here, so following it would carry the texture out of Assets.
    EXPECT_FALSE(AssetRegistry_MovePath(registry, "Textures/Checker.png", "Escape"));
    EXPECT_EQ(TestProject::Read(project.Root() / "Secret.txt"), "keep");
    EXPECT_TRUE(Exists("Textures/Checker.png"));
}

// Operations on a link act on the link itself: never on the asset or outside file it points at.
struct LinkOperation
{
    const char* name;
    friend void PrintTo(const LinkOperation& testCase, std::ostream* os) { *os << testCase.name; }
    const char* linkTarget;  // relative to Assets/Link.png
    // Takes the registry alone: the test body creates the link, under the same name in each case.
    std::function<bool(AssetRegistry&)> operation;
    const char* linkAfterwards;  // where the link is then, relative to Assets; "" when deleted
};

class LinkOperationTest : public AssetFileTest, public ::testing::WithParamInterface<LinkOperation>
{
};

TEST_P(LinkOperationTest, ActsOnTheLinkAlone)
{
    // A relative target is resolved from the link's own folder, which is Assets, so
    // "../Secret.txt" leads to the file beside it. The link is made after loading and has no
    // metadata of its own.
    std::filesystem::create_symlink(GetParam().linkTarget, At("Link.png"));
    // Both files are read beforehand, because an operation that followed the link would move,
    // delete or rewrite exactly these.
    const std::string texture = TestProject::Read(At("Textures/Checker.png"));
    const std::string metadata = TestProject::Read(At("Textures/Checker.png.json"));
    LogRecorder log;

    EXPECT_TRUE(GetParam().operation(registry)) << log.Dump();
    // Looks at the link without following it, so it also works for the dangling one, where
    // exists() would report nothing either way.
    EXPECT_FALSE(std::filesystem::is_symlink(At("Link.png")));
    if (*GetParam().linkAfterwards != '\0')
    {
        // Compares the stored target text without resolving it: the link must be moved as it is,
        // not rewritten for its new folder or replaced by a copy of its target.
        EXPECT_EQ(std::filesystem::read_symlink(At(GetParam().linkAfterwards)), GetParam().linkTarget);
    }
    EXPECT_EQ(TestProject::Read(At("Textures/Checker.png")), texture);
    EXPECT_EQ(TestProject::Read(At("Textures/Checker.png.json")), metadata);
    EXPECT_EQ(TestProject::Read(project.Root() / "Secret.txt"), "keep");
    // The asset keeps its name even when a link to it is renamed, so the registry must not take
    // the link's path for the asset's.
    ExpectTextureNamed("Checker");
}

INSTANTIATE_TEST_SUITE_P(
    AssetFiles, LinkOperationTest,
    ::testing::Values(LinkOperation{"RenameALinkToAnAsset", "Textures/Checker.png",
                                    [](auto& r)
                                    { return AssetRegistry_RenamePath(r, "Link.png", "Renamed"); },
                                    "Renamed.png"},
                      LinkOperation{"MoveALinkToAnAsset", "Textures/Checker.png",
                                    [](auto& r) { return AssetRegistry_MovePath(r, "Link.png", "Other"); },
                                    "Other/Link.png"},
                      LinkOperation{"DeleteALinkToAnAsset", "Textures/Checker.png",
                                    [](auto& r) { return AssetRegistry_DeletePath(r, "Link.png"); }, ""},
                      LinkOperation{"DeleteALinkToAnAssetFolder", "Textures",
                                    [](auto& r) { return AssetRegistry_DeletePath(r, "Link.png"); }, ""},
                      LinkOperation{"RenameALinkOutOfTheProject", "../Secret.txt",
                                    [](auto& r)
                                    { return AssetRegistry_RenamePath(r, "Link.png", "Renamed"); },
                                    "Renamed.png"},
                      LinkOperation{"DeleteALinkOutOfTheProject", "../Secret.txt",
                                    [](auto& r) { return AssetRegistry_DeletePath(r, "Link.png"); }, ""},
                      LinkOperation{"DeleteADanglingLink", "Missing.png",
                                    [](auto& r) { return AssetRegistry_DeletePath(r, "Link.png"); }, ""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(AssetFileTest, AnImportWhoseMetadataCannotBeWrittenLeavesNoCopy)
{
    // The copy's name fits the file-name limit; its metadata's name (".json" more) does not.
    const std::string name = std::string(251, 'l') + ".png";
    // 251 letters and ".png" give 255 bytes, the usual limit, so the source can be created; the
    // metadata's name would need 260.
    const auto source = project.Root() / name;
    // A real picture is used so that the metadata is the only thing that can make the import fail.
    std::filesystem::copy_file(Testing::SampleProjectSource() / "Assets/Textures/Bricks.png", source);
    LogRecorder log;

    EXPECT_FALSE(registry.ImportExternalFile(source.string(), "Other"));
    EXPECT_TRUE(log.HasError({"Cannot import", "metadata"})) << log.Dump();
    // The copy had a valid name and could be written first, so an empty folder means that a failed
    // import cleans up after itself.
    EXPECT_TRUE(std::filesystem::is_empty(At("Other")));
    ExpectTextureNamed("Checker");
}

TEST_F(AssetFileTest, LeftoversOfInterruptedSavesAreRemovedAndNeverTakenForAssets)
{
    // The name alone does not decide: the marker attribute set below is what tells an interrupted
    // save from a user's file of the same pattern.
    const std::string leftover = ".Checker.png.json.Ab3dE9xZ.tmp";
    // The JSON breaks off in the middle, as it would when a save is interrupted.
    project.Write("Assets/Textures/" + leftover, "{\"uuid\": ");
    // Sets the marker as an extended attribute with a one-byte value. It is asserted because
    // without it the file would be treated like the look-alike below, so the test needs a file
    // system that supports such attributes.
    ASSERT_EQ(::setxattr(At("Textures/" + leftover).c_str(), ZelvarEngine::Platform::kInterruptedSaveMarker,
                         "1", 1, 0),
              0);
    // A user's own files of such names carry no marker and stay.
    const std::string lookAlike = ".notes.20240101.tmp";
    project.Write("Assets/" + lookAlike, "my notes");
    const std::string link = ".Main.zscene.Zz9yY8xW.tmp";
    // Leads out of Assets to Secret.txt, so handling the link as a leftover by following it would
    // endanger that file.
    std::filesystem::create_symlink("../Secret.txt", At(link));
    LogRecorder log;

    // The constructor has loaded once already, before these files existed. This second load must
    // find them, and must not register the texture twice either.
    registry.LoadAssets();
    EXPECT_FALSE(Exists("Textures/" + leftover));
    // Metadata beside the leftover would show that it had been taken for an asset before it was
    // removed.
    EXPECT_FALSE(Exists("Textures/" + leftover + ".json"));
    EXPECT_TRUE(std::filesystem::is_symlink(At(link))) << "a link is never taken for a leftover";
    EXPECT_FALSE(Exists(link + ".json"));
    EXPECT_EQ(TestProject::Read(At(lookAlike)), "my notes");
    EXPECT_TRUE(log.HasWarning({"Removed", leftover})) << log.Dump();
    EXPECT_EQ(TestProject::Read(project.Root() / "Secret.txt"), "keep");
    EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    ExpectTextureNamed("Checker");
}

TEST_F(AssetFileTest, ImportCopiesWithFreshMetadataAndNeverOverwrites)
{
    const auto source = Testing::SampleProjectSource() / "Assets/Textures/Bricks.png";
    // The same source is imported twice, with the target given first relative to Assets and then
    // as an absolute path. The second copy finds Bricks.png in place and becomes Bricks_1.png.
    ASSERT_TRUE(registry.ImportExternalFile(source.string(), "Other"));
    ASSERT_TRUE(registry.ImportExternalFile(source.string(), At("Other").string()));
    EXPECT_TRUE(Exists("Other/Bricks.png.json"));
    EXPECT_TRUE(Exists("Other/Bricks_1.png.json"));
    const auto entries = registry.GetAllTextureEntries();
    // The fixture's texture and the two imports; the new entries follow the old one in the order
    // in which they were imported.
    ASSERT_EQ(entries.size(), 3u);
    // Different UUIDs show that each copy got metadata of its own: with the source's metadata
    // copied along, both would share one UUID and could not be told apart.
    EXPECT_NE(entries[1].uuid, entries[2].uuid);
    EXPECT_EQ(entries[2].name, "Bricks_1");

    LogRecorder log;
    // Three refusals for three reasons: a target outside Assets, a source that does not exist, and
    // a metadata file offered as an asset. Each must log exactly one error, which gives the count
    // of 3 below.
    EXPECT_FALSE(registry.ImportExternalFile(source.string(), "../"));
    EXPECT_FALSE(registry.ImportExternalFile((project.Root() / "Nothing.png").string(), "Other"));
    EXPECT_FALSE(
        registry.ImportExternalFile((project.Assets() / "Textures/Checker.png.json").string(), "Other"));
    EXPECT_EQ(log.Errors().size(), 3u) << log.Dump();
    EXPECT_FALSE(std::filesystem::exists(project.Root() / "Bricks.png"));
}

TEST_F(AssetFileTest, CreateFolderPicksAFreeName)
{
    // "." stands for the Assets folder itself. The first call takes "New Folder", the second finds
    // it in use and takes "New Folder 1"; numbering is per parent, so Other starts again with the
    // plain name.
    ASSERT_TRUE(registry.CreateFolder("."));
    ASSERT_TRUE(registry.CreateFolder("."));
    ASSERT_TRUE(registry.CreateFolder("Other"));
    EXPECT_TRUE(std::filesystem::is_directory(At("New Folder")));
    EXPECT_TRUE(std::filesystem::is_directory(At("New Folder 1")));
    EXPECT_TRUE(std::filesystem::is_directory(At("Other/New Folder")));
    LogRecorder log;
    // ".." would be the project's root, where the name is still free, so only the check on the
    // place can refuse it.
    EXPECT_FALSE(registry.CreateFolder(".."));
    EXPECT_FALSE(std::filesystem::exists(project.Root() / "New Folder"));
}
}  // namespace
}  // namespace ZelvarEditor::Core
