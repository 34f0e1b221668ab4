// The "Create Shader" dialog and the shader inspector on a real editor core and renderer: new
// shaders of each program type compile, names are checked, and Compile saves settings that
// compile; settings that fail are shown with the compiler's complaint and never saved, and the
// complaint also follows edits of the source saved by another program.
#include "BusyWork.h"
#include "ChildLookup.h"
#include "EditorCoreFixture.h"
#include "ShaderCreationWindow.h"
#include "ShaderInspectors.h"

#include <QNullableTextField.h>
#include <QTextField.h>

#include <ZelvarEditor/EngineShaderRegistry.h>
#include <ZelvarEngine/Logging/Logger.h>
#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <fstream>
#include <memory>

using ZelvarEditor::GUI::QT::AssetInspectorRequest;
using ZelvarEditor::GUI::QT::AssetInspectorTable;
using ZelvarEditor::GUI::QT::BusyWork;
using ZelvarEditor::GUI::QT::ShaderCreationWindow;

namespace
{
// The named child is a composite field, so the line inside it is looked up. An empty `text` only
// clears the line.
void Type(const QWidget& parent, const char* field, const QString& text)
{
    QLineEdit* line = Child<QWidget>(parent, field)->findChild<QLineEdit*>();
    line->clear();
    QTest::keyClicks(line, text);
}

// Toggles the check box inside a composite field; setting the state it already has emits no
// signal.
void Check(const QWidget& parent, const char* field, bool checked)
{
    Child<QWidget>(parent, field)->findChild<QCheckBox*>()->setChecked(checked);
}

// Creates shaders through the real dialog and looks up the outcome in the core's registry. The
// project starts without the sample template, so the names proposed for new shaders begin at
// number 0.
class ShaderToolsTest : public EditorCoreFixture
{
protected:
    ShaderToolsTest() : EditorCoreFixture(true) {}

    std::filesystem::path Shaders() const { return ProjectPath() / "Assets" / "Shaders"; }

    // Runs the dialog's Create with the program type `type`; `edit` changes the form first.
    void Create(int type, const std::function<void(ShaderCreationWindow&)>& edit = {})
    {
        ShaderCreationWindow dialog;
        // The type is chosen before `edit` runs, so that the edits meet the form as it stands for
        // that type.
        Child<QComboBox>(dialog, "shaderTypeBox")->setCurrentIndex(type);
        if (edit)
        {
            edit(dialog);
        }
        auto* create = Child<QPushButton>(dialog, "createButton");
        // Fails here rather than clicking a disabled button, which would do nothing. The ASSERT
        // leaves only Create, and the calling test goes on.
        ASSERT_TRUE(create->isEnabled());
        create->click();
        // The dialog is never shown or executed; the click runs the creation at once and leaves
        // its result behind.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }

    // Returns a copy, so an entry fetched earlier can be compared with a later one. Only the file
    // name is matched, not the folder, and the first match wins.
    std::optional<ZelvarEditor::Core::ShaderEntry> Entry(const std::string& fileName) const
    {
        for (const auto& entry : m_engine->GetShaderRegistry()->GetAllShaderEntries())
        {
            if (entry.path.filename() == fileName)
            {
                return entry;
            }
        }
        return std::nullopt;
    }
};

TEST_F(ShaderToolsTest, EachProgramTypeCreatesAShaderThatCompiles)
{
    struct Case
    {
        int type;
        const char* file;
        int32_t programType;
    };
    // The order matters: each shader stays in the folder, so the next proposed number is one
    // higher. The numbering runs on across extensions, from 0.hlsl to 1.glsl to 2.hlsl.
    const Case cases[]{
        {0, "new_shader_0.hlsl", 0},
        {1, "new_shader_1.glsl", 1},
        {2, "new_shader_2.hlsl", 2},
    };
    for (const Case& c : cases)
    {
        Create(c.type,
               [&](ShaderCreationWindow& dialog)
               {
                   // A ray-tracing form is accepted with no entries at all, so the stages to be
                   // compiled are switched on here.
                   if (c.type == 1)
                   {
                       for (const char* field : {"rayGenField", "closestHitField", "missField"})
                       {
                           Check(dialog, field, true);
                       }
                   }
               });
        const auto entry = Entry(c.file);
        // Stops the test when the shader is not registered, because the checks below read through
        // the optional.
        ASSERT_TRUE(entry) << c.file;
        EXPECT_TRUE(std::filesystem::exists(Shaders() / (std::string(c.file) + ".json"))) << c.file;
        EXPECT_EQ(entry->error, "") << c.file;
        ASSERT_NE(entry->program, nullptr) << c.file;
        // Compared as a number, which ties the index in the type box to the value of the program
        // type.
        EXPECT_EQ(static_cast<int32_t>(entry->program->GetProgramType()), c.programType) << c.file;
    }
}

TEST_F(ShaderToolsTest, TheDialogStartsInTheGivenFolderAndWritesThere)
{
    const std::filesystem::path effects = ProjectPath() / "Assets" / "Effects";
    // The folder is made first, so the dialog is given one that exists.
    std::filesystem::create_directories(effects);
    ShaderCreationWindow dialog(nullptr, effects);
    // Only the end is compared, which leaves room for a caption before the path.
    EXPECT_TRUE(
        Child<QLabel>(dialog, "pathLabel")->text().endsWith(QString::fromStdString(effects.string())));
    Child<QPushButton>(dialog, "createButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.CreatedFile(), effects / "new_shader_0.hlsl");
    EXPECT_TRUE(std::filesystem::exists(effects / "new_shader_0.hlsl.json"));
    ASSERT_TRUE(Entry("new_shader_0.hlsl"));
    EXPECT_EQ(Entry("new_shader_0.hlsl")->error, "");
}

TEST_F(ShaderToolsTest, TheDialogProposesAFreeNameAndRefusesBadNamesAndEntries)
{
    std::filesystem::create_directories(Shaders());
    // This file and the next take numbers 0 and 1 under different extensions, so the first free
    // name is number 2.
    std::ofstream(Shaders() / "new_shader_0.hlsl") << "";
    std::ofstream(Shaders() / "new_shader_1.glsl") << "";
    ShaderCreationWindow dialog;
    EXPECT_EQ(QString::fromUtf8(Child<QTextField>(dialog, "shaderNameField")->GetValue()), "new_shader_2");
    auto* create = Child<QPushButton>(dialog, "createButton");
    EXPECT_TRUE(create->isEnabled());

    struct Case
    {
        const char* name;
        bool valid;
    };
    // Refused are a leading digit, a space, path characters and a name already taken, here by a
    // .glsl file. The valid name comes last on purpose: it stays in the form, so the button then
    // depends on the stage entries alone.
    for (const Case& c : {Case{"1shader", false}, Case{"two words", false}, Case{"../escape", false},
                          Case{"new_shader_1", false}, Case{"_lit2", true}})
    {
        Type(dialog, "shaderNameField", QString::fromUtf8(c.name));
        EXPECT_EQ(create->isEnabled(), c.valid) << c.name;
    }

    // A checked geometry stage needs a name; unchecking it makes the form whole again.
    Check(dialog, "geometryField", true);
    Type(dialog, "geometryField", {});
    EXPECT_FALSE(create->isEnabled());
    // The name is still empty here; an unchecked stage is left out of the check.
    Check(dialog, "geometryField", false);
    EXPECT_TRUE(create->isEnabled());
    // Left in place when the type changes below, which shows that a bad entry of the hidden type
    // does not block the form.
    Type(dialog, "pixelField", QStringLiteral("9ps"));
    EXPECT_FALSE(create->isEnabled());
    // The entries of another type do not count.
    Child<QComboBox>(dialog, "shaderTypeBox")->setCurrentIndex(1);
    EXPECT_TRUE(create->isEnabled()) << "a ray-tracing shader may name no entries";
    // isVisible would be false for both containers because the dialog is never shown. isVisibleTo
    // asks whether they would appear if it were.
    EXPECT_FALSE(Child<QWidget>(dialog, "rasterizationContainer")->isVisibleTo(&dialog));
    EXPECT_TRUE(Child<QWidget>(dialog, "rayTracingContainer")->isVisibleTo(&dialog));
}

// Adds an open inspector on a freshly created shader. Its saves go through a callback that writes
// the metadata file and counts the calls, so a test can compare the form, the file and the
// registry entry.
class ShaderInspectorTest : public ShaderToolsTest
{
protected:
    void SetUp() override
    {
        ShaderToolsTest::SetUp();
        // Needs the running core from the base SetUp. A failure inside Create does not stop this
        // method, but the load below then fails.
        Create(0);
        path = Shaders() / "new_shader_0.hlsl";
        ASSERT_TRUE(metadata.LoadFromFile(path.string() + ".json"));
        data = metadata.Object("data");
        AssetInspectorTable table;
        ZelvarEditor::GUI::QT::AddShaderInspectors(table);
        // The tests use the .hlsl inspector only, so the other extension is checked here.
        ASSERT_EQ(table.count(".glsl"), 1u);
        AssetInspectorRequest request;
        request.path = path;
        request.metadata = &metadata;
        request.data = &data;
        // Only the "data" part is replaced, and the rest of the metadata is written back as
        // loaded. The count rises before the write, so it covers attempts too.
        request.dataChanged = [this](const ZelvarEngine::SerializationStream& changed)
        {
            ++saves;
            metadata.SetObject("data", changed);
            ASSERT_TRUE(metadata.SaveToFile(path.string() + ".json"));
        };
        inspector.reset(table.at(".hlsl")(request));
        ASSERT_NE(inspector, nullptr);
        revert = Child<QPushButton>(*inspector, "revertButton");
        compile = Child<QPushButton>(*inspector, "compileButton");
    }

    std::filesystem::path path;
    ZelvarEngine::SerializationStream metadata;
    ZelvarEngine::SerializationStream data;
    // Declared after the two streams the request points to. Members are destroyed in reverse
    // order, so the inspector goes before them.
    std::unique_ptr<QWidget> inspector;
    // This button and the next belong to the inspector; once it is reset, both pointers dangle.
    QPushButton* revert = nullptr;
    QPushButton* compile = nullptr;
    // Counts each call of the data callback, including those that put earlier settings back.
    int saves = 0;
};

TEST_F(ShaderInspectorTest, RevertIsOfferedOnlyWhileTheFormDiffersFromTheMetadata)
{
    EXPECT_EQ(QString::fromUtf8(Child<QTextField>(*inspector, "vertexField")->GetValue()), "vs_main");
    EXPECT_FALSE(revert->isEnabled());
    EXPECT_TRUE(compile->isEnabled());
    Check(*inspector, "geometryField", true);
    EXPECT_TRUE(revert->isEnabled());
    // Undoing the edit by hand must disable Revert again, so the form is compared with the
    // metadata and does not merely remember that it was touched.
    Check(*inspector, "geometryField", false);
    EXPECT_FALSE(revert->isEnabled());

    auto* type = Child<QComboBox>(*inspector, "shaderTypeBox");
    // The type counts as part of the form: 0 to 2 is a difference, and back to 0 is none.
    type->setCurrentIndex(2);
    EXPECT_TRUE(revert->isEnabled());
    type->setCurrentIndex(0);
    EXPECT_FALSE(revert->isEnabled());

    // An empty pixel entry cannot be compiled, but it is still a difference, so Revert remains the
    // way out.
    Type(*inspector, "pixelField", {});
    EXPECT_FALSE(compile->isEnabled());
    revert->click();
    EXPECT_EQ(QString::fromUtf8(Child<QTextField>(*inspector, "pixelField")->GetValue()), "ps_main");
    EXPECT_TRUE(compile->isEnabled());
}

TEST_F(ShaderInspectorTest, AWrongEntryPointShowsTheErrorAndIsNeverSaved)
{
    // Kept to the end of the test, where its program is compared with the one built last.
    const auto before = Entry("new_shader_0.hlsl");
    ASSERT_TRUE(before && before->program != nullptr);
    auto* error = Child<QLabel>(*inspector, "errorLabel");
    auto* kept = Child<QLabel>(*inspector, "keptSettingsLabel");
    EXPECT_EQ(error->text(), "");
    EXPECT_TRUE(kept->isHidden());
    // Reads the file anew on each call, so it reports what was saved and not what the form or the
    // fixture holds.
    const auto savedPixelEntry = [this]
    {
        ZelvarEngine::SerializationStream saved;
        EXPECT_TRUE(saved.LoadFromFile(path.string() + ".json"));
        ZelvarEngine::ShaderCompileProperties properties;
        // The properties point into the stream they were filled from: it must outlive them.
        const ZelvarEngine::SerializationStream savedData = saved.Object("data");
        ZelvarEditor::Core::EngineShaderRegistry::FillProperties(properties, savedData);
        // The pixel entry of this program type is filled into `secondEntry`. It may be null, from
        // which a std::string must not be built, and the copy is made before the stream goes.
        return std::string(properties.secondEntry != nullptr ? properties.secondEntry : "");
    };
    const auto pixelField = [this]
    { return QString::fromUtf8(Child<QTextField>(*inspector, "pixelField")->GetValue()); };

    // The log may already hold earlier messages, so only those added from here on are searched.
    const size_t logged = ZelvarEngine::Logger::GetCount();
    // A valid name that the source does not define: the form accepts it, and the failure comes
    // from the compiler.
    Type(*inspector, "pixelField", QStringLiteral("ps_missing"));
    compile->click();

    EXPECT_EQ(savedPixelEntry(), "ps_main") << "the metadata keeps the settings that compiled";
    EXPECT_EQ(pixelField(), "ps_missing") << "the form keeps the failed settings for mending";
    EXPECT_TRUE(revert->isEnabled());
    EXPECT_FALSE(kept->isHidden());
    // Also guards the search below, since an empty text would be found in any message.
    EXPECT_NE(error->text(), "");
    bool consoleHasIt = false;
    for (size_t i = logged; i < ZelvarEngine::Logger::GetCount(); ++i)
    {
        const auto entry = ZelvarEngine::Logger::GetEntry(i);
        // The message may say more than the label, so the label's text only has to be contained in
        // it, in an entry of error level.
        consoleHasIt |= entry.level == ZelvarEngine::LogLevelError &&
                        entry.message.find(error->text().toStdString()) != std::string::npos;
    }
    EXPECT_TRUE(consoleHasIt);
    const auto after = Entry("new_shader_0.hlsl");
    ASSERT_TRUE(after);
    // The failed attempt must leave no trace in the registry: the entry has no error and still has
    // a program.
    EXPECT_EQ(after->error, "") << "the shader is compiled from its saved settings";
    EXPECT_NE(after->program, nullptr);

    // Clears the whole failed state at once: the entry name, the error and the note about kept
    // settings.
    revert->click();
    EXPECT_EQ(pixelField(), "ps_main");
    EXPECT_FALSE(revert->isEnabled());
    EXPECT_TRUE(kept->isHidden());
    EXPECT_EQ(error->text(), "");

    // Mending the failed settings compiles and saves them.
    Type(*inspector, "pixelField", QStringLiteral("ps_missing"));
    compile->click();
    // Makes sure the failure is really back, or the mending below would prove nothing.
    ASSERT_FALSE(kept->isHidden());
    Type(*inspector, "pixelField", QStringLiteral("ps_main"));
    compile->click();
    EXPECT_EQ(error->text(), "");
    EXPECT_TRUE(kept->isHidden());
    EXPECT_EQ(savedPixelEntry(), "ps_main");
    // The form now equals what was saved, so there is nothing to revert.
    EXPECT_FALSE(revert->isEnabled());
    const auto fixed = Entry("new_shader_0.hlsl");
    ASSERT_TRUE(fixed && fixed->program != nullptr);
    // A different program object shows that the shader was compiled again and that the first one
    // was not simply kept.
    EXPECT_NE(fixed->program, before->program);
}

TEST_F(ShaderInspectorTest, AnErrorSavedByAnotherProgramShowsAndGoesOnceTheSourceIsFixed)
{
    auto* error = Child<QLabel>(*inspector, "errorLabel");
    ASSERT_EQ(error->text(), "");
    std::string source;
    {
        std::ifstream file(path);
        // The whole text is kept so that the same source can be put back later.
        source.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    const auto saveSource = [&](const std::string& text)
    {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the time is set and the change is looked for.
        std::ofstream(path, std::ios::trunc) << text;
        // Written a second after the compile, as a later save would be.
        std::filesystem::last_write_time(
            path, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(1));
        // Finds the changed file and compiles it before returning; the open inspector has to
        // follow without being touched.
        m_engine->ProcessAssetChanges();
    };

    saveSource(source + "\nthis is not a declaration\n");
    const auto broken = Entry("new_shader_0.hlsl");
    ASSERT_TRUE(broken && !broken->error.empty());
    // The label must show the registry's own message, not just some error.
    EXPECT_EQ(error->text(), QString::fromStdString(broken->error));

    // Restores the source that compiled before, after which the complaint must go by itself.
    saveSource(source);
    EXPECT_EQ(error->text(), "");
}
TEST_F(ShaderInspectorTest, CompileNamesItselfWhileTheWindowGoesOnAndRunsOnceAtATime)
{
    Type(*inspector, "pixelField", QStringLiteral("ps_missing"));
    QString running;
    // Starts as true, and `running` as empty, so both checks fail if the timer never fires during
    // the compile.
    bool formEnabled = true;
    // Posted events are handled while the shader compiles.
    QTimer::singleShot(0, inspector.get(),
                       [&]
                       {
                           running = BusyWork::Announcer().Running();
                           formEnabled = Child<QWidget>(*inspector, "propertiesContainer")->isEnabled();
                           // A second click from within the first, which must not start another
                           // compile.
                           compile->click();
                       });
    // Returns only when the compile is over; the timer's callback runs inside this call.
    compile->click();
    EXPECT_EQ(running, QStringLiteral("Compiling new_shader_0.hlsl..."));
    EXPECT_FALSE(formEnabled);
    EXPECT_TRUE(BusyWork::Announcer().Running().isEmpty());
    // The failed settings were saved, compiled and taken back once; the second click did nothing.
    EXPECT_EQ(saves, 2);
    EXPECT_FALSE(Child<QLabel>(*inspector, "keptSettingsLabel")->isHidden());
    EXPECT_TRUE(Child<QWidget>(*inspector, "propertiesContainer")->isEnabled());
    // The form and the button must come back after a failed compile too, or the settings could not
    // be mended.
    EXPECT_TRUE(compile->isEnabled());
}

TEST_F(ShaderInspectorTest, AnInspectorDeletedWhileItsShaderCompilesIsLeftAlone)
{
    // Changes the form so that the compile works on settings that differ from the saved ones.
    Check(*inspector, "geometryField", true);
    bool deleted = false;
    // No context object is given, unlike in the test above, because the callback destroys the
    // inspector itself.
    QTimer::singleShot(0,
                       [&]
                       {
                           // Another asset chosen meanwhile replaces the inspector.
                           inspector.reset();
                           deleted = true;
                       });
    // The button is destroyed during its own click, so neither `compile` nor `revert` may be used
    // after this line.
    compile->click();
    EXPECT_TRUE(deleted) << "deleted during the compile";
    // The announcement has to end even though the inspector that started the work is gone.
    EXPECT_TRUE(BusyWork::Announcer().Running().isEmpty());
    EXPECT_TRUE(Entry("new_shader_0.hlsl")) << "the shader stays registered";
}
}  // namespace
