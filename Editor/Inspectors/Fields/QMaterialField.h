// Picks a material with a shader program from the asset registry, optionally only those
// whose program is of one type.
#pragma once

#include "AssetPicker.h"

#include <ZelvarEngine/Rendering/Material.h>

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

namespace Ui
{
class QMaterialFieldClass;
}

class QMaterialField : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString label READ label WRITE setLabel STORED true DESIGNABLE true)
    Q_PROPERTY(int programType READ programType WRITE setProgramType STORED true DESIGNABLE true)

public:
    explicit QMaterialField(QWidget* parent = nullptr, const QString& label = {});
    // Lists only materials whose program has the type `programType` (0 rasterization,
    // 1 ray tracing, 2 compute).
    QMaterialField(QWidget* parent, const QString& label, int32_t programType);
    ~QMaterialField() override;

    QString label() const;
    void setLabel(const QString& text);
    // The program type listed, or -1 for every type; setting it lists the materials again.
    int programType() const { return m_programType.value_or(-1); }
    void setProgramType(int type);

    // Selects a registered material and announces it; an unregistered one is kept as the value
    // but neither shown nor announced.
    void SetValue(std::shared_ptr<ZelvarEngine::Rendering::Material> material);
    const std::shared_ptr<ZelvarEngine::Rendering::Material>& GetValue() const { return m_picker.Value(); }

signals:
    void ValueChanged(std::shared_ptr<ZelvarEngine::Rendering::Material> newMaterial);

private:
    QMaterialField(QWidget* parent, const QString& label, std::optional<int32_t> programType);
    void OnIndexChanged(int index);
    // Whether the field offers `material`: it has a program, of the listed type.
    bool Lists(const ZelvarEngine::Rendering::Material& material) const;
    void ListMaterials();

    std::unique_ptr<Ui::QMaterialFieldClass> m_ui;
    std::optional<int32_t> m_programType;
    AssetPicker<ZelvarEngine::Rendering::Material> m_picker;
};
