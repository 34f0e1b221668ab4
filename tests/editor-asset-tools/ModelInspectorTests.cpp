// The model inspector on a copy of the sample project: the import transform and the mesh names
// are shown from the metadata, survive a re-import that keeps the mesh UUIDs, Revert returns to
// the settings last re-imported, and a model changed by another program is shown and re-imported
// with its current mesh list.
#include "EditorCoreFixture.h"
#include "ModelInspectors.h"

#include <QFloatField.h>
#include <QTextField.h>
#include <QVector3Field.h>

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <fstream>
#include <memory>

using ZelvarEditor::GUI::QT::AssetInspectorRequest;
using ZelvarEditor::GUI::QT::AssetInspectorTable;

namespace
{
// Builds a model's inspector from the registered table and stands in for the window that normally
// hosts it. Inspect sets `path` and `metadata`; the inspector's saves come back through the
// callback into both the member and the file beside the model. Tests then load that file afresh to
// see what was really written.
class ModelInspectorTest : public EditorCoreFixture
{
protected:
    ModelInspectorTest() : EditorCoreFixture(true, SampleProjectTemplate()) {}

    // The inspector of `model`, saving through the same callback the inspector window gives.
    std::unique_ptr<QWidget> Inspect(const std::filesystem::path& model)
    {
        // Set before the inspector exists, because the save callback and the tests derive the
        // metadata file's name from it.
        path = model;
        EXPECT_TRUE(metadata.LoadFromFile(model.string() + ".json"));
        AssetInspectorTable table;
        ZelvarEditor::GUI::QT::AddModelInspectors(table);
        // Whichever model is inspected, the table must offer an inspector for each of these
        // extensions.
        for (const char* extension : {".fbx", ".gltf", ".glb", ".obj"})
        {
            EXPECT_EQ(table.count(extension), 1u) << extension;
        }
        AssetInspectorRequest request;
        request.path = model;
        // Points at the fixture's member, which outlives the inspector that a test holds in a
        // local variable.
        request.metadata = &metadata;
        // The member is updated before the file is written, so the request's pointer and the disk
        // agree afterwards. The ASSERT leaves only this lambda, not the test.
        request.metadataChanged = [this](const ZelvarEngine::SerializationStream& changed)
        {
            metadata = changed;
            ASSERT_TRUE(metadata.SaveToFile(path.string() + ".json"));
        };
        // The table is keyed by extension with its dot, such as ".obj". The widget has no parent,
        // so the caller owns it through the returned pointer.
        return std::unique_ptr<QWidget>(table.at(model.extension().string())(request));
    }

    // Looked up anew on each call, because the list of meshes can be rebuilt after an import and a
    // kept pointer would then dangle. `row` must be below the number of fields.
    static QLineEdit* NameLine(const QWidget& inspector, int row)
    {
        const auto fields = inspector.findChildren<QTextField*>(QStringLiteral("importNameField"));
        return fields.at(row)->findChild<QLineEdit*>();
    }

    // Typed as key events, so the field's own input handling runs as it does for a user.
    static void Retype(QLineEdit* line, const QString& text)
    {
        line->clear();
        QTest::keyClicks(line, text);
    }

    std::filesystem::path path;
    // The settings as last loaded or saved by the inspector; a change made by the core goes to the
    // file and does not show here.
    ZelvarEngine::SerializationStream metadata;
};

TEST_F(ModelInspectorTest, NamesAndTransformSurviveAReimportWithTheSameMeshUuids)
{
    const auto inspector = Inspect(ProjectPath() / "Assets" / "Models" / "Crystal.gltf");
    const auto names = inspector->findChildren<QLabel*>(QStringLiteral("meshName"));
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0]->text(), "Crystal");
    EXPECT_EQ(NameLine(*inspector, 0)->text(), "Crystal") << "no imported name: the model's name";
    EXPECT_EQ(NameLine(*inspector, 1)->text(), "CrystalPedestal");

    const auto registry = m_engine->GetAssetManager();
    // Taken before the re-import, since the save callback replaces `metadata`.
    const auto meshes = metadata.Array("meshes");
    const auto crystal = registry->GetMesh(meshes[0].GetGuid("uuid"));
    ASSERT_NE(crystal, nullptr);
    // Kept as a number because the mesh object is refilled in place and its old vertices are gone
    // after the import.
    const float height = crystal->GetVertices()[0].position.y;

    Retype(NameLine(*inspector, 0), QStringLiteral("Gem"));
    // Set directly rather than typed. The same factor on each axis keeps the check on a single
    // coordinate simple.
    inspector->findChild<QVector3Field*>(QStringLiteral("scaleField"))->SetValue({2.0f, 2.0f, 2.0f});
    // The click saves and imports before it returns, which is why the file and the mesh can be
    // read straight after it.
    inspector->findChild<QPushButton*>(QStringLiteral("importButton"))->click();

    // A fresh stream read from disk, so the checks do not merely see the copy the callback stored.
    ZelvarEngine::SerializationStream saved;
    ASSERT_TRUE(saved.LoadFromFile(path.string() + ".json"));
    const auto savedMeshes = saved.Array("meshes");
    ASSERT_EQ(savedMeshes.size(), 2u);
    std::string importedName;
    EXPECT_TRUE(savedMeshes[0].GetString("imported_name", importedName));
    EXPECT_EQ(importedName, "Gem");
    // Compared index by index, so the order of the meshes has to survive as well as their UUIDs.
    for (size_t i = 0; i < savedMeshes.size(); ++i)
    {
        EXPECT_EQ(savedMeshes[i].GetGuid("uuid"), meshes[i].GetGuid("uuid")) << i;
    }
    ZelvarEngine::Vector3 scale;
    EXPECT_TRUE(saved.Object("transform").GetVector3("scale", scale));
    EXPECT_FLOAT_EQ(scale.x, 2.0f);

    // The core imported the model again into the same mesh object, under the new name.
    EXPECT_EQ(registry->GetMesh(meshes[0].GetGuid("uuid")), crystal);
    // A vertex at height 1.5 must now be at 3.0. This relies on the sample's import settings
    // leaving the height unscaled and unshifted.
    EXPECT_FLOAT_EQ(crystal->GetVertices()[0].position.y, 2.0f * height);
    const auto entry = registry->GetMeshEntry(crystal);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "Gem");
}

TEST_F(ModelInspectorTest, AZeroImportScaleIsRefusedAtTheFieldAndNeverImported)
{
    const std::filesystem::path model = ProjectPath() / "Assets" / "Models" / "Sphere.obj";
    const auto inspector = Inspect(model);
    auto* scale = inspector->findChild<QVector3Field*>(QStringLiteral("scaleField"));
    auto* y = scale->findChild<QFloatField*>(QStringLiteral("yField"))
                  ->findChild<QLineEdit*>(QStringLiteral("inputText"));
    ASSERT_NE(y, nullptr);
    // The last accepted value, which each refused text below must leave in force.
    const float kept = scale->GetValue().y;
    // Three spellings of zero, so a check against the text "0" alone would not be enough.
    for (const QString& text : {QStringLiteral("0"), QStringLiteral("-0"), QStringLiteral("0.0")})
    {
        // Set in one piece, so the field judges the finished text and not the prefixes that typing
        // would produce.
        y->setText(text);
        // The refusal is recognised by the exact style string, so a change of the field's error
        // style has to be made here too.
        EXPECT_EQ(y->styleSheet(), QStringLiteral("border: 1px solid red;")) << text.toStdString();
        EXPECT_EQ(scale->GetValue().y, kept) << text.toStdString();
    }
    // Clicked while the field still shows "0.0", to prove that the import takes the accepted value
    // and not the visible text.
    inspector->findChild<QPushButton*>(QStringLiteral("importButton"))->click();
    ZelvarEngine::SerializationStream saved;
    ASSERT_TRUE(saved.LoadFromFile(model.string() + ".json"));
    ZelvarEngine::Vector3 savedScale;
    EXPECT_TRUE(saved.Object("transform").GetVector3("scale", savedScale));
    EXPECT_EQ(savedScale.y, kept);
}

TEST_F(ModelInspectorTest, RevertReturnsToTheSettingsLastReimported)
{
    const auto inspector = Inspect(ProjectPath() / "Assets" / "Models" / "Sphere.obj");
    auto* position = inspector->findChild<QVector3Field*>(QStringLiteral("positionField"));
    auto* angle = inspector->findChild<QFloatField*>(QStringLiteral("rotationAngleField"));
    auto* revert = inspector->findChild<QPushButton*>(QStringLiteral("revertButton"));
    // What the field showed on opening, which the first Revert has to bring back.
    const QString loadedName = NameLine(*inspector, 0)->text();

    Retype(NameLine(*inspector, 0), QStringLiteral("Ball"));
    position->SetValue({1.0f, 2.0f, 3.0f});
    // Nothing has been re-imported yet, so this goes back to the settings the inspector was opened
    // with.
    revert->click();
    EXPECT_EQ(NameLine(*inspector, 0)->text(), loadedName);
    EXPECT_FLOAT_EQ(position->GetValue().y, 0.0f);

    Retype(NameLine(*inspector, 0), QStringLiteral("Ball"));
    angle->setValue(30.0);
    // Moves the point that Revert returns to. From here it is "Ball" and 30 degrees, so the later
    // 60 must fall back to 30 and not to the loaded angle.
    inspector->findChild<QPushButton*>(QStringLiteral("importButton"))->click();
    Retype(NameLine(*inspector, 0), QStringLiteral("Other"));
    angle->setValue(60.0);
    revert->click();
    EXPECT_EQ(NameLine(*inspector, 0)->text(), "Ball");
    EXPECT_DOUBLE_EQ(angle->value(), 30.0);
}

TEST_F(ModelInspectorTest, AMeshAddedByAnotherProgramKeepsItsUuidThroughTheNextReimport)
{
    const std::filesystem::path sphere = ProjectPath() / "Assets" / "Models" / "Sphere.obj";
    const auto inspector = Inspect(sphere);
    ASSERT_EQ(inspector->findChildren<QLabel*>(QStringLiteral("meshName")).size(), 1);

    // A modeller adds a second object; the change is picked up and imported.
    std::ofstream(sphere, std::ios::app) << "o Extra\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n";
    // The face above uses negative OBJ indices, which count back from the latest vertex, so it
    // fits however many vertices the file had. The time is set a second ahead so that the change
    // shows even where file times are coarse.
    std::filesystem::last_write_time(sphere,
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(1));
    m_engine->ProcessAssetChanges();
    ZelvarEngine::SerializationStream afterChange;
    ASSERT_TRUE(afterChange.LoadFromFile(path.string() + ".json"));
    // Read from the file, because this import was the core's own and did not pass through the
    // inspector's callback.
    const auto meshes = afterChange.Array("meshes");
    ASSERT_EQ(meshes.size(), 2u);
    // The list's old items go once the event loop comes round.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Without the deferred deletes sent above, findChildren would still count the old labels along
    // with the new ones.
    EXPECT_EQ(inspector->findChildren<QLabel*>(QStringLiteral("meshName")).size(), 2)
        << "the inspector shows the model's meshes as imported";

    Retype(NameLine(*inspector, 0), QStringLiteral("Ball"));
    inspector->findChild<QPushButton*>(QStringLiteral("importButton"))->click();
    ZelvarEngine::SerializationStream saved;
    ASSERT_TRUE(saved.LoadFromFile(path.string() + ".json"));
    const auto savedMeshes = saved.Array("meshes");
    ASSERT_EQ(savedMeshes.size(), 2u) << "the re-import wrote the current mesh list, not the one first shown";
    for (size_t i = 0; i < savedMeshes.size(); ++i)
    {
        // The added mesh got its UUID from the core's import, so a save from the list first shown
        // would lose it or give it another.
        EXPECT_EQ(savedMeshes[i].GetGuid("uuid"), meshes[i].GetGuid("uuid")) << i;
    }
    std::string importedName;
    EXPECT_TRUE(savedMeshes[0].GetString("imported_name", importedName));
    EXPECT_EQ(importedName, "Ball");
    // An empty status means that the import reported no problem.
    EXPECT_EQ(inspector->findChild<QLabel*>(QStringLiteral("importStatusLabel"))->text(), "");
}
}  // namespace
