// The "Create Material" dialog and the material inspector on a copy of the sample project with
// the real renderer: creation writes and registers, bad names, folders and programs are refused,
// edits reach the material and Save writes them (an edit right after a Save is never overwritten
// by reading the saved file back), failed writes are reported, a material whose shader is unknown
// says so, and the inspector follows its file when it is moved, renamed or deleted.
#include "ChildLookup.h"
#include "EditorCoreFixture.h"
#include "FrameShares.h"
#include "InspecterWindow.h"
#include "MaterialCreationWindow.h"
#include "MaterialInspecterWidget.h"
#include "MaterialInspectors.h"
#include "MaterialPreview.h"
#include "ModalWindows.h"
#include "RenderSurfaceWidget.h"
#include "RenderViewport.h"
#include "Sanitizers.h"
#include "ZelvarEditorWindow.h"

#include <QColorField.h>
#include <QFloatField.h>
#include <QTextField.h>

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/EngineShaderRegistry.h>
#include <ZelvarEditor/SelectionManager.h>
#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <iterator>

#include <unistd.h>
#include <memory>

using ZelvarEditor::GUI::QT::AssetInspectorRequest;
using ZelvarEditor::GUI::QT::AssetInspectorTable;
using ZelvarEditor::GUI::QT::MaterialCreationWindow;
using ZelvarEditor::GUI::QT::MaterialInspecterWidget;

namespace
{
// Puts the material creation dialog and the material inspector through their controls, and
// compares what they show with the registry's objects and the files on disk. Widgets are looked up
// by object name, so renaming one in the interface breaks the lookup here. Inspect builds a single
// inspector from the inspector table, while the last test lets the selection drive a whole
// InspecterWindow. Edits are made by emitting a field's ValueChanged, which reaches the material
// in memory at once; a click on the save button then writes the file. Inspect also fills the
// fixture's metadata, from which tests take the material's id.
void TypeName(const QWidget& dialog, const QString& text)
{
    QLineEdit* line = Child<QWidget>(dialog, "nameField")->findChild<QLineEdit*>();
    line->clear();
    QTest::keyClicks(line, text);
}

// Closes the next message box once it shows, and keeps its text.
QString* CloseNextMessageBox()
{
    // Lives on the heap because the timer writes to it after this function has returned. The
    // caller owns it and has to keep it until the box has been closed.
    auto* text = new QString;
    // Must be started before the action that opens the box: the box runs its own event loop, and
    // the timer fires in there.
    QTimer::singleShot(0,
                       [text]
                       {
                           // If no message box is open when the timer fires, the text stays empty
                           // and nothing is closed.
                           if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                           {
                               *text = box->text();
                               box->accept();
                           }
                       });
    return text;
}

class MaterialToolsTest : public EditorCoreFixture
{
protected:
    MaterialToolsTest() : EditorCoreFixture(true, SampleProjectTemplate()) {}

    std::filesystem::path Assets() const { return ProjectPath() / "Assets"; }

    // Returns nothing, as ASSERT_GE requires. A failure leaves this helper only; the calling test
    // goes on.
    static void ChooseProgram(MaterialCreationWindow& dialog, const QString& shaderName)
    {
        auto* box = Child<QComboBox>(dialog, "programBox");
        const int index = box->findText(shaderName);
        // findText gives -1 for an unknown name, and setting that index would silently clear the
        // choice instead of failing.
        ASSERT_GE(index, 0) << shaderName.toStdString();
        box->setCurrentIndex(index);
    }

    // Searches the registry by name, which is the file name without its extension: "Copper" for
    // Copper.zmat. The first match is returned, or null when there is none.
    std::shared_ptr<ZelvarEngine::Rendering::Material> Registered(const std::string& name) const
    {
        for (const auto& entry : m_engine->GetAssetManager()->GetAllMaterialEntries())
        {
            if (entry.name == name)
            {
                return entry.object;
            }
        }
        return nullptr;
    }

    // Builds the inspector for a material file as the inspector table would. The metadata is read
    // from "file" in either case; "saveTo", when given, replaces only the path handed to the
    // inspector, which lets a test point Save at a place that cannot be written.
    std::unique_ptr<QWidget> Inspect(const std::filesystem::path& file, std::filesystem::path saveTo = {})
    {
        metadata = {};
        EXPECT_TRUE(metadata.LoadFromFile(file.string() + ".json")) << file;
        AssetInspectorTable table;
        ZelvarEditor::GUI::QT::AddMaterialInspectors(table);
        AssetInspectorRequest request;
        request.path = saveTo.empty() ? file : saveTo;
        // Only a pointer is handed over, so the metadata is a member that outlives the inspectors
        // of a test. Another call to Inspect changes what this pointer shows.
        request.metadata = &metadata;
        // at() throws when nothing is registered for ".zmat". The factory returns a bare pointer,
        // which the unique_ptr takes over, so the widget goes when the test drops it.
        return std::unique_ptr<QWidget>(table.at(".zmat")(request));
    }

    ZelvarEngine::SerializationStream metadata;
};

TEST_F(MaterialToolsTest, TheProgramListHoldsTheProjectsShadersOnly)
{
    MaterialCreationWindow dialog;
    auto* box = Child<QComboBox>(dialog, "programBox");
    QStringList listed;
    for (int i = 0; i < box->count(); ++i)
    {
        listed << box->itemText(i);
    }
    // Checks both directions at once: a shader inside Assets must be listed, and one from
    // elsewhere must not.
    for (const auto& entry : m_engine->GetShaderRegistry()->GetAllShaderEntries())
    {
        // Both paths are normalised first, because a plain comparison of prefixes would be misled
        // by parts such as "./".
        const bool inProject =
            entry.path.lexically_normal().string().starts_with(Assets().lexically_normal().string());
        EXPECT_EQ(listed.contains(QString::fromStdString(entry.name)), inProject) << entry.path;
    }
    // Two fixed names beside the loop, which would also pass if the registry held no shaders.
    EXPECT_TRUE(listed.contains(QStringLiteral("lit.hlsl")));
    EXPECT_FALSE(listed.contains(QStringLiteral("preview.hlsl"))) << "the editor's own preview shader";
}

TEST_F(MaterialToolsTest, CreateWritesTheMaterialAndItsMetadataAndRegistersIt)
{
    MaterialCreationWindow dialog;
    // The project has no material of that name yet, so the numbering starts at 0.
    EXPECT_EQ(QString::fromUtf8(Child<QTextField>(dialog, "nameField")->GetValue()), "NewMaterial_0");
    auto* create = Child<QPushButton>(dialog, "createButton");
    EXPECT_FALSE(create->isEnabled()) << "no program chosen yet";
    ChooseProgram(dialog, QStringLiteral("lit.hlsl"));
    EXPECT_TRUE(create->isEnabled());
    // Asks isHidden and not isVisible: the dialog is never shown, and a child of an unshown window
    // counts as not visible whatever its own state.
    EXPECT_TRUE(Child<QWidget>(dialog, "errorScroll")->isHidden());
    TypeName(dialog, QStringLiteral("Copper"));
    // The label follows the typed name without any further step and adds the folder and the
    // extension.
    EXPECT_EQ(Child<QLabel>(dialog, "pathLabel")->text(),
              QString::fromStdString((Assets() / "Copper.zmat").lexically_normal().string()));
    create->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    EXPECT_TRUE(std::filesystem::exists(Assets() / "Copper.zmat"));
    ZelvarEngine::SerializationStream written;
    ASSERT_TRUE(written.LoadFromFile(Assets() / "Copper.zmat.json"));
    const auto material = Registered("Copper");
    ASSERT_NE(material, nullptr);
    // The id written to the metadata file leads to the very object that is registered under the
    // name, so file and registry agree.
    EXPECT_EQ(m_engine->GetAssetManager()->GetMaterial(written.GetGuid("uuid")), material);
    ASSERT_NE(material->program, nullptr);
    const auto shader = m_engine->GetShaderRegistry()->GetShaderEntry(material->shaderUUID);
    ASSERT_TRUE(shader);
    EXPECT_EQ(shader->name, "lit.hlsl");
    // The material shares the registry's program object; it has not been given one compiled
    // separately.
    EXPECT_EQ(material->program.get(), shader->program);

    // A new lit material is white and lit, not black: the starting values reach the file too.
    float diffuse = 0.0f;
    float ambient = 0.0f;
    ZelvarEngine::Color color;
    ASSERT_TRUE(material->GetFloat("diffuse", diffuse));
    ASSERT_TRUE(material->GetFloat("ambient", ambient));
    ASSERT_TRUE(material->GetColor("color", color));
    // Compared exactly, since these are starting values that were set and not computed. The
    // variables begin at 0, so a value that was never filled in would fail.
    EXPECT_EQ(diffuse, 0.8f);
    EXPECT_EQ(ambient, 0.2f);
    EXPECT_EQ(color.r, 1.0f);
    EXPECT_EQ(color.a, 1.0f);
    // Looks into the written file as well: values set only in memory would be lost at the next
    // start.
    std::ifstream file(Assets() / "Copper.zmat");
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("0.8"), std::string::npos) << text;
}

TEST_F(MaterialToolsTest, TheDialogStartsInTheGivenFolderAndWritesThere)
{
    MaterialCreationWindow cancelled(nullptr, Assets() / "Materials");
    // Cancel needs neither a name nor a program, and the dialog ends as rejected.
    Child<QPushButton>(cancelled, "cancelButton")->click();
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);

    MaterialCreationWindow dialog(nullptr, Assets() / "Materials");
    ChooseProgram(dialog, QStringLiteral("lit.hlsl"));
    TypeName(dialog, QStringLiteral("Copper"));
    const std::filesystem::path file = Assets() / "Materials" / "Copper.zmat";
    EXPECT_EQ(Child<QLabel>(dialog, "pathLabel")->text(), QString::fromStdString(file.string()));
    Child<QPushButton>(dialog, "createButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The dialog reports the file it wrote, so its caller need not put the path together again.
    EXPECT_EQ(dialog.CreatedFile(), file);
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(MaterialToolsTest, TakenOrBadNamesAndFoldersOutsideAssetsAreRefused)
{
    // With numbers 0 and 1 taken, the first free name the dialog can offer is NewMaterial_2.
    std::ofstream(Assets() / "NewMaterial_0.zmat") << "{}";
    std::ofstream(Assets() / "NewMaterial_1.zmat") << "{}";
    std::filesystem::create_directories(Assets() / "Sub");
    // Exists in "Sub" only, so "Taken" is a free name in Assets and a used one after the folder
    // changes.
    std::ofstream(Assets() / "Sub" / "Taken.zmat") << "{}";
    MaterialCreationWindow dialog;
    EXPECT_EQ(QString::fromUtf8(Child<QTextField>(dialog, "nameField")->GetValue()), "NewMaterial_2");
    ChooseProgram(dialog, QStringLiteral("lit.hlsl"));
    auto* create = Child<QPushButton>(dialog, "createButton");

    struct Case
    {
        const char* name;
        bool valid;
    };
    // "Taken" comes last on purpose: it stays in the field and is the name checked against the
    // other folder below.
    for (const Case& c : {Case{"", false}, Case{"NewMaterial_1", false}, Case{"a/b", false},
                          Case{"..", false}, Case{"Taken", true}})
    {
        TypeName(dialog, QString::fromUtf8(c.name));
        EXPECT_EQ(create->isEnabled(), c.valid) << c.name;
    }
    // The name is checked again against the chosen folder.
    dialog.ChooseFolder(Assets() / "Sub");
    // Nothing was typed since the button was last enabled; the change of folder alone has to
    // disable it.
    EXPECT_FALSE(create->isEnabled());

    // A folder outside Assets is refused beside Browse, without a message box.
    dialog.ChooseFolder(ProjectPath());
    const QString refusal = Child<QLabel>(dialog, "folderMessage")->text();
    EXPECT_TRUE(refusal.contains(QStringLiteral("not inside the project's Assets folder")))
        << refusal.toStdString();
    // The refusal must not open a modal box, which would stop the test here until somebody closed
    // it.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Child<QLabel>(dialog, "pathLabel")->text(),
              QString::fromStdString((Assets() / "Sub" / "Taken.zmat").lexically_normal().string()))
        << "the previous folder stays";
}

TEST_F(MaterialToolsTest, AProgramThatDoesNotCompileShowsItsErrorAndCannotBeChosen)
{
    const std::filesystem::path shader = Assets() / "Shaders" / "lit.hlsl";
    ZelvarEngine::SerializationStream shaderMetadata;
    ASSERT_TRUE(shaderMetadata.LoadFromFile(shader.string() + ".json"));
    auto data = shaderMetadata.Object("data");
    ZelvarEngine::ShaderCompileProperties properties;
    // The present settings are read first and written back whole, so the entry point is the only
    // one that changes. The shader's source stays as it is.
    ZelvarEditor::Core::EngineShaderRegistry::FillProperties(properties, data);
    // Names a function the shader does not have, so compiling must fail.
    properties.secondEntry = "ps_absent";
    ZelvarEditor::Core::EngineShaderRegistry::SerializeProperties(properties, data);
    // The changed object has to be put back into the metadata before saving, or the file would
    // keep the old entry point.
    shaderMetadata.SetObject("data", data);
    ASSERT_TRUE(shaderMetadata.SaveToFile(shader.string() + ".json"));
    EXPECT_FALSE(m_engine->GetShaderRegistry()->RecompileShader(shader));

    MaterialCreationWindow dialog;
    ChooseProgram(dialog, QStringLiteral("lit.hlsl"));
    EXPECT_FALSE(Child<QWidget>(dialog, "errorScroll")->isHidden());
    // Kept in a variable because "lit" is an iterator into it and is used further down.
    const auto entry = m_engine->GetShaderRegistry()->GetAllShaderEntries();
    const auto lit =
        std::find_if(entry.begin(), entry.end(), [](const auto& e) { return e.name == "lit.hlsl"; });
    ASSERT_NE(lit, entry.end());
    ASSERT_FALSE(lit->error.empty());
    EXPECT_EQ(Child<QLabel>(dialog, "errorLabel")->text(), QString::fromStdString(lit->error));
    // The shader still has a usable program, so the Create button must be held back by the error
    // text and not by a missing program.
    EXPECT_NE(lit->program, nullptr) << "the shader keeps its last good program";
    EXPECT_FALSE(Child<QPushButton>(dialog, "createButton")->isEnabled());
    // Choosing a shader that compiles clears the error and enables the button in the same dialog:
    // the state belongs to the choice.
    ChooseProgram(dialog, QStringLiteral("lit_textured.hlsl"));
    EXPECT_TRUE(Child<QWidget>(dialog, "errorScroll")->isHidden());
    EXPECT_TRUE(Child<QPushButton>(dialog, "createButton")->isEnabled());
}

TEST_F(MaterialToolsTest, AMetadataFileThatCannotBeWrittenIsReportedAndNothingIsRegistered)
{
    // A folder where the metadata file should go makes its save fail.
    std::filesystem::create_directories(Assets() / "Broken.zmat.json");
    MaterialCreationWindow dialog;
    ChooseProgram(dialog, QStringLiteral("lit.hlsl"));
    TypeName(dialog, QStringLiteral("Broken"));
    // Has to come before the click, which does not return until the box is closed.
    std::unique_ptr<QString> report(CloseNextMessageBox());
    Child<QPushButton>(dialog, "createButton")->click();
    EXPECT_TRUE(report->contains(QStringLiteral("could not be written"))) << report->toStdString();
    // The dialog is not accepted after the failure, so its caller does not take the material for
    // created.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The material file must not be left behind alone, since its id would be in the metadata that
    // could not be written.
    EXPECT_FALSE(std::filesystem::exists(Assets() / "Broken.zmat")) << "no material file without metadata";
    EXPECT_EQ(Registered("Broken"), nullptr);
}

TEST_F(MaterialToolsTest, EditsChangeTheMaterialAndOnlySaveWritesTheFile)
{
    const std::filesystem::path file = Assets() / "Materials" / "Red.zmat";
    // The whole text is kept to show later that an edit without Save leaves the file unchanged to
    // the byte.
    std::ifstream original(file);
    const std::string before((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>());
    const auto inspector = Inspect(file);
    EXPECT_EQ(Child<QLabel>(*inspector, "programLabel")->text(), "Program: lit.hlsl");
    auto* save = Child<QPushButton>(*inspector, "saveButton");
    EXPECT_TRUE(save->isEnabled());
    auto* fields = Child<QWidget>(*inspector, "dataFields");
    QStringList labels;
    for (const auto* field : fields->findChildren<QFloatField*>())
    {
        labels << field->labelText();
    }
    // The order matters further down, where the first float field is taken to be "ambient".
    EXPECT_EQ(labels, QStringList({"ambient", "diffuse", "specular"}));
    const auto colours = fields->findChildren<QColorField*>();
    ASSERT_EQ(colours.size(), 1);

    // Emits the signal the field sends when a user changes it, so the inspector's own handler
    // runs.
    emit colours.front()->ValueChanged({0.1f, 0.7f, 0.2f, 1.0f});
    emit fields->findChildren<QFloatField*>().front()->ValueChanged(0.4f);
    const auto material = m_engine->GetAssetManager()->GetMaterial(metadata.GetGuid("uuid"));
    ZelvarEngine::Color colour{};
    ASSERT_TRUE(material->GetColor("color", colour));
    EXPECT_FLOAT_EQ(colour.g, 0.7f);
    // Opened anew, so that it reads what is on disk now and not what the first stream read.
    std::ifstream unsaved(file);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(unsaved)), std::istreambuf_iterator<char>()),
              before);

    save->click();
    ZelvarEngine::SerializationStream saved;
    ASSERT_TRUE(saved.LoadFromFile(file));
    const auto properties = saved.Object("properties");
    std::vector<float> savedColour;
    std::vector<float> savedAmbient;
    // A colour is stored as four numbers, red, green, blue and alpha; a single value is stored as
    // a list of one.
    ASSERT_TRUE(properties.GetFloats("color", savedColour) && savedColour.size() == 4);
    ASSERT_TRUE(properties.GetFloats("ambient", savedAmbient) && savedAmbient.size() == 1);
    // Index 1 is green, which was set to 0.7. The comparison allows for rounding, as the number
    // has been through the text of a file.
    EXPECT_FLOAT_EQ(savedColour[1], 0.7f);
    EXPECT_FLOAT_EQ(savedAmbient[0], 0.4f);
}

TEST_F(MaterialToolsTest, UnsavedMaterialEditsShowInTheTitleAndJoinTheQuestionOnClose)
{
    const std::filesystem::path file = Assets() / "Materials" / "Red.zmat";
    // What each answer does to an edit from 0.8 to 0.3. Save closes with 0.3 in both places,
    // Discard closes and takes the material in memory back to 0.8, and Cancel keeps the window
    // open with 0.3 in memory and 0.8 in the file.
    const struct
    {
        QMessageBox::StandardButton answer;
        bool closes;
        float diffuseInMemory;
        float diffuseInFile;
    } cases[] = {
        {QMessageBox::Save, true, 0.3f, 0.3f},
        {QMessageBox::Discard, true, 0.8f, 0.8f},
        {QMessageBox::Cancel, false, 0.3f, 0.8f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.answer);
        // Written anew in each round, because the round that saves leaves 0.3 in the file.
        const std::string original =
            "{\"version\": 1, \"shader\": \"287431c4-fdc8-5a42-92f8-f100fbb8d1d7\", "
            "\"properties\": {\"diffuse\": [0.8]}, \"textures\": {}}";
        std::ofstream(file) << original;
        // Brings the material in memory to the 0.8 just written, so that each round starts from
        // the same state.
        ASSERT_TRUE(m_engine->GetAssetManager()->ReloadMaterial(file.string()));
        ZelvarEditor::GUI::QT::ZelvarEditorWindow editor;
        editor.SetEditorTitle(QStringLiteral("Zelvar Editor --- Vulkan"));
        const auto inspector = Inspect(file);
        QFloatField* diffuse = nullptr;
        for (auto* field : Child<QWidget>(*inspector, "dataFields")->findChildren<QFloatField*>())
        {
            diffuse = field->labelText() == "diffuse" ? field : diffuse;
        }
        ASSERT_NE(diffuse, nullptr);

        emit diffuse->ValueChanged(0.3f);
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Zelvar Editor --- Vulkan --- 1 material*"));
        // With a changed scene as well, the title has to name both in one phrase.
        m_engine->GetSceneManager()->MarkSceneChanged();
        EXPECT_EQ(editor.windowTitle(),
                  QStringLiteral("Zelvar Editor --- Vulkan --- Default Scene and 1 material*"));
        // Taken back so that the question on closing is about the material alone.
        m_engine->GetSceneManager()->MarkSceneUnchanged();

        bool closed = false;
        // Closes the window while the given answer is applied to the question, and keeps the texts
        // that were asked.
        const QStringList asked = AnsweringMessageBoxes({c.answer}, [&] { closed = editor.close(); });

        EXPECT_EQ(asked, QStringList{QStringLiteral("Save changes to 1 material?")});
        EXPECT_EQ(closed, c.closes);
        float value = 0.0f;
        // Read from the registry and not from the field, because the material itself has to carry
        // the outcome.
        ASSERT_TRUE(Registered("Red")->GetFloat("diffuse", value));
        EXPECT_FLOAT_EQ(value, c.diffuseInMemory);
        ZelvarEngine::SerializationStream saved;
        std::vector<float> savedDiffuse;
        ASSERT_TRUE(saved.LoadFromFile(file));
        ASSERT_TRUE(saved.Object("properties").GetFloats("diffuse", savedDiffuse) &&
                    savedDiffuse.size() == 1);
        EXPECT_FLOAT_EQ(savedDiffuse[0], c.diffuseInFile);
        // Save and Discard both settle the edit, so nothing is left unsaved. After Cancel the edit
        // is still pending.
        EXPECT_EQ(m_engine->GetUnsavedAssets()->Empty(), c.closes);
        // Clears what Cancel leaves pending, so no round hands an unsaved edit on.
        m_engine->GetUnsavedAssets()->DiscardAll();
    }
}

TEST_F(MaterialToolsTest, AFailedSaveIsReportedInTheInspector)
{
    // Reads the real material but saves into a folder that does not exist, so opening works and
    // only writing fails.
    const auto inspector =
        Inspect(Assets() / "Materials" / "Red.zmat", Assets() / "Missing" / "Folder" / "Red.zmat");
    Child<QPushButton>(*inspector, "saveButton")->click();
    EXPECT_TRUE(
        Child<QLabel>(*inspector, "saveMessage")->text().contains(QStringLiteral("could not be saved")));
}

TEST_F(MaterialToolsTest, AMaterialOfAnUnknownShaderSaysSoAndCannotBeSaved)
{
    const std::filesystem::path file = Assets() / "Materials" / "Blue.zmat";
    ZelvarEngine::SerializationStream stream;
    ASSERT_TRUE(stream.LoadFromFile(file));
    // A well-formed id that belongs to no shader in the project, so the lookup fails and not the
    // reading of the id.
    stream.SetString("shader", "0b6c1a3e-0000-4000-8000-000000000001");
    ASSERT_TRUE(stream.SaveToFile(file));
    // The file was changed on disk only; the registry has to read it before an inspector can show
    // the problem.
    m_engine->LoadAssets();

    const auto inspector = Inspect(file);
    EXPECT_EQ(Child<QLabel>(*inspector, "programLabel")->text(), "Missing Shader");
    EXPECT_EQ(Child<QLabel>(*inspector, "problemLabel")->text(),
              "This material's shader program does not exist");
    // Save is off because the material has no program, although its file is there and could be
    // written.
    EXPECT_FALSE(Child<QPushButton>(*inspector, "saveButton")->isEnabled());
    inspector->resize(400, 600);
    // The inspector is shown too, so that it also has to get through being displayed without a
    // program.
    inspector->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(inspector.get()));
}

TEST_F(MaterialToolsTest, EditingTheColourChangesThePreviewPixels)
{
    const auto inspector = Inspect(Assets() / "Materials" / "Red.zmat");
    inspector->resize(400, 700);
    inspector->show();
    // The preview is judged by its frames, so the window has to be on screen before any are looked
    // at.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(inspector.get()));
    // Inspect returns a plain QWidget; the cast relies on the ".zmat" entry making a
    // MaterialInspecterWidget.
    auto* preview = static_cast<MaterialInspecterWidget*>(inspector.get())->Preview();
    const auto context = preview->Viewport()->GetGraphicContext();
    ASSERT_NE(context, nullptr) << "the preview has its hybrid context";
    const QWidget& surface = *preview->Viewport()->GetSurface();
    // Waits for a frame in which more than 5 percent of the pixels are drawn, so an early empty
    // frame is not taken as the starting picture.
    const QImage red =
        ShownFrameOnce(surface, [](const QImage& frame) { return ShareOfDrawnPixels(frame) > 0.05; });
    // Checked again on the returned frame: if the sphere never appeared, the comparison below
    // would mean nothing.
    ASSERT_GT(ShareOfDrawnPixels(red), 0.05) << "the sphere covers part of the preview";
    auto* colour = Child<QWidget>(*inspector, "dataFields")->findChildren<QColorField*>().front();
    emit colour->ValueChanged({0.1f, 0.1f, 0.9f, 1.0f});
    // Compares with the red frame and not with the background. The limit is lower than the 5
    // percent for the sphere, as not all of its pixels need to change.
    const QImage blue =
        ShownFrameOnce(surface, [&](const QImage& frame) { return ShareOfChangedPixels(red, frame) > 0.02; });
    EXPECT_GT(ShareOfChangedPixels(red, blue), 0.02) << "the sphere turned blue";
}

TEST_F(MaterialToolsTest, AReflectiveMaterialIsDrawnInThePreviewWithNothingReflected)
{
    // The preview scene traces nothing: the sphere shows its lit surface and reflections that miss.
    const auto inspector = Inspect(Assets() / "Materials" / "GoldReflective.zmat");
    inspector->resize(400, 700);
    inspector->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(inspector.get()));
    auto* preview = static_cast<MaterialInspecterWidget*>(inspector.get())->Preview();
    ASSERT_NE(preview->Viewport()->GetGraphicContext(), nullptr);
    // Only the covered share is judged, not the colour, so the test shows that a reflective
    // material is drawn at all and not how it looks.
    const QImage frame = ShownFrameOnce(*preview->Viewport()->GetSurface(),
                                        [](const QImage& shown) { return ShareOfDrawnPixels(shown) > 0.05; });
    EXPECT_GT(ShareOfDrawnPixels(frame), 0.05) << "the sphere covers part of the preview";
}

// Resident memory of this process in bytes.
size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    size_t resident = 0;
    // The first two numbers in statm are the total and the resident size, both in pages.
    statm >> pages >> resident;
    // With pages of 4096 bytes, 25600 resident pages make 104857600 bytes, which is 100 MiB. If
    // the file cannot be read, the result is 0.
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

TEST_F(MaterialToolsTest, OpeningAndClosingTheInspectorFreesItsPreview)
{
    if (kUnderAddressSanitizer)
    {
        GTEST_SKIP() << "the address sanitizer keeps freed memory resident";
    }
    // One full round: the inspector belongs to the lambda, so its preview is destroyed when the
    // call returns.
    const auto openAndClose = [this]
    {
        const auto inspector = Inspect(Assets() / "Materials" / "Red.zmat");
        inspector->resize(400, 700);
        inspector->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(inspector.get()));
        // Makes sure the round really created a graphics context; without one there would be
        // nothing to free and nothing to measure.
        ASSERT_NE(static_cast<MaterialInspecterWidget*>(inspector.get())
                      ->Preview()
                      ->Viewport()
                      ->GetGraphicContext(),
                  nullptr);
    };
    // The first rounds fill the caches that stay (pipelines, the driver's pools).
    for (int round = 0; round < 5; ++round)
    {
        openAndClose();
    }
    // Measured after the first rounds, so that memory which is taken once and kept does not count
    // as growth.
    const size_t before = ResidentBytes();
    for (int round = 0; round < 50; ++round)
    {
        openAndClose();
    }
    const size_t after = ResidentBytes();
    // 48 MiB over 50 rounds allows just under 1 MiB a round, so 2 MiB lost each time, 100 MiB in
    // all, would fail. It is written as a sum because "after" may be the smaller one, and an
    // unsigned difference would wrap around.
    EXPECT_LT(after, before + 48u * 1024u * 1024u) << before << " -> " << after;
}
}  // namespace

namespace
{
TEST_F(MaterialToolsTest, AnEditRightAfterSaveIsNeverOverwrittenByReadingTheSavedFileBack)
{
    const auto inspector = Inspect(Assets() / "Materials" / "Red.zmat");
    // The pointer is kept to the end, where it shows whether the fields are still the same
    // objects.
    auto* ambient = Child<QWidget>(*inspector, "dataFields")->findChildren<QFloatField*>().front();
    ASSERT_EQ(ambient->labelText(), "ambient");
    emit ambient->ValueChanged(0.4f);
    Child<QPushButton>(*inspector, "saveButton")->click();
    // The file now holds 0.4 and the material 0.6. Reading the file back would take the value down
    // to 0.4.
    emit ambient->ValueChanged(0.6f);

    // The poll (or a file notice) comes within its period of the Save.
    m_engine->ProcessAssetChanges();
    // Handles notices that are still queued, so a late reload would show before the value is read.
    QCoreApplication::processEvents();
    float value = 0.0f;
    const auto material = m_engine->GetAssetManager()->GetMaterial(metadata.GetGuid("uuid"));
    ASSERT_TRUE(material->GetFloat("ambient", value));
    EXPECT_FLOAT_EQ(value, 0.6f);
    // Compares the widget itself and not its value: a field built anew would lose the focus and
    // whatever is being typed.
    EXPECT_EQ(Child<QWidget>(*inspector, "dataFields")->findChildren<QFloatField*>().front(), ambient)
        << "the fields were not built anew under the user's hands";
}

// One step in the life of the shown material, carried out through the asset registry.
struct FileOperationCase
{
    const char* name;
    std::function<bool(ZelvarEditor::Core::AssetRegistry&)> operation;
    // Where the shown material is afterwards, relative to Assets; empty when it is gone.
    std::string movedTo;
};

TEST_F(MaterialToolsTest, TheInspectorFollowsItsFileWhenItIsMovedRenamedOrDeleted)
{
    using ZelvarEditor::Core::AssetRegistry;
    // The steps build on each other, so their order is fixed: Red becomes Crimson, moves to
    // Textures, travels with that folder into Models and is deleted with it. In the last two steps
    // the operation names only the folder, and the inspector still has to notice that its file is
    // affected.
    const std::vector<FileOperationCase> cases{
        {"rename", [](AssetRegistry& assets) { return assets.RenamePath("Materials/Red.zmat", "Crimson"); },
         "Materials/Crimson.zmat"},
        {"move", [](AssetRegistry& assets) { return assets.MovePath("Materials/Crimson.zmat", "Textures"); },
         "Textures/Crimson.zmat"},
        {"move its folder", [](AssetRegistry& assets) { return assets.MovePath("Textures", "Models"); },
         "Models/Textures/Crimson.zmat"},
        {"delete its folder", [](AssetRegistry& assets) { return assets.DeletePath("Models/Textures"); }, ""},
    };
    const auto assets = m_engine->GetAssetManager();
    const auto selection = m_engine->GetSelectionManager();
    AssetInspectorTable table;
    ZelvarEditor::GUI::QT::AddMaterialInspectors(table);
    // A whole window and not Inspect, because following the file goes through the selection, which
    // the window listens to.
    ZelvarEditor::GUI::QT::InspecterWindow window(nullptr, table);
    std::filesystem::path shown = assets->GetAssetsPath() / "Materials" / "Red.zmat";
    selection->SetSelectedObject(shown.string());
    for (const FileOperationCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        ASSERT_TRUE(testCase.operation(*assets));
        // Lets queued reactions to the operation run before selection and inspector are looked at.
        QCoreApplication::processEvents();
        // Stays empty for a deletion; joining an empty part to the path would give the Assets
        // folder instead.
        const std::string expected =
            testCase.movedTo.empty() ? std::string() : (assets->GetAssetsPath() / testCase.movedTo).string();
        EXPECT_EQ(selection->GetSelectedObject(), expected);
        // Asked for again in each round, since the window may have replaced or dropped its
        // inspector. The result is null when no material inspector is shown.
        auto* inspector = qobject_cast<MaterialInspecterWidget*>(window.CurrentInspector());
        EXPECT_EQ(inspector != nullptr, !testCase.movedTo.empty());
        if (inspector != nullptr)
        {
            // Save writes where the file is now, never where it was.
            Child<QPushButton>(*inspector, "saveButton")->click();
            // An empty message means that saving succeeded.
            EXPECT_EQ(Child<QLabel>(*inspector, "saveMessage")->text(), "");
            EXPECT_TRUE(std::filesystem::exists(expected));
        }
        // Checked after the save, so a file written to the old place would be found here.
        EXPECT_FALSE(std::filesystem::exists(shown));
        // The place of this round is the old place of the next one.
        shown = expected;
    }

    // Deleted by another program: Save refuses at once, and the next processing of changes clears
    // the inspector.
    shown = assets->GetAssetsPath() / "Materials" / "Blue.zmat";
    selection->SetSelectedObject(shown.string());
    auto* inspector = qobject_cast<MaterialInspecterWidget*>(window.CurrentInspector());
    ASSERT_NE(inspector, nullptr);
    // Removed directly on disk, together with its metadata, so the registry has not been told and
    // the inspector is still open.
    std::filesystem::remove(shown);
    std::filesystem::remove(shown.string() + ".json");
    Child<QPushButton>(*inspector, "saveButton")->click();
    // Save has to look at the disk itself, because no change has been processed yet.
    EXPECT_TRUE(Child<QLabel>(*inspector, "saveMessage")->text().contains("no longer exists"));
    EXPECT_FALSE(std::filesystem::exists(shown)) << "never written anew without its metadata";
    // Only here does the engine learn of the missing file, and the selection is emptied as after a
    // deletion in the editor.
    m_engine->ProcessAssetChanges();
    EXPECT_EQ(selection->GetSelectedObject(), "");
}
}  // namespace
