// Re-importing a model whose meshes were renamed, reordered, removed or whose metadata repeats
// another model's UUIDs: every reference that can be kept is kept, and what cannot is told.
#include "TestProject.h"

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/GuidGenerator.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZelvarEditor::Core
{
namespace
{
using Testing::LogRecorder;
using Testing::TestProject;

// An OBJ file with one triangle per name, as objects of those names.
std::string ObjOf(const std::vector<std::string>& names)
{
    // OBJ numbers vertices from 1 and counts on through the whole file, so object i uses the
    // vertices 3i+1 to 3i+3: the first face is "1 2 3", the second "4 5 6".
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
    {
        const std::string base = std::to_string(3 * i + 1);
        // The first vertex has z = i, so a triangle's shape follows its position in the file and
        // not its name. A mesh that moves to another position therefore keeps its name but changes
        // its shape.
        text += "o " + names[i] + "\nv 0 0 " + std::to_string(i) + "\nv 1 0 0\nv 0 1 0\nf " + base + " " +
                std::to_string(3 * i + 2) + " " + std::to_string(3 * i + 3) + "\n";
    }
    return text;
}

struct RenameCase
{
    std::string name;
    // gtest finds this by argument lookup and prints the name in its messages instead of the raw
    // bytes of the struct.
    friend void PrintTo(const RenameCase& testCase, std::ostream* os) { *os << testCase.name; }
    std::vector<std::string> before;
    std::vector<std::string> after;
    // For each mesh after the re-import, the mesh before it whose UUID and object it keeps (-1: new).
    std::vector<int> keeps;
    // Whether the re-import logs any warning at all; false demands that there is none.
    bool warns;
};

class RenamedMeshes : public ::testing::TestWithParam<RenameCase>
{
};

TEST_P(RenamedMeshes, KeepTheirUuidsAndObjectsOnReimport)
{
    const RenameCase& testCase = GetParam();
    TestProject project;
    project.Write("Assets/Ground.obj", ObjOf(testCase.before));
    AssetRegistry registry(project.Root(), nullptr, nullptr);
    registry.LoadAssets();
    // These entries are copies that share the mesh objects, so the old objects stay alive through
    // the re-import and can be compared with the new ones by pointer.
    const std::vector<MeshEntry> before = registry.GetAllMeshEntries();
    ASSERT_EQ(before.size(), testCase.before.size());

    project.Write("Assets/Ground.obj", ObjOf(testCase.after));
    // Created after the first load, so only what the re-import logs is judged against warns.
    LogRecorder log;
    // The model is named relative to the Assets folder, unlike the path given to Write, which
    // starts at the project root.
    ASSERT_TRUE(registry.ReimportModel("Ground.obj")) << log.Dump();

    const std::string metadata = TestProject::Read(project.Assets() / "Ground.obj.json");
    const std::vector<MeshEntry> after = registry.GetAllMeshEntries();
    ASSERT_EQ(after.size(), testCase.after.size());
    for (size_t i = 0; i < after.size(); ++i)
    {
        SCOPED_TRACE(testCase.after[i]);
        EXPECT_EQ(after[i].name, testCase.after[i]);
        // A new mesh must not take over the UUID of any old one, or references to the old mesh
        // would silently point to it. This branch also keeps -1 from being used as an index below.
        if (testCase.keeps[i] < 0)
        {
            for (const MeshEntry& old : before)
            {
                EXPECT_NE(after[i].uuid, old.uuid);
            }
            continue;
        }
        const MeshEntry& kept = before[static_cast<size_t>(testCase.keeps[i])];
        EXPECT_EQ(after[i].uuid, kept.uuid);
        EXPECT_EQ(after[i].object, kept.object) << "scenes keep drawing the same mesh object";
        // The kept UUID must also be in the metadata file, not only in the registry's memory,
        // which ends with the registry.
        EXPECT_NE(metadata.find(GuidGenerator::GUIDToString(kept.uuid)), std::string::npos) << metadata;
    }
    EXPECT_EQ(!log.Warnings().empty(), testCase.warns) << log.Dump();
}

// In OneOfTwoRenamed the name Wall is gone and Fence is new at the same position, so keeps is {0,
// 1}, and the guess is reported. In Reordered both names are still found, so Wall, now first,
// keeps entry 1 without a warning.
INSTANTIATE_TEST_SUITE_P(
    Reimport, RenamedMeshes,
    ::testing::Values(RenameCase{"Renamed", {"Ground"}, {"Floor"}, {0}, true},
                      RenameCase{"OneOfTwoRenamed", {"Ground", "Wall"}, {"Ground", "Fence"}, {0, 1}, true},
                      RenameCase{"Reordered", {"Ground", "Wall"}, {"Wall", "Ground"}, {1, 0}, false},
                      RenameCase{"AddedAtTheEnd", {"Ground"}, {"Ground", "Wall"}, {0, -1}, false},
                      RenameCase{"Unchanged", {"Ground", "Wall"}, {"Ground", "Wall"}, {0, 1}, false}),
    [](const auto& test) { return test.param.name; });

TEST(AssetRegistry, AMeshGoneFromTheFileStaysAnAssetOnlyWhileSomethingUsesIt)
{
    TestProject project;
    project.Write("Assets/Ground.obj", ObjOf({"Ground", "Wall", "Roof"}));
    AssetRegistry registry(project.Root(), nullptr, nullptr);
    registry.LoadAssets();
    // This pointer is what uses the wall during the re-import. Nothing in the test holds the roof,
    // and that is the only difference between the two removed meshes.
    std::shared_ptr<ZelvarEngine::Mesh> wall = registry.GetAllMeshEntries().at(1).object;
    const ZelvarEngine::Guid wallUuid = registry.GetAllMeshEntries().at(1).uuid;

    project.Write("Assets/Ground.obj", ObjOf({"Ground"}));
    LogRecorder log;
    ASSERT_TRUE(registry.ReimportModel("Ground.obj"));

    const auto entry = registry.GetMeshEntry(wall);
    ASSERT_TRUE(entry) << "a scene holding the wall would save an empty reference";
    EXPECT_EQ(entry->uuid, wallUuid);
    EXPECT_TRUE(log.HasWarning({"Ground.obj", "Wall", "no longer in the file"})) << log.Dump();
    EXPECT_TRUE(log.HasWarning({"Ground.obj", "Wall", "kept"})) << log.Dump();
    EXPECT_TRUE(log.HasWarning({"Ground.obj", "Roof", "no longer in the file"})) << log.Dump();
    // Two entries are left: Ground, which is still in the file, and Wall, which is held by the
    // pointer above.
    EXPECT_EQ(registry.GetAllMeshEntries().size(), 2u) << "the roof, used by nothing, is gone";
}

TEST(AssetRegistry, AMeshUuidOfAnotherModelIsReplacedInsteadOfLosingTheMesh)
{
    TestProject project;
    project.Write("Assets/A.obj", ObjOf({"Ground"}));
    project.Write("Assets/B.obj", ObjOf({"Wall"}));
    // Both models get this same mesh UUID; only the name put in place of the % differs, so each
    // metadata file matches the mesh in its own OBJ file.
    const std::string shared = R"("meshes": [{"name": "%", "uuid": "5d0e8a24-3c5e-4b71-9d2d-8f5f0f0c6a01"}])";
    auto withName = [&](const std::string& name)
    {
        std::string text = shared;
        text.replace(text.find('%'), 1, name);
        return text;
    };
    project.Write("Assets/A.obj.json",
                  R"({"uuid": "0b0e7a6c-95a1-4cc6-9a5e-3c1e2a5f8d11", )" + withName("Ground") + "}");
    project.Write("Assets/B.obj.json",
                  R"({"uuid": "1b0e7a6c-95a1-4cc6-9a5e-3c1e2a5f8d12", )" + withName("Wall") + "}");
    // Recording starts before the registry exists, because the clash is found and reported during
    // LoadAssets.
    LogRecorder log;
    AssetRegistry registry(project.Root(), nullptr, nullptr);
    registry.LoadAssets();

    const std::vector<MeshEntry> entries = registry.GetAllMeshEntries();
    ASSERT_EQ(entries.size(), 2u) << log.Dump();
    // The mesh of A.obj keeps the shared UUID and the one of B.obj gets another, so references to
    // that UUID now mean A's mesh.
    EXPECT_EQ(GuidGenerator::GUIDToString(entries[0].uuid), "5d0e8a24-3c5e-4b71-9d2d-8f5f0f0c6a01");
    EXPECT_NE(entries[1].uuid, entries[0].uuid);
    EXPECT_TRUE(log.HasWarning({"B.obj", "Wall", "A.obj"})) << log.Dump();
    // The replacement is written to B's metadata. The re-import below must then find it there or
    // in the registry, and not make up a third UUID.
    EXPECT_NE(
        TestProject::Read(project.Assets() / "B.obj.json").find(GuidGenerator::GUIDToString(entries[1].uuid)),
        std::string::npos);

    ASSERT_TRUE(registry.ReimportModel("B.obj"));
    EXPECT_EQ(registry.GetMeshEntry(entries[1].object)->uuid, entries[1].uuid) << "the new UUID stays";
}
}  // namespace
}  // namespace ZelvarEditor::Core
