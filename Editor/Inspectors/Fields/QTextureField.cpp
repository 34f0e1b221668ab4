#include "QTextureField.h"

#include "SwatchStyle.h"
#include "ui_QTextureField.h"

#include <QPainter>

using ZelvarEngine::Texture2D;

namespace
{
QImage PreviewOf(const Texture2D& texture)
{
    const QImage::Format format = texture.GetFormat() == ZelvarEngine::TextureFormat::R8G8B8A8
                                      ? QImage::Format_RGBA8888
                                      : QImage::Format_ARGB32;
    const auto width = static_cast<int>(texture.GetWidth());
    const auto height = static_cast<int>(texture.GetHeight());
    constexpr qsizetype BytesPerPixel = 4;
    if (texture.GetPixels().size() < static_cast<size_t>(width) * height * BytesPerPixel)
    {
        return {};
    }
    // Deep copy: the preview must not keep pointing into the texture's pixels.
    return QImage(texture.GetData(), width, height, width * BytesPerPixel, format).copy();
}
}  // namespace

QTextureField::QTextureField(QWidget* parent, const QString& label)
    : QWidget(parent), m_ui(SetUpPickerForm<Ui::QTextureFieldClass>(this)), m_picker(*m_ui->selectBox)
{
    m_ui->label->setText(label);
    ApplySwatchFrame(*m_ui->textureArea);
    m_picker.List();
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
    m_preview = PreviewOf(*m_picker.Value());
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
    painter.setClipPath(SwatchClip(area));
    painter.drawImage(area, m_preview);
}
