/*
 * Maps between a shader compile record and the entry fields of three program types. Load fills the
 * fields from a record, Apply writes them back and Matches compares the two, all three using the
 * same pairing of fields and record members. The type shown, kept in m_type, decides which fields
 * count, so text left in a hidden container has no effect on validity, on the record written or on
 * the comparison. Edits to the fields and changes of type both surface as the one signal Changed.
 */
#include "ShaderStageForm.h"

#include "ui_ShaderStageForm.h"

#include <algorithm>
#include <cstring>

namespace ZelvarEditor::GUI::QT
{
namespace
{
// The values serve both as the record's programType and as the index in the type box, so the order
// of the box's items must follow them.
enum ProgramType : int
{
    Rasterization = 0,
    RayTracing = 1,
    Compute = 2,
};

// Compares against ASCII ranges rather than asking Qt for letters, which would also accept
// characters such as "é".
bool IsIdentifierStart(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('_');
}

// A checked field with an empty line holds no entry either.
const char* NullIfEmpty(const char* value)
{
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// A null and an empty entry count as the same. If either side is missing, the pointers are equal
// only when both are null, so strcmp never receives a null: "" against null matches, "main"
// against null does not.
bool SameEntry(const char* field, const char* entry)
{
    field = NullIfEmpty(field);
    entry = NullIfEmpty(entry);
    return field == nullptr || entry == nullptr ? field == entry : std::strcmp(field, entry) == 0;
}

// The fallback serves two cases: the record is of another program type, or it is of this type but
// has no such entry.
QString EntryOr(bool present, const char* entry, const char* fallback)
{
    return QString::fromUtf8(present && entry != nullptr ? entry : fallback);
}
}  // namespace

bool IsIdentifier(const QString& text)
{
    // The empty check must come first, since front() needs at least one character. "_pass2" is
    // accepted, "2pass" fails on its first character.
    if (text.isEmpty() || !IsIdentifierStart(text.front()))
    {
        return false;
    }
    return std::all_of(text.begin(), text.end(),
                       [](QChar c)
                       { return IsIdentifierStart(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')); });
}

ShaderStageForm::ShaderStageForm(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::ShaderStageFormClass>())
{
    m_ui->setupUi(this);
    // Runs before the connections below, so filling in the defaults does not travel through the
    // form's own slots.
    Load({});
    for (QTextField* field : {m_ui->vertexField, m_ui->pixelField, m_ui->computeMain})
    {
        field->SetValidator(&IsIdentifier);
        connect(field, &QTextField::ValueChanged, this, &ShaderStageForm::Changed);
    }
    // These stages can be switched off, unlike the three above, whose fields always hold a text.
    for (QNullableTextField* field :
         {m_ui->geometryField, m_ui->rayGenField, m_ui->closestHitField, m_ui->missField})
    {
        field->SetValidator(&IsIdentifier);
        connect(field, &QNullableTextField::ValueChanged, this, &ShaderStageForm::Changed);
    }
    connect(m_ui->shaderTypeBox, &QComboBox::currentIndexChanged, this, &ShaderStageForm::SetShaderType);
}

// Defined here because destroying m_ui needs the complete Ui class, which the header only
// declares.
ShaderStageForm::~ShaderStageForm() = default;

void ShaderStageForm::SetShaderType(int type)
{
    m_type = type;
    // Changing the index makes the box call this method again with the same type. The index then
    // agrees, so the nested call skips this step and the recursion ends there; Changed is emitted
    // by both calls. When the user picks a type in the box, the index already agrees.
    if (m_ui->shaderTypeBox->currentIndex() != type)
    {
        m_ui->shaderTypeBox->setCurrentIndex(type);
    }
    m_ui->rasterizationContainer->setVisible(type == Rasterization);
    m_ui->rayTracingContainer->setVisible(type == RayTracing);
    m_ui->computeContainer->setVisible(type == Compute);
    emit Changed();
}

bool ShaderStageForm::StagesValid() const
{
    switch (m_type)
    {
        case Rasterization:
            return m_ui->vertexField->IsValid() && m_ui->geometryField->IsValid() &&
                   m_ui->pixelField->IsValid();
        case RayTracing:
            return m_ui->rayGenField->IsValid() && m_ui->closestHitField->IsValid() &&
                   m_ui->missField->IsValid();
        case Compute:
            return m_ui->computeMain->IsValid();
        // A type outside the enum shows no container and is never valid.
        default:
            return false;
    }
}

void ShaderStageForm::Load(const ZelvarEngine::ShaderCompileProperties& properties)
{
    // The same record member means a different stage in each type, mainEntry being the vertex, ray
    // generation or compute entry. Each field therefore reads the record only when the type is its
    // own.
    const bool rasterization = properties.programType == Rasterization;
    const bool rayTracing = properties.programType == RayTracing;
    const bool compute = properties.programType == Compute;
    m_ui->vertexField->SetText(EntryOr(rasterization, properties.mainEntry, "vs_main"));
    m_ui->pixelField->SetText(EntryOr(rasterization, properties.secondEntry, "ps_main"));
    // The first argument says whether the stage is present, the second is the text to hold. A
    // rasterization record without a geometry entry gives false and "gs_main", so the default name
    // is passed even for an absent stage.
    m_ui->geometryField->SetValue(rasterization && properties.geometryEntry != nullptr,
                                  EntryOr(rasterization, properties.geometryEntry, "gs_main"));
    m_ui->rayGenField->SetValue(rayTracing && properties.mainEntry != nullptr,
                                EntryOr(rayTracing, properties.mainEntry, "rayGen"));
    m_ui->closestHitField->SetValue(rayTracing && properties.closestHitEntry != nullptr,
                                    EntryOr(rayTracing, properties.closestHitEntry, "chs"));
    m_ui->missField->SetValue(rayTracing && properties.secondEntry != nullptr,
                              EntryOr(rayTracing, properties.secondEntry, "miss"));
    // "cs_main" stands in only for records of another type; a compute record without an entry does
    // not fall back to it.
    m_ui->computeMain->SetText(compute ? EntryOr(true, properties.mainEntry, "") : QStringLiteral("cs_main"));
    // Comes last so that the Changed it emits finds every field already filled from the record.
    SetShaderType(properties.programType);
}

void ShaderStageForm::Apply(ZelvarEngine::ShaderCompileProperties& properties)
{
    properties.programType = m_type;
    // Clears all stages first, so none of the previous type survives: going from ray tracing to
    // compute would otherwise leave closestHitEntry set.
    properties.mainEntry = nullptr;
    properties.secondEntry = nullptr;
    properties.geometryEntry = nullptr;
    properties.closestHitEntry = nullptr;
    switch (m_type)
    {
        case Rasterization:
            // The record receives pointers, not copies, so a caller must serialize or copy the
            // entries before the fields change or go away.
            properties.mainEntry = NullIfEmpty(m_ui->vertexField->GetValue());
            properties.geometryEntry = NullIfEmpty(m_ui->geometryField->GetValue());
            properties.secondEntry = NullIfEmpty(m_ui->pixelField->GetValue());
            break;
        case RayTracing:
            properties.mainEntry = NullIfEmpty(m_ui->rayGenField->GetValue());
            properties.closestHitEntry = NullIfEmpty(m_ui->closestHitField->GetValue());
            properties.secondEntry = NullIfEmpty(m_ui->missField->GetValue());
            break;
        case Compute:
            properties.mainEntry = NullIfEmpty(m_ui->computeMain->GetValue());
            break;
        default:
            break;
    }
}

bool ShaderStageForm::Matches(const ZelvarEngine::ShaderCompileProperties& properties)
{
    // The type has to be compared first, because equal entry names can belong to different stages:
    // "main" may be a vertex entry in one record and a compute entry in another.
    if (m_type != properties.programType)
    {
        return false;
    }
    switch (m_type)
    {
        case Rasterization:
            return SameEntry(m_ui->vertexField->GetValue(), properties.mainEntry) &&
                   SameEntry(m_ui->geometryField->GetValue(), properties.geometryEntry) &&
                   SameEntry(m_ui->pixelField->GetValue(), properties.secondEntry);
        case RayTracing:
            return SameEntry(m_ui->rayGenField->GetValue(), properties.mainEntry) &&
                   SameEntry(m_ui->closestHitField->GetValue(), properties.closestHitEntry) &&
                   SameEntry(m_ui->missField->GetValue(), properties.secondEntry);
        case Compute:
            return SameEntry(m_ui->computeMain->GetValue(), properties.mainEntry);
        default:
            return false;
    }
}
}  // namespace ZelvarEditor::GUI::QT
