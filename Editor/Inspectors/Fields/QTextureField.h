// Picks a texture from the asset registry and shows a preview of it.
#pragma once

#include "AssetPicker.h"

#include <ZelvarEngine/Assets/Texture2D.h>

#include <QImage>
#include <QWidget>

#include <memory>

namespace Ui
{
class QTextureFieldClass;
}

class QTextureField : public QWidget
{
    Q_OBJECT

public:
    explicit QTextureField(QWidget* parent = nullptr, const QString& label = {});
    ~QTextureField() override;

    // Shows a registered texture and announces it; a texture the registry does not know is
    // kept as the value but neither shown nor announced.
    void SetValue(std::shared_ptr<ZelvarEngine::Texture2D> texture);
    const std::shared_ptr<ZelvarEngine::Texture2D>& GetValue() const { return m_picker.Value(); }
    const QImage& GetPreview() const { return m_preview; }

signals:
    void ValueChanged(std::shared_ptr<ZelvarEngine::Texture2D> newTexture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnIndexChanged(int index);

    std::unique_ptr<Ui::QTextureFieldClass> m_ui;
    AssetPicker<ZelvarEngine::Texture2D> m_picker;
    QImage m_preview;
};
