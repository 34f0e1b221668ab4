// The program type and entry points of a shader, the part of the form that the "Create Shader"
// dialog and the shader inspector share: one container of entry fields per program type, of
// which the one of the type shown is visible.
#pragma once

#include <ZelvarEngine/Rendering/ShaderTypes.h>

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui
{
class ShaderStageFormClass;
}

namespace ZelvarEditor::GUI::QT
{
// Whether `text` can name a shader file or an entry point: a letter or "_" followed by letters,
// digits and "_" (ASCII, as the shader compiler reads them).
bool IsIdentifier(const QString& text);

class ShaderStageForm : public QWidget
{
    Q_OBJECT

public:
    explicit ShaderStageForm(QWidget* parent = nullptr);
    ~ShaderStageForm() override;

    // Selects `type` (0 rasterization, 1 ray tracing, 2 compute) and shows its container only.
    void SetShaderType(int type);
    int ShaderType() const { return m_type; }
    // Whether the entries of the type shown are valid: required ones present and every given
    // one an identifier.
    bool StagesValid() const;
    // Fills every field from `properties` (each type's defaults where the record is of another
    // type) and shows the record's type.
    void Load(const ZelvarEngine::ShaderCompileProperties& properties);
    // Writes the type shown and its entries into `properties`, null for empty or unchecked
    // fields and for the stages of other types; the entries point into the fields until the
    // next call.
    void Apply(ZelvarEngine::ShaderCompileProperties& properties);
    // Whether the type shown and its fields hold exactly `properties`.
    bool Matches(const ZelvarEngine::ShaderCompileProperties& properties);

signals:
    // The type shown or an entry field changed.
    void Changed();

private:
    std::unique_ptr<Ui::ShaderStageFormClass> m_ui;
    int m_type = 0;
};
}  // namespace ZelvarEditor::GUI::QT
