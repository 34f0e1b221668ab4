#include "QTextureField.h"

#include "PickerCombo.h"
#include "SwatchStyle.h"
#include "ui_QTextureField.h"

#include <ZelvarEditor/EngineApplication.h>

#include <QPainter>

using ZelvarEditor::Core::GetAssetManager;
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
    : QWidget(parent), m_ui(std::make_unique<Ui::QTextureFieldClass>())
{
    m_ui->setupUi(this);
    m_ui->label->setText(label);
    ApplySwatchFrame(*m_ui->textureArea);
    PreparePickerCombo(*m_ui->selectBox);
    if (const auto registry = GetAssetManager())
    {
        AddPickerEntries(*m_ui->selectBox, registry->GetAllTextureEntries());
    }
    m_ui->selectBox->setCurrentIndex(-1);
    connect(m_ui->selectBox, &QComboBox::currentIndexChanged, this, &QTextureField::OnIndexChanged,
            Qt::QueuedConnection);
}

QTextureField::~QTextureField() = default;

void QTextureField::OnIndexChanged(int index)
{
    const auto registry = GetAssetManager();
    if (index < 0 || !registry)
    {
        return;
    }
    auto texture = registry->GetTexture(PickerEntryGuid(*m_ui->selectBox, index));
    if (texture && texture != m_texture)
    {
        SetValue(std::move(texture));
    }
}

void QTextureField::SetValue(std::shared_ptr<Texture2D> texture)
{
    if (texture == m_texture)
    {
        return;
    }
    m_texture = std::move(texture);
    const auto registry = GetAssetManager();
    const auto entry = registry ? registry->GetTextureEntry(m_texture) : std::nullopt;
    if (!entry)
    {
        return;
    }
    m_preview = PreviewOf(*m_texture);
    SelectPickerEntry(*m_ui->selectBox, entry->uuid);
    update();
    emit ValueChanged(m_texture);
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
