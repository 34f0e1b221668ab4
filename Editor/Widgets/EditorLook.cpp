/*
 * Styles the whole application through a palette and a style sheet, registers the compiled-in
 * images and paints pictures that cover an area. ApplyEditorLook installs both halves of the look,
 * which repeat the same colours in two notations and have to be changed together. The images must
 * be registered before a pixmap is loaded from their resource path.
 */
#include "EditorLook.h"

#include <QApplication>
#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QString>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitializeEditorResourcesOnce()
{
    // The static's initializer runs on the first call only, so later calls cost nothing and
    // register nothing again.
    static const bool initialized = []
    {
        Q_INIT_RESOURCE(ZelvarEditorResources);
        return true;
    }();
    (void)initialized;
}

namespace ZelvarEditor::GUI::QT
{
QPalette CreateDarkPalette()
{
    const QColor dark(53, 53, 53);
    const QColor highlight(42, 130, 218);
    QPalette palette;
    // Without a colour group, setColor sets the role for active, inactive and disabled widgets
    // alike, so the disabled overrides further down must come after these calls.
    palette.setColor(QPalette::Window, dark);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(25, 25, 25));
    palette.setColor(QPalette::AlternateBase, dark);
    // Tooltips: light text on a darker panel than the windows, so they stand out from them.
    palette.setColor(QPalette::ToolTipBase, QColor(32, 32, 32));
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, dark);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Link, highlight);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    // Disabled controls show greyed text, and no light etching that would make them look raised.
    const QColor disabledText(128, 128, 128);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    {
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    palette.setColor(QPalette::Disabled, QPalette::Light, dark);
    // Hints in empty fields ("Filter messages") read as hints, yet readably on the dark fields.
    palette.setColor(QPalette::PlaceholderText, disabledText);
    return palette;
}

QString EditorStyleSheet()
{
    // The hex values mirror the palette: #353535 is its (53, 53, 53), #2a82da its highlight (42,
    // 130, 218), #202020 the tooltip base and #808080 the disabled text.
    return QStringLiteral(
        "QMenuBar { background-color: #353535; color: white; }"
        "QMenuBar::item { background-color: #353535; color: white; }"
        "QMenuBar::item:selected { background-color: #454545; }"
        "QMenuBar::item:disabled { color: #808080; }"
        "QMenu { background-color: #353535; color: white; }"
        "QMenu::item:selected { background-color: #454545; }"
        "QMenu::item:disabled { color: #808080; }"
        "QPushButton { background-color: #555555; color: white; border: 1px solid #666666; "
        "border-radius: 4px; padding: 4px 4px; }"
        "QPushButton:hover { background-color: #606060; border-color: #2a82da; }"
        "QPushButton:pressed { background-color: #2a82da; border-color: #2a82da; }"
        "QPushButton:disabled { background-color: #404040; color: #808080; border-color: #505050; }"
        "QToolTip { background-color: #202020; color: white; border: 1px solid #2a82da; padding: 2px; }");
}

void ApplyEditorLook(QApplication& application)
{
    QApplication::setPalette(CreateDarkPalette());
    application.setStyleSheet(EditorStyleSheet());
}

void DrawCoveringPicture(QPainter& painter, const QRect& target, const QPixmap& picture)
{
    // An empty target could also make the covering width zero, which is a divisor below.
    if (picture.isNull() || target.isEmpty())
    {
        return;
    }
    // Works out which part of the picture to show instead of drawing outside the target. For a
    // 400x200 picture and a 100x100 target, covering is 200x100 and scale is 2 picture pixels per
    // target pixel, so the source starts at (100, 0) and measures 200x200: the middle half of the
    // width at full height.
    const QSize covering = picture.size().scaled(target.size(), Qt::KeepAspectRatioByExpanding);
    const qreal scale = static_cast<qreal>(picture.width()) / covering.width();
    const QRectF source((covering.width() - target.width()) / 2.0 * scale,
                        (covering.height() - target.height()) / 2.0 * scale, target.width() * scale,
                        target.height() * scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(target), picture, source);
}

void InitializeEditorResources()
{
    InitializeEditorResourcesOnce();
}
}  // namespace ZelvarEditor::GUI::QT
