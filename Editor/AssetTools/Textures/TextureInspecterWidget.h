// Shows a texture asset in the inspector: its dimensions, the pixel layout its preview reads,
// and a preview that keeps the texture's aspect ratio; all follow the file when it is read again.
// It edits nothing.
#pragma once

#include <ZelvarEditor/CallbackSubscription.h>

#include <ZelvarEngine/Assets/Texture2D.h>
#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <filesystem>
#include <memory>

namespace Ui
{
class TextureInspecterWidgetClass;
}

namespace ZelvarEditor::GUI::QT
{
// Where a texture of `textureSize` is drawn inside `area`: as large as fits with its aspect
// ratio kept, centred.
QRect PreviewRect(const QSize& area, const QSize& textureSize);

class TextureInspecterWidget : public QWidget
{
public:
    // Looks the texture up in the asset registry by the metadata's "uuid".
    TextureInspecterWidget(QWidget* parent, const ZelvarEngine::SerializationStream* metadata,
                           const std::filesystem::path& path);
    // Shows `texture` (null when it was not found).
    TextureInspecterWidget(QWidget* parent, std::shared_ptr<ZelvarEngine::Texture2D> texture,
                           const std::filesystem::path& path);
    ~TextureInspecterWidget() override;

    // Whether a preview is drawn (false when the texture is missing or cannot be shown).
    bool HasPreview() const { return !m_preview.isNull(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows the texture's size, format and pixels as they are now.
    void ShowTexture();
    void PaintPreview();

    std::unique_ptr<Ui::TextureInspecterWidgetClass> m_ui;
    std::shared_ptr<ZelvarEngine::Texture2D> m_texture;
    std::filesystem::path m_path;
    QPixmap m_preview;
    Core::CallbackSubscription m_reloadedSubscription;
};
}  // namespace ZelvarEditor::GUI::QT
