#include "ClippedParts.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTextItem>
#include <QToolButton>
#include <QTransform>

#include <algorithm>
#include <vector>

namespace
{
QString Describe(const QWidget& widget)
{
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
    {
        text = label->text();
    }
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
    {
        text = button->text();
    }
    const QString name =
        widget.objectName().isEmpty() ? QString() : QStringLiteral(" #") + widget.objectName();
    return QStringLiteral("%1%2 '%3'").arg(QString::fromLatin1(widget.metaObject()->className()), name, text);
}

// Where a widget draws its texts: a paint device that records each text's extent.
class TextExtents : public QPaintDevice
{
public:
    explicit TextExtents(const QWidget& widget) : m_widget(widget) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const std::vector<QRectF>& Texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric)
        {
            case PdmWidth:
                return m_widget.width();
            case PdmHeight:
                return m_widget.height();
            case PdmWidthMM:
                return m_widget.widthMM();
            case PdmHeightMM:
                return m_widget.heightMM();
            case PdmDpiX:
            case PdmPhysicalDpiX:
                return m_widget.logicalDpiX();
            case PdmDpiY:
            case PdmPhysicalDpiY:
                return m_widget.logicalDpiY();
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            case PdmNumColors:
                return m_widget.colorCount();
            case PdmDepth:
                return m_widget.depth();
            default:
                return 1;
        }
    }

private:
    struct Engine : QPaintEngine
    {
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& changed) override
        {
            if (changed.state() & DirtyTransform)
            {
                transform = changed.transform();
            }
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF& point, const QTextItem& text) override
        {
            texts.push_back(transform.mapRect(
                QRectF(point.x(), point.y() - text.ascent(), text.width(), text.ascent() + text.descent())));
        }
        Type type() const override { return User; }

        QTransform transform;
        std::vector<QRectF> texts;
    };
    const QWidget& m_widget;
    mutable Engine m_engine;
};

// Whether a tool button's text runs under its separate menu part.
bool TextUnderMenuPart(const QToolButton& tool)
{
    if (tool.popupMode() != QToolButton::MenuButtonPopup || tool.text().isEmpty())
    {
        return false;
    }
    QStyleOptionToolButton option;
    option.initFrom(&tool);
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    option.features = QStyleOptionToolButton::MenuButtonPopup;
    const QRect menu =
        tool.style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, &tool);
    TextExtents texts(tool);
    const_cast<QToolButton&>(tool).render(&texts, QPoint(), QRegion(), QWidget::DrawChildren);
    return std::ranges::any_of(texts.Texts(), [&](const QRectF& text) { return text.right() > menu.left(); });
}

// Room a button's text and icon take, with a few pixels of frame either side (a tool button's
// menu arrow goes in a corner; a separate menu part is checked on what is drawn).
int ButtonContentWidth(const QAbstractButton& button)
{
    int width = button.fontMetrics().horizontalAdvance(button.text()) + 8;
    if (!button.icon().isNull())
    {
        width += button.iconSize().width() + 4;
    }
    return width;
}

// The kinds of control checked: texts, buttons and input fields.
bool IsChecked(const QWidget& widget)
{
    return qobject_cast<const QLabel*>(&widget) != nullptr ||
           qobject_cast<const QAbstractButton*>(&widget) != nullptr ||
           qobject_cast<const QLineEdit*>(&widget) != nullptr ||
           qobject_cast<const QComboBox*>(&widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(&widget) != nullptr;
}

// What the control needs to show itself whole, or 0 for controls not checked.
int NeededWidth(const QWidget& widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
    {
        return label->wordWrap() || label->text().isEmpty() || !label->pixmap().isNull()
                   ? 0
                   : label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
    {
        return button->text().isEmpty() ? 0 : ButtonContentWidth(*button);
    }
    // The input fields: at least as wide as they ask to be at the least.
    return IsChecked(widget) ? widget.minimumSizeHint().width() : 0;
}

// Whether a control is one of a combo box's or spin box's own parts.
bool IsPartOfAControl(const QWidget& widget, const QWidget& root)
{
    for (const QWidget* parent = widget.parentWidget(); parent != nullptr && parent != &root;
         parent = parent->parentWidget())
    {
        if (qobject_cast<const QComboBox*>(parent) != nullptr ||
            qobject_cast<const QAbstractSpinBox*>(parent) != nullptr)
        {
            return true;
        }
    }
    return false;
}

bool DrawsABorder(const QWidget& widget)
{
    static const QRegularExpression border(QStringLiteral("border\\s*:\\s*[1-9]"));
    const QString sheet = widget.styleSheet();
    // Only a rule for the widget itself: one naming its object first.
    return border.match(sheet).hasMatch() &&
           (sheet.startsWith(QLatin1Char('#') + widget.objectName() + QLatin1Char(' ')) ||
            sheet.startsWith(QLatin1Char('#') + widget.objectName() + QLatin1Char('{')));
}

// The part of `widget` cut off by the edges of its ancestors up to `root`, as a text, or empty.
QString CutByAncestors(const QWidget& widget, const QWidget& root)
{
    QRect rect(QPoint(0, 0), widget.size());
    const QWidget* child = &widget;
    for (const QWidget* parent = widget.parentWidget(); parent != nullptr; parent = parent->parentWidget())
    {
        rect.translate(child->pos());
        // A panel drawing its own border (a style sheet's "border: 1px solid") covers what
        // touches its edge.
        const int inset = DrawsABorder(*parent) ? 2 : 0;
        const QRect bounds = QRect(QPoint(0, 0), parent->size()).adjusted(inset, inset, -inset, -inset);
        const auto* scrolled = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
        if (scrolled != nullptr && parent == scrolled->viewport())
        {
            // What lies above or below the viewport is scrolled to, not cut off.
            rect.setTop(std::max(rect.top(), bounds.top()));
            rect.setBottom(std::min(rect.bottom(), bounds.bottom()));
        }
        if (rect.left() < bounds.left() || rect.right() > bounds.right() || rect.top() < bounds.top() ||
            rect.bottom() > bounds.bottom())
        {
            return QStringLiteral("reaches past the edge of %1 (%2,%3 %4x%5 inside %6x%7)")
                .arg(Describe(*parent))
                .arg(rect.x())
                .arg(rect.y())
                .arg(rect.width())
                .arg(rect.height())
                .arg(bounds.width())
                .arg(bounds.height());
        }
        if (parent == &root)
        {
            break;
        }
        child = parent;
    }
    return {};
}
}  // namespace

QStringList ClippedParts(const QWidget& root)
{
    QStringList clipped;
    for (const QWidget* widget : root.findChildren<QWidget*>())
    {
        if (!widget->isVisibleTo(&root) || !IsChecked(*widget) || IsPartOfAControl(*widget, root))
        {
            continue;
        }
        if (const int needed = NeededWidth(*widget); widget->width() < needed)
        {
            clipped << QStringLiteral("%1: %2 px for %3 px")
                           .arg(Describe(*widget))
                           .arg(widget->width())
                           .arg(needed);
        }
        if (const auto* tool = qobject_cast<const QToolButton*>(widget);
            tool != nullptr && TextUnderMenuPart(*tool))
        {
            clipped << Describe(*widget) + QStringLiteral(": the text runs under the menu arrow");
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget);
            label != nullptr && label->wordWrap() && label->height() < label->heightForWidth(label->width()))
        {
            clipped << QStringLiteral("%1: %2 px high for %3 px of lines")
                           .arg(Describe(*widget))
                           .arg(label->height())
                           .arg(label->heightForWidth(label->width()));
        }
        if (const QString cut = CutByAncestors(*widget, root); !cut.isEmpty())
        {
            clipped << Describe(*widget) + QStringLiteral(" ") + cut;
        }
    }
    return clipped;
}
