// Picks a mesh from the asset registry.
#pragma once

#include "AssetPicker.h"

#include <ZelvarEngine/Assets/Mesh.h>

#include <QWidget>

#include <memory>

namespace Ui
{
class QMeshFieldClass;
}

class QMeshField : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString label READ label WRITE setLabel STORED true DESIGNABLE true)

public:
    explicit QMeshField(QWidget* parent = nullptr, const QString& label = {});
    ~QMeshField() override;

    QString label() const;
    void setLabel(const QString& text);

    // Keeps and announces the mesh, selecting its entry when the registry knows it.
    void SetValue(std::shared_ptr<ZelvarEngine::Mesh> mesh);
    const std::shared_ptr<ZelvarEngine::Mesh>& GetValue() const { return m_picker.Value(); }

signals:
    void ValueChanged(std::shared_ptr<ZelvarEngine::Mesh> newMesh);

private:
    void OnIndexChanged(int index);

    std::unique_ptr<Ui::QMeshFieldClass> m_ui;
    AssetPicker<ZelvarEngine::Mesh> m_picker;
};
