// The inspector panel over a real editor core: which inspector each selection string gets,
// the metadata it loads and saves for asset inspectors, and clearing when another scene opens.
#include "EditorCoreFixture.h"
#include "InspecterWindow.h"
#include "SceneUndoStack.h"

#include <ZelvarEditor/EngineSceneManager.h>
#include <ZelvarEditor/GuidGenerator.h>
#include <ZelvarEditor/SelectionManager.h>

#include <ZelvarEngine/Scene/GameEntity.h>

#include <QCoreApplication>
#include <QLabel>
#include <QUndoCommand>

#include <fstream>

using ZelvarEditor::Core::GuidGenerator;
using ZelvarEditor::GUI::QT::AssetInspectorRequest;
using ZelvarEditor::GUI::QT::AssetInspectorTable;
using ZelvarEditor::GUI::QT::InspecterWindow;
using ZelvarEngine::SerializationStream;

namespace
{
// ShownText compares against this exact wording, so a change to the window's notice, spelling
// included, has to be made here too.
const QString NoInspector = QStringLiteral("No Inspecter Available");

// Any earlier content is replaced. The temporary stream closes at the end of the statement, so the
// text is on disk before the next line runs. The parent folder must already exist.
void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path) << text;
}

// Reads every character up to the end-of-stream iterator that the empty braces stand for; a file
// that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Each test starts with the entity "Crate" in the open scene, a texture with a metadata file
// beside it, and a window whose table knows only ".png". What that table entry is asked for lands
// in m_request, where the tests examine it.
class InspecterWindowTest : public EditorCoreFixture
{
protected:
    void SetUp() override
    {
        EditorCoreFixture::SetUp();
        m_entity = std::make_shared<ZelvarEngine::GameEntity>("Crate");
        m_entityUuid = m_engine->GetSceneManager()->AddEntity(m_entity);
        m_texturePath = (ProjectPath() / "Assets" / "Bricks.png").string();
        WriteFile(m_texturePath, "not read by the test inspector");
        // A key beside "data" lets the save test tell rewriting the data object from replacing the
        // whole file.
        WriteFile(m_texturePath + ".json", R"({"uuid": "kept", "data": {"scale": 2.0}})");

        AssetInspectorTable table;
        // Copying the request keeps its callbacks, so a test can call them after Select has
        // returned, as a real inspector would after an edit.
        table[".png"] = [this](const AssetInspectorRequest& request)
        {
            m_request = request;
            return new QLabel(QStringLiteral("texture inspector"));
        };
        m_window = std::make_unique<InspecterWindow>(nullptr, std::move(table));
    }

    void TearDown() override
    {
        // The window goes while the engine core is still there; left to the member destructors, it
        // would outlive the base TearDown.
        m_window.reset();
        EditorCoreFixture::TearDown();
    }

    void Select(const std::string& selection)
    {
        m_engine->GetSelectionManager()->SetSelectedObject(selection);
    }
    std::string EntitySelection() const
    {
        return std::string(ZelvarEditor::Core::Selection::kEntityPrefix) +
               GuidGenerator::GUIDToString(m_entityUuid);
    }
    QString Title() const { return m_window->findChild<QLabel*>(QStringLiteral("fileLabel"))->text(); }
    // The cast accepts null, so having no inspector, or one that is not a label, gives an empty
    // string and a failed comparison instead of a crash.
    QString ShownText() const
    {
        auto* label = qobject_cast<QLabel*>(m_window->CurrentInspector());
        return label ? label->text() : QString();
    }

    std::unique_ptr<InspecterWindow> m_window;
    std::shared_ptr<ZelvarEngine::GameEntity> m_entity;
    ZelvarEngine::Guid m_entityUuid;
    std::string m_texturePath;
    AssetInspectorRequest m_request;
};
}  // namespace

TEST_F(InspecterWindowTest, SelectionsWithoutAnInspectorShowTheirNameAndTheNotice)
{
    // The prefix is right but the GUID is newly generated, so it is the entity lookup that finds
    // nothing, and the title falls back to the raw selection string.
    const std::string missingEntity =
        "GameEntity:" + GuidGenerator::GUIDToString(GuidGenerator::GenerateGUID());
    // The file exists, so only the upper-case extension, which differs from the table's ".png",
    // can leave it without an inspector.
    const std::string capitalised = (ProjectPath() / "Assets" / "Bricks.PNG").string();
    WriteFile(capitalised, "x");
    // The last case is the reverse of the one before: its extension is in the table, but no such
    // file was written. For paths the title is the file name alone.
    const std::vector<std::pair<std::string, QString>> cases{
        {"", QString()},
        {missingEntity, QString::fromStdString(missingEntity)},
        {capitalised, QStringLiteral("Bricks.PNG")},
        {(ProjectPath() / "Assets" / "Gone.png").string(), QStringLiteral("Gone.png")},
    };
    for (const auto& [selection, title] : cases)
    {
        Select(selection);
        EXPECT_EQ(Title(), title) << selection;
        EXPECT_EQ(ShownText(), NoInspector) << selection;
    }
}

TEST_F(InspecterWindowTest, SceneObjectsAreTitledByNameAndShownByTheirInspector)
{
    struct Case
    {
        std::string selection;
        QString title;
        // Comparing class names as text spares the test the widgets' headers. Qt includes the
        // namespace in className(), which is why the first entry alone is qualified.
        const char* inspector;
    };
    const std::vector<Case> cases{
        {EntitySelection(), QStringLiteral("Crate"), "ZelvarEditor::GUI::QT::GameEntityInspecterWidget"},
        {"Light", QStringLiteral("Light"), "SceneLightInspecterWidget"},
        {"Camera", QStringLiteral("Camera"), "PerspectiveCameraWidget"},
        {"RenderSettings", QStringLiteral("Render Settings"), "RenderSettingWidget"},
        {"Behaviours", QStringLiteral("Behaviours"), "BehaviourListWidget"},
    };
    for (const auto& [selection, title, inspector] : cases)
    {
        Select(selection);
        EXPECT_EQ(Title(), title) << selection;
        ASSERT_NE(m_window->CurrentInspector(), nullptr) << selection;
        EXPECT_STREQ(m_window->CurrentInspector()->metaObject()->className(), inspector) << selection;
    }
}

TEST_F(InspecterWindowTest, EachSelectionBuildsAFreshInspector)
{
    Select(EntitySelection());
    // QPointer becomes null when its widget is destroyed, which is how the last check sees the
    // deletion.
    QPointer<QWidget> first = m_window->CurrentInspector();
    Select(EntitySelection());
    EXPECT_NE(m_window->CurrentInspector(), first.data());
    // No event loop runs here, so deletions requested through deleteLater stay pending until they
    // are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the replaced inspector is deleted";
}

TEST_F(InspecterWindowTest, AssetInspectorGetsTheMetadataAndItsDataSavedBack)
{
    Select(m_texturePath);
    EXPECT_EQ(Title(), QStringLiteral("Bricks.png"));
    EXPECT_EQ(ShownText(), QStringLiteral("texture inspector"));
    ASSERT_NE(m_request.metadata, nullptr);
    ASSERT_NE(m_request.data, nullptr);
    EXPECT_EQ(m_request.path, std::filesystem::path(m_texturePath));
    std::string uuid;
    EXPECT_TRUE(m_request.metadata->GetString("uuid", uuid));
    EXPECT_EQ(uuid, "kept");
    float scale = 0;
    EXPECT_TRUE(m_request.data->GetFloat("scale", scale));
    EXPECT_FLOAT_EQ(scale, 2.0f);

    // This stream holds nothing but the new scale, so a uuid found in the file afterwards must
    // have been kept by the save.
    SerializationStream data;
    data.SetFloat("scale", 3.0f);
    m_request.dataChanged(data);
    // The result is read back from disk, not from the request's own objects, which proves that the
    // callback wrote the file.
    SerializationStream saved;
    ASSERT_TRUE(saved.LoadFromFile(m_texturePath + ".json"));
    EXPECT_TRUE(saved.GetString("uuid", uuid)) << "only the data object is rewritten";
    EXPECT_TRUE(saved.Object("data").GetFloat("scale", scale));
    EXPECT_FLOAT_EQ(scale, 3.0f);

    SerializationStream metadata;
    metadata.SetString("importer", "new");
    m_request.metadataChanged(metadata);
    ASSERT_TRUE(saved.LoadFromFile(m_texturePath + ".json"));
    // Comparing the full key list shows that "uuid" and "data" are both gone, not merely that
    // "importer" was added.
    EXPECT_EQ(saved.Keys(), std::vector<std::string>{"importer"}) << "the whole metadata is replaced";
}

TEST_F(InspecterWindowTest, UnreadableMetadataIsNeverOverwritten)
{
    // The file is broken before the selection, so loading the metadata already fails when the
    // inspector is built.
    WriteFile(m_texturePath + ".json", "{ broken");
    Select(m_texturePath);
    ASSERT_TRUE(m_request.dataChanged);
    // The callback is still set and may be called; it just must not write, or the user's damaged
    // but perhaps repairable text would be lost.
    m_request.dataChanged(SerializationStream());
    EXPECT_EQ(ReadFile(m_texturePath + ".json"), "{ broken");
}

TEST_F(InspecterWindowTest, OpeningAnotherSceneClearsInspectorsOfTheOldOne)
{
    const std::string otherScene = CreateSceneFile("Other");
    // The entity has to come first, because it exists only in the scene open at the start. From
    // the second round on, "Other" is already open, so loading the same scene again must clear the
    // panel as well.
    for (const std::string& selection : {EntitySelection(), std::string("Light"), std::string("Behaviours")})
    {
        Select(selection);
        ASSERT_NE(m_window->CurrentInspector(), nullptr);
        ASSERT_TRUE(m_engine->GetSceneManager()->LoadScene(otherScene));
        EXPECT_EQ(m_window->CurrentInspector(), nullptr) << selection;
        EXPECT_TRUE(Title().isEmpty()) << selection;
    }

    Select(m_texturePath);
    ASSERT_TRUE(m_engine->GetSceneManager()->LoadScene(otherScene));
    EXPECT_EQ(ShownText(), QStringLiteral("texture inspector")) << "an asset belongs to no scene";
}

// The title follows the entity's name through renames and their undos, and counts several
// chosen entities.
TEST_F(InspecterWindowTest, TheTitleFollowsRenamesAndCountsSeveralChosenEntities)
{
    // The command changes the name and notifies nobody, so the title can follow only if the window
    // listens to the undo stack.
    class RenameCommand : public QUndoCommand
    {
    public:
        // m_oldName is read through the member m_entity, since the parameter has been moved from
        // by then. This relies on m_entity being declared, and so initialised, first.
        RenameCommand(std::shared_ptr<ZelvarEngine::GameEntity> entity, std::string name)
            : m_entity(std::move(entity)), m_name(std::move(name)), m_oldName(m_entity->name)
        {
        }
        void redo() override { m_entity->name = m_name; }
        void undo() override { m_entity->name = m_oldName; }

    private:
        std::shared_ptr<ZelvarEngine::GameEntity> m_entity;
        std::string m_name;
        std::string m_oldName;
    };
    ZelvarEditor::GUI::QT::SceneUndoStack undoStack;
    m_window = std::make_unique<InspecterWindow>(nullptr, AssetInspectorTable{}, &undoStack);
    Select(EntitySelection());
    // Pushing runs redo at once, which does the renaming, and hands the command over to the stack.
    undoStack.push(new RenameCommand(m_entity, "Arch"));
    EXPECT_EQ(Title(), "Arch");
    undoStack.undo();
    EXPECT_EQ(Title(), "Crate");

    const auto barrel = ZelvarEditor::Core::Selection::OfEntity(
        m_engine->GetSceneManager()->AddEntity(std::make_shared<ZelvarEngine::GameEntity>("Barrel")));
    m_engine->GetSelectionManager()->SetSelectedObjects({EntitySelection(), barrel});
    EXPECT_EQ(Title(), "2 entities selected");
    EXPECT_NE(m_window->findChild<QLabel*>(QStringLiteral("severalEntitiesLabel")), nullptr);
    Select(barrel);
    EXPECT_EQ(Title(), "Barrel");
    // The stack is local to this test and dies before TearDown, so the window that was given its
    // address is destroyed first.
    m_window.reset();
}
