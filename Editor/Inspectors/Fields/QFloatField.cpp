#include "QFloatField.h"

#include "NumberText.h"
#include "TextValidator.h"
#include "ui_QFloatField.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace
{
constexpr double DragStepPerPixel = 0.1;
// The field's widest extent beside a short label.
constexpr int kMaximumWidth = 206;
// Room a number takes beside a long label. Inside a vector the input may be narrower (its own
// least width), sharing the row with the other two.
constexpr int kInputWidth = 150;
}  // namespace

QFloatField::QFloatField(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::FloatFieldClass>())
{
    m_ui->setupUi(this);
    m_validator.setNotation(QDoubleValidator::StandardNotation);
    m_ui->inputText->setValidator(&m_validator);
    connect(m_ui->inputText, &QLineEdit::textChanged, this, &QFloatField::OnTextChanged);
    m_ui->label->setCursor(Qt::SizeHorCursor);
    m_ui->label->installEventFilter(this);
    m_ui->inputText->installEventFilter(this);
    connect(m_ui->inputText, &QLineEdit::editingFinished, this,
            [this]
            { ShowKeptValue(m_ui->inputText->hasFocus() ? NumberTextUse::Editing : NumberTextUse::Shown); });
    connect(m_ui->inputText, &QLineEdit::editingFinished, this, &QFloatField::EditFinished);
}

QFloatField::~QFloatField()
{
    if (m_dragging)
    {
        QApplication::restoreOverrideCursor();
    }
}

QString QFloatField::labelText() const
{
    return m_ui->label->text();
}

void QFloatField::setLabelText(const QString& text)
{
    m_ui->label->setText(text);
    // A long label ("Start Position (0-1)") widens the field instead of being cut.
    const int needed = m_ui->label->sizeHint().width() + m_ui->horizontalLayout->spacing() + kInputWidth;
    setMaximumWidth(std::max(kMaximumWidth, needed));
}

void QFloatField::setValue(double value)
{
    const bool changed = value != m_value;
    m_value = value;
    ShowValue(m_ui->inputText->hasFocus() ? NumberTextUse::Editing : NumberTextUse::Shown);
    if (changed)
    {
        emit ValueChanged(static_cast<float>(m_value));
    }
}

void QFloatField::ShowValue(NumberTextUse use)
{
    // The text may be rounded for showing; the kept value stays as it is.
    const QSignalBlocker blocker(m_ui->inputText);
    m_ui->inputText->setText(NumberText(m_value, use));
    ShowTextValidity(*m_ui->inputText, true);
}

void QFloatField::SetValueRule(std::function<bool(double)> accepts)
{
    m_accepts = std::move(accepts);
}

bool QFloatField::Accepts(double value) const
{
    // "nan" and "inf" parse, but no engine value can take them.
    return std::isfinite(value) && (!m_accepts || m_accepts(value));
}

void QFloatField::ShowKeptValue(NumberTextUse use)
{
    const QString text = m_ui->inputText->text();
    bool parsed = false;
    const double number = text.toDouble(&parsed);
    if (text.isEmpty() && use == NumberTextUse::Editing)
    {
        return;
    }
    if (parsed && Accepts(number) && use == NumberTextUse::Editing)
    {
        return;
    }
    // The kept value is already announced; showing it again changes nothing.
    ShowValue(use);
}

void QFloatField::OnTextChanged(const QString& text)
{
    bool parsed = false;
    const double number = text.toDouble(&parsed);
    if (parsed && Accepts(number))
    {
        m_value = number;
        ShowTextValidity(*m_ui->inputText, true);
        emit ValueChanged(static_cast<float>(number));
        return;
    }
    ShowTextValidity(*m_ui->inputText, text.isEmpty());
}

bool QFloatField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->label && HandleLabelMouse(event))
    {
        return true;
    }
    // Text the validator finds incomplete ("-") ends no editing, so leaving the field is caught here.
    if (watched == m_ui->inputText && event->type() == QEvent::FocusOut)
    {
        ShowKeptValue(NumberTextUse::Shown);
    }
    // Editing starts from every digit of the value, so that leaving it untouched loses nothing.
    if (watched == m_ui->inputText && event->type() == QEvent::FocusIn)
    {
        ShowValue(NumberTextUse::Editing);
    }
    return QWidget::eventFilter(watched, event);
}

bool QFloatField::HandleLabelMouse(QEvent* event)
{
    switch (event->type())
    {
        case QEvent::MouseButtonPress:
        {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton)
            {
                return false;
            }
            m_dragging = true;
            m_dragStartX = static_cast<int>(std::lround(mouse->globalPosition().x()));
            m_dragStartValue = m_value;
            QApplication::setOverrideCursor(Qt::BlankCursor);
            return true;
        }
        case QEvent::MouseMove:
        {
            if (!m_dragging)
            {
                return false;
            }
            auto* mouse = static_cast<QMouseEvent*>(event);
            const int x = static_cast<int>(std::lround(mouse->globalPosition().x()));
            const double dragged = m_dragStartValue + DragStepPerPixel * (x - m_dragStartX);
            if (!Accepts(dragged))
            {
                return true;
            }
            m_value = dragged;
            ShowValue(NumberTextUse::Shown);
            emit ValueChanged(static_cast<float>(m_value));
            return true;
        }
        case QEvent::MouseButtonRelease:
        {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || !m_dragging)
            {
                return false;
            }
            m_dragging = false;
            QApplication::restoreOverrideCursor();
            emit EditFinished();
            return true;
        }
        default:
            return false;
    }
}
