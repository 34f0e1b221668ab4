/*
 * Fills the forms of the directional and point light items and ties each field to one member of a
 * record in the scene's array. A shared template does the title, the remove signal, colour and
 * intensity, then hands back its edit target so that the constructors bind the remaining fields to
 * the same undo stack and name. An item never changes the array's size itself: it only signals,
 * and the list that created it removes the record.
 */
#include "LightItems.h"

#include "ui_DirectionalLightItem.h"
#include "ui_PointLightItem.h"

#include <QPushButton>

#include <utility>

using ZelvarEngine::DirectionalLight;
using ZelvarEngine::PointLight;

namespace
{
// What every light item does with its form: the title names the light and its place, "Remove"
// asks to remove the item's record, and the colour and intensity every light has are bound to it.
// Returns where the item's field edits go.
template <class Item, class Form, class Record>
FieldEdits SetUpLightItem(Item* item, Form& ui, const LightRecord<Record>& light, const QString& kind,
                          ZelvarEditor::GUI::QT::SceneUndoStack* undoStack)
{
    ui.setupUi(item);
    // The index is used as it stands, so the first point light is titled "Point Light 0"; the same
    // text becomes the owner name of its field edits.
    const FieldEdits edits{undoStack, QStringLiteral("%1 %2").arg(kind).arg(light.index)};
    ui.titleLabel->setText(edits.owner);
    QObject::connect(ui.removeButton, &QPushButton::clicked, item, &Item::RemoveRequested);
    // This reference serves only to read the starting values. The setters made by Write keep the
    // scene and the index instead and look the record up at each write, because a reference would
    // dangle once the array reallocates.
    const Record& record = light.Get();
    BindColorField(edits, *ui.colorField, record.color, light.Write(&Record::color));
    BindFloatField(edits, *ui.intensityField, record.intensity, light.Write(&Record::intensity));
    return edits;
}
}  // namespace

DirectionalLightItem::DirectionalLightItem(const LightRecord<DirectionalLight>& light,
                                           ZelvarEditor::GUI::QT::SceneUndoStack* undoStack, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::DirectionalLightItemClass>())
{
    const FieldEdits edits =
        SetUpLightItem(this, *m_ui, light, QStringLiteral("Directional Light"), undoStack);
    BindVectorField(edits, *m_ui->directionField, light.Get().direction,
                    light.Write(&DirectionalLight::direction));
}

// Defined here, where the generated form class is complete; the header only forward-declares it,
// and the unique_ptr needs the full type to delete it.
DirectionalLightItem::~DirectionalLightItem() = default;

PointLightItem::PointLightItem(const LightRecord<PointLight>& light,
                               ZelvarEditor::GUI::QT::SceneUndoStack* undoStack, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::PointLightItemClass>())
{
    const FieldEdits edits = SetUpLightItem(this, *m_ui, light, QStringLiteral("Point Light"), undoStack);
    BindVectorField(edits, *m_ui->positionField, light.Get().position, light.Write(&PointLight::position));
    const std::pair<QFloatField*, float PointLight::*> numbers[] = {
        {m_ui->radiusField, &PointLight::radius},
        {m_ui->attenuationC0Field, &PointLight::attenuationC0},
        {m_ui->attenuationC1Field, &PointLight::attenuationC1},
        {m_ui->attenuationC2Field, &PointLight::attenuationC2},
    };
    for (const auto& [field, member] : numbers)
    {
        // Write copies the member pointer into its setter, so the bindings do not depend on the
        // local table after the constructor returns.
        BindFloatField(edits, *field, light.Get().*member, light.Write(member));
    }
}

PointLightItem::~PointLightItem() = default;
