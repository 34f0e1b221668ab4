// The asset and entity pickers over the sample project's registry and a scene: listing,
// choosing, and values the registry does not know.
#include "AssetDrag.h"
#include "EditorCoreFixture.h"
#include "QMaterialField.h"
#include "QMeshField.h"
#include "QTextureField.h"
#include "QTransformField.h"

#include <ZelvarEditor/EngineSceneManager.h>
#include <ZelvarEditor/GuidGenerator.h>

#include <ZelvarEngine/Rendering/Shader.h>
#include <ZelvarEngine/Scene/GameEntity.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using ZelvarEditor::Core::GuidGenerator;

namespace
{
// The lookup goes by object name through the field's child widgets, so one helper serves each
// picker type here. findChild gives null when no child carries that name, and the callers use the
// result directly, so the name must stay equal to the one the fields give their combo.
QComboBox* Combo(QWidget& field)
{
    return field.findChild<QComboBox*>(QStringLiteral("selectBox"));
}

// Collects the texts in combo order, so comparing the result with an expected list checks the
// order as well as the content.
QStringList Listed(QWidget& field)
{
    QStringList names;
    for (int i = 0; i < Combo(field)->count(); ++i)
    {
        names << Combo(field)->itemText(i);
    }
    return names;
}

// Chooses entry `index` as the user does and lets the queued choice handling run.
void Choose(QWidget& field, int index)
{
    // Qt emits no index change when `index` is already current. The repeated choice in the texture
    // test depends on that.
    Combo(field)->setCurrentIndex(index);
    QCoreApplication::processEvents();
}

class PickerFieldTest : public EditorCoreFixture
{
protected:
    PickerFieldTest() : EditorCoreFixture(true, SampleProjectTemplate()) {}

    void SetUp() override
    {
        EditorCoreFixture::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no picker is built
        // without the renderer. The base SetUp has to run first, because this looks at what exists
        // after it.
        ASSERT_NE(ZelvarEditor::Core::GetGPUApplication(), nullptr) << "the renderer did not start";
    }
};
}  // namespace

TEST_F(PickerFieldTest, TextureFieldListsTexturesAndPreviewsTheChosenOne)
{
    const auto entries = m_engine->GetAssetManager()->GetAllTextureEntries();
    // Entry 1 is read and chosen below, so a project with fewer than two textures has to stop the
    // test here.
    ASSERT_GE(entries.size(), 2u);
    QTextureField field(nullptr, QStringLiteral("Albedo"));
    EXPECT_EQ(Combo(field)->currentIndex(), -1);
    ASSERT_EQ(Combo(field)->count(), static_cast<int>(entries.size()));
    // Each combo entry carries its asset's GUID as text in the user data and the registry name as
    // the tooltip. Entry 1 of the combo must be entry 1 of the registry list, since the later
    // checks use the same index for both.
    EXPECT_EQ(Combo(field)->itemData(1).toString().toStdString(),
              GuidGenerator::GUIDToString(entries[1].uuid));
    EXPECT_EQ(Combo(field)->itemData(1, Qt::ToolTipRole).toString().toStdString(), entries[1].name);

    QSignalSpy changed(&field, &QTextureField::ValueChanged);
    Choose(field, 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(field.GetValue(), entries[1].object);
    // The preview never exceeds 90 pixels on a side. boundedTo takes the smaller value of each
    // dimension separately, so a 256x64 texture would be expected at 90x64, while a 32x32 one
    // keeps its size.
    const QSize side(int(entries[1].object->GetWidth()), int(entries[1].object->GetHeight()));
    EXPECT_EQ(field.GetPreview().size(), side.boundedTo(QSize(90, 90)));

    // Going from entry 1 to entry 0 raises the count from 1 to 2, and the second call must leave
    // it there.
    Choose(field, 0);
    Choose(field, 0);
    EXPECT_EQ(changed.count(), 2) << "choosing the current texture again announces nothing";
}

TEST_F(PickerFieldTest, UnregisteredAssetsAreNotShown)
{
    QTextureField texture(nullptr, QStringLiteral("Albedo"));
    QSignalSpy textureChanged(&texture, &QTextureField::ValueChanged);
    // One pixel of this format takes four bytes, which is why the zeroed vector has four elements.
    // The object is valid but has no registry entry, so the field has nothing to select.
    texture.SetValue(std::make_shared<ZelvarEngine::Texture2D>(
        std::vector<uint8_t>(4), 1, 1, ZelvarEngine::TextureFormat::R8G8B8A8, "Loose"));
    EXPECT_TRUE(textureChanged.isEmpty());
    EXPECT_EQ(Combo(texture)->currentIndex(), -1);

    // A mesh without an entry is still the renderer's to draw, so it is kept and announced.
    QMeshField mesh(nullptr, QStringLiteral("Mesh"));
    QSignalSpy meshChanged(&mesh, &QMeshField::ValueChanged);
    mesh.SetValue(std::make_shared<ZelvarEngine::Mesh>());
    EXPECT_EQ(meshChanged.count(), 1);
    EXPECT_EQ(Combo(mesh)->currentIndex(), -1);
}

TEST_F(PickerFieldTest, MaterialFieldListsOnlyMaterialsOfItsProgramType)
{
    using ZelvarEngine::Rendering::ProgramType;
    for (const auto type : {ProgramType::Rasterization, ProgramType::RayTracing, ProgramType::Compute})
    {
        QStringList expected;
        for (const auto& entry : m_engine->GetAssetManager()->GetAllMaterialEntries())
        {
            // A material may have no program, so the pointer is tested before the type is read.
            // Such a material is expected in none of the three lists.
            if (entry.object->program && entry.object->program->GetProgramType() == type)
            {
                expected << QString::fromStdString(entry.name);
            }
        }
        QMaterialField field(nullptr, QStringLiteral("Material"), static_cast<int32_t>(type));
        EXPECT_EQ(Listed(field), expected) << static_cast<int>(type);
        // A form sets the type after construction.
        QMaterialField formField;
        // The new type must replace whatever the default-constructed field listed, leaving the
        // same entries as passing the type to the constructor.
        formField.setProgramType(static_cast<int>(type));
        EXPECT_EQ(Listed(formField), expected) << static_cast<int>(type);
    }
    QMaterialField raster(nullptr, QStringLiteral("Material"), 0);
    QMaterialField rayTracing(nullptr, QStringLiteral("Material"), 1);
    // Two empty lists would also compare equal in the loop above, so at least these two types must
    // have materials for that comparison to mean something. The compute list may be empty.
    EXPECT_FALSE(Listed(raster).isEmpty());
    EXPECT_FALSE(Listed(rayTracing).isEmpty());
    QMaterialField compute(nullptr, QStringLiteral("Material"), 2);
    QMaterialField all(nullptr, QStringLiteral("Material"));
    // A material has one program type, so the three lists cannot overlap and their sizes may be
    // added. The sum would fall short if the untyped field also listed a material without a
    // program.
    EXPECT_EQ(Listed(all).size(), Listed(raster).size() + Listed(rayTracing).size() + Listed(compute).size());
}

TEST_F(PickerFieldTest, MaterialFieldSelectsTheMaterialItIsGiven)
{
    QMaterialField field(nullptr, QStringLiteral("Material"));
    ASSERT_GE(Combo(field)->count(), 2);
    // Takes the GUID text stored with entry 1 back to a GUID and fetches the material from the
    // registry, so the field receives the registered object and can match it to that entry.
    const auto chosen = m_engine->GetAssetManager()->GetMaterial(
        GuidGenerator::GenerateGUIDFromString(Combo(field)->itemData(1).toString().toStdString()));
    QSignalSpy changed(&field, &QMaterialField::ValueChanged);
    field.SetValue(chosen);
    // Selecting the entry changes the combo, and its handling may be queued. Running the queue
    // before the count is read lets a second announcement show up.
    QCoreApplication::processEvents();
    EXPECT_EQ(Combo(field)->currentIndex(), 1);
    EXPECT_EQ(changed.count(), 1) << "the combo's own change must not announce the material again";
}

// Files dragged from the browser: a field takes the asset it would list, as if it was chosen.
TEST_F(PickerFieldTest, FieldsTakeDroppedAssetsTheyWouldList)
{
    const auto assets = m_engine->GetAssetManager();
    const auto path = [&](const std::string& relative)
    { return (ProjectPath() / "Assets" / relative).string(); };
    // Plays the two steps of a drag: the drop is sent only if the field accepted the enter event.
    // The result therefore says whether the drag was accepted, and the signal counts afterwards
    // show what the drop did.
    const auto drop = [](QWidget& field, const std::string& file)
    {
        // Both events hold only a bare pointer to this data, so it has to live until the drop has
        // been delivered.
        std::unique_ptr<QMimeData> data(
            ZelvarEditor::GUI::QT::CreatePathDragData(QString::fromStdString(file)));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(&field, &enter);
        if (!enter.isAccepted())
        {
            return false;
        }
        QDropEvent dropped(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(&field, &dropped);
        return true;
    };
    QMaterialField raster(nullptr, QStringLiteral("Material"), 0);
    QMeshField mesh(nullptr, QStringLiteral("Mesh"));
    QSignalSpy materialChanged(&raster, &QMaterialField::ValueChanged);
    QSignalSpy meshChanged(&mesh, &QMeshField::ValueChanged);
    // The refused cases cover the wrong program type, the wrong kind of asset and a file outside
    // the project. Each field has just one accepted case, which is why one announcement per field
    // is expected below.
    const struct
    {
        QWidget* field;
        std::string file;
        bool taken;
    } cases[] = {
        {&raster, path("Materials/Gold.zmat"), true},
        {&raster, path("Materials/RayGold.zmat"), false},  // a ray-tracing material
        {&raster, path("Models/Sphere.obj"), false},
        {&mesh, path("Models/Crystal.gltf"), true},
        {&mesh, path("Materials/Gold.zmat"), false},
        {&mesh, "/etc/passwd", false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(drop(*c.field, c.file), c.taken) << c.file;
    }
    ASSERT_EQ(materialChanged.count(), 1);
    EXPECT_EQ(raster.GetValue(), assets->GetMaterialEntryOfFile(path("Materials/Gold.zmat"))->object);
    EXPECT_EQ(Listed(raster).value(Combo(raster)->currentIndex()), "Gold");
    ASSERT_EQ(meshChanged.count(), 1);
    // One model file can hold several meshes, and dropping it picks the first of its entries.
    EXPECT_EQ(mesh.GetValue(), assets->GetMeshEntriesOfFile(path("Models/Crystal.gltf")).front().object);
}

namespace
{
// Adds three named entities to the scene and keeps shared pointers to them, so the tests can
// compare a field's value with the exact transform object of an entity.
class TransformFieldTest : public EditorCoreFixture
{
protected:
    void SetUp() override
    {
        EditorCoreFixture::SetUp();
        for (const char* name : {"First", "Second", "Third"})
        {
            auto entity = std::make_shared<ZelvarEngine::GameEntity>(name);
            m_entities.push_back(entity);
            m_engine->GetSceneManager()->AddEntity(entity);
        }
    }

    std::vector<std::shared_ptr<ZelvarEngine::GameEntity>> m_entities;
};
}  // namespace

TEST_F(TransformFieldTest, SelectsTheEntityOwningTheInitialTransform)
{
    QTransformField field(nullptr, QStringLiteral("Target"), m_entities[1]->transform);
    // An exact match, so it also requires that the scene holds no other entity and that entities
    // are listed in the order they were added.
    EXPECT_EQ(Listed(field), QStringList({"First", "Second", "Third"}));
    EXPECT_EQ(Combo(field)->currentText(), QStringLiteral("Second"));

    // A transform no listed entity owns names no entity, so the first one can still be chosen.
    QTransformField unknown(nullptr, QStringLiteral("Target"), std::make_shared<ZelvarEngine::Transform>());
    EXPECT_EQ(Combo(unknown)->currentIndex(), -1);
    QSignalSpy changed(&unknown, &QTransformField::ValueChanged);
    Choose(unknown, 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(unknown.GetValue(), m_entities[0]->transform);
}

TEST_F(TransformFieldTest, ChoosingAnEntityAnnouncesItsTransform)
{
    QTransformField field(nullptr, QStringLiteral("Target"), m_entities[0]->transform);
    QSignalSpy changed(&field, &QTransformField::ValueChanged);
    // The spy is attached after construction, so it could only catch an announcement that is still
    // queued. Processing events delivers one before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(changed.isEmpty()) << "construction announces nothing";
    Choose(field, 2);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(field.GetValue(), m_entities[2]->transform);
}

// Uses no fixture, so the test itself sets up neither engine nor entities, and the field must
// accept a null transform in that state.
TEST(TransformFieldEmptySceneTest, ShowsThePlaceholder)
{
    QTransformField field(nullptr, QStringLiteral("Target"), nullptr);
    EXPECT_EQ(Combo(field)->currentIndex(), -1);
    EXPECT_EQ(Combo(field)->placeholderText(), QStringLiteral("Select Transform"));
}
