/*
 * Turns a texture into a small picture and paints it inside a rounded swatch. A choice in the
 * combo box reaches OnIndexChanged, which passes the picked texture to SetValue, where outside
 * callers enter directly. SetValue stores the texture in the picker, rebuilds m_preview and
 * announces the value; paintEvent then draws from m_preview alone.
 */
#include "QTextureField.h"

#include "SwatchStyle.h"
#include "ui_QTextureField.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <QPainter>

#include <algorithm>
#include <string>

using ZelvarEngine::Texture2D;

namespace
{
// The texture's picture scaled to fit `side` pixels: the field keeps its own small copy, since an
// uploaded texture's pixels live on the device only.
QImage PreviewOf(const std::shared_ptr<Texture2D>& texture, int side)
{
    const auto registry = ZelvarEditor::Core::GetAssetManager();
    std::string error;
    const auto picture = registry ? registry->DecodeTexturePicture(texture, error) : texture;
    if (!picture)
    {
        ZelvarEngine::Logger::LogError("Cannot preview texture \"" + texture->GetName() + "\": " + error);
        return {};
    }
    const QImage::Format format = picture->GetFormat() == ZelvarEngine::TextureFormat::R8G8B8A8
                                      ? QImage::Format_RGBA8888
                                      : QImage::Format_ARGB32;
    const auto width = static_cast<int>(picture->GetWidth());
    const auto height = static_cast<int>(picture->GetHeight());
    constexpr qsizetype BytesPerPixel = 4;
    // QImage would read past the end of a shorter buffer, so width * height * 4 bytes must be
    // there: a 256 x 128 picture needs 131072.
    if (picture->GetPixels().size() < static_cast<size_t>(width) * height * BytesPerPixel)
    {
        return {};
    }
    // A scaled (or deep) copy: the preview must not keep pointing into the picture's pixels.
    const QImage wrapped(picture->GetData(), width, height, width * BytesPerPixel, format);
    // With a side of 64, a 256 x 128 picture shrinks to 64 x 32, while a 32 x 16 one keeps its
    // size. The small case needs copy(), since scaled() to an unchanged size would share the
    // wrapped pixels.
    return width <= side && height <= side
               ? wrapped.copy()
               : wrapped.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
}  // namespace

QTextureField::QTextureField(QWidget* parent, const QString& label)
    : QWidget(parent), m_ui(SetUpPickerForm<Ui::QTextureFieldClass>(this)), m_picker(*m_ui->selectBox)
{
    m_ui->label->setText(label);
    ApplySwatchFrame(*m_ui->textureArea);
    m_picker.List();
    // Connected after List(), so filling the box does not reach the slot.
    connect(m_ui->selectBox, &QComboBox::currentIndexChanged, this, &QTextureField::OnIndexChanged,
            Qt::QueuedConnection);
}

QTextureField::~QTextureField() = default;

void QTextureField::OnIndexChanged(int index)
{
    if (auto texture = m_picker.Chosen(index))
    {
        SetValue(std::move(texture));
    }
}

void QTextureField::SetValue(std::shared_ptr<Texture2D> texture)
{
    if (m_picker.Store(std::move(texture)) != AssetPicker<Texture2D>::Stored::Registered)
    {
        return;
    }
    const QSize area = m_ui->textureArea->maximumSize();
    m_preview = PreviewOf(m_picker.Value(), std::max(area.width(), area.height()));
    update();
    emit ValueChanged(m_picker.Value());
}

void QTextureField::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_preview.isNull())
    {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = m_ui->textureArea->geometry();
    // The clip has to be set before the image is drawn, or its square corners would cover the
    // rounded frame.
    painter.setClipPath(SwatchClip(area));
    painter.drawImage(area, m_preview);
}
