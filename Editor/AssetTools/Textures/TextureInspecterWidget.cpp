/*
 * Shows a texture's picture, size and format, and keeps them current when the file is reloaded.
 * Both constructors lead to ShowTexture, which converts the pixels once into m_preview and sets
 * the label's text. Painting then works from m_preview alone, through an event filter on the image
 * label, so repaints and resizes never decode the texture again.
 */
#include "TextureInspecterWidget.h"

#include "TextureImage.h"
#include "ui_TextureInspecterWidget.h"

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEngine/Logging/Logger.h>

#include <QPainter>
#include <QStyleOption>

namespace ZelvarEditor::GUI::QT
{
namespace
{
// Gives null when there is no metadata or no asset registry; the widget then shows its load
// failure text.
std::shared_ptr<ZelvarEngine::Texture2D> FindTexture(const ZelvarEngine::SerializationStream* metadata)
{
    const auto registry = Core::GetAssetManager();
    return metadata && registry ? registry->GetTexture(metadata->GetGuid("uuid")) : nullptr;
}
}  // namespace

// Fits the texture into the area with its aspect ratio kept, and centres it. A 200 x 100 texture
// in a 400 x 300 area has aspect 2 against 1.33, so the width limits it: 400 x 200 at (0, 50). A
// 100 x 200 texture is limited by the height: 150 x 300 at (125, 0). The texture's height must not
// be zero.
QRect PreviewRect(const QSize& area, const QSize& textureSize)
{
    const int w = area.width();
    const int h = area.height();
    const double aspect = static_cast<double>(textureSize.width()) / textureSize.height();
    const bool widthBound = aspect > static_cast<double>(w) / h;
    const int drawnWidth = widthBound ? w : static_cast<int>(h * aspect);
    const int drawnHeight = widthBound ? static_cast<int>(w / aspect) : h;
    return {(w - drawnWidth) / 2, (h - drawnHeight) / 2, drawnWidth, drawnHeight};
}

TextureInspecterWidget::TextureInspecterWidget(QWidget* parent,
                                               const ZelvarEngine::SerializationStream* metadata,
                                               const std::filesystem::path& path)
    : TextureInspecterWidget(parent, FindTexture(metadata), path)
{
}

TextureInspecterWidget::TextureInspecterWidget(QWidget* parent,
                                               std::shared_ptr<ZelvarEngine::Texture2D> texture,
                                               const std::filesystem::path& path)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::TextureInspecterWidgetClass>()),
      m_texture(std::move(texture)),
      m_path(path.lexically_normal())
{
    m_ui->setupUi(this);
    // Routes the label's paint events through eventFilter, which lets this widget draw the preview
    // without a label subclass.
    m_ui->image->installEventFilter(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_ui->dimensionLabel->setStyleSheet(
        m_ui->dimensionLabel->styleSheet() +
        QStringLiteral("border: 1px solid white; border-radius: 4px; padding: 6px;"));
    m_ui->dimensionLabel->setWordWrap(true);
    m_ui->image->setStyleSheet(m_ui->image->styleSheet() + QStringLiteral("background: #222222;"));
    if (const auto registry = Core::GetAssetManager(); registry && m_texture)
    {
        // The texture object stays when its file is read again; its pixels and size change.
        m_reloadedSubscription = {registry,
                                  registry->RegisterAssetReloadedCallback(
                                      [this](const std::filesystem::path& file)
                                      {
                                          // The callback reports reloads of any asset, so those of
                                          // other files are passed over.
                                          if (file.lexically_normal() == m_path)
                                          {
                                              ShowTexture();
                                          }
                                      }),
                                  &Core::AssetRegistry::UnregisterAssetReloadedCallback};
    }
    ShowTexture();
}

void TextureInspecterWidget::ShowTexture()
{
    // Cleared before anything can fail, so that neither early return below leaves the picture of
    // an earlier load on screen.
    m_preview = {};
    update();
    // Goes through UTF-16 so that characters outside the narrow code page survive in the file
    // name.
    const QString file = QString::fromStdU16String(m_path.u16string());
    if (!m_texture)
    {
        m_ui->dimensionLabel->setText(QStringLiteral("Failed to load texture: ") + file);
        return;
    }
    QString reason;
    // Reads through the registry when there is one, as the device may be the only holder of the
    // pixels; `reason` receives the cause of a failure.
    const QImage image = TexturePicture(Core::GetAssetManager().get(), m_texture, &reason);
    if (image.isNull())
    {
        const QString message = QStringLiteral("Cannot show texture %1: %2").arg(file, reason);
        ZelvarEngine::Logger::LogError(message.toUtf8().toStdString());
        m_ui->dimensionLabel->setText(message);
        return;
    }
    m_preview = QPixmap::fromImage(image);
    m_ui->dimensionLabel->setText(QStringLiteral("Dimension: %1 x %2\nFormat: %3")
                                      .arg(m_texture->GetWidth())
                                      .arg(m_texture->GetHeight())
                                      .arg(TextureFormatName(*m_texture)));
}

TextureInspecterWidget::~TextureInspecterWidget() = default;

bool TextureInspecterWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->image && event->type() == QEvent::Paint)
    {
        PaintPreview();
        // Returning true ends the event here; otherwise the label would paint itself over the
        // preview.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TextureInspecterWidget::resizeEvent(QResizeEvent* event)
{
    // The preview's rectangle depends on the label's size, so a resize needs a repaint but no new
    // conversion.
    update();
    QWidget::resizeEvent(event);
}

void TextureInspecterWidget::PaintPreview()
{
    // Without a texture that can be shown the area stays blank.
    if (m_preview.isNull())
    {
        return;
    }
    QLabel* image = m_ui->image;
    QPainter painter(image);
    QStyleOption option;
    option.initFrom(image);
    // The label's own painting is suppressed, so its style sheet background has to be drawn here,
    // before the picture that goes on top.
    image->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The rectangle is computed at each paint from the label's current size, and the pixmap is
    // scaled into it.
    painter.drawPixmap(PreviewRect(image->size(), m_preview.size()), m_preview);
}
}  // namespace ZelvarEditor::GUI::QT
