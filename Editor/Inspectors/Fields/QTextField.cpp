/*
 * Wraps a labelled line edit and reports through ValueChanged whether its text passes an optional
 * rule. Typing, setting a rule and calling Validate all run OnTextChanged, which updates the
 * stored validity and the field's look before it emits.
 */
#include "QTextField.h"

#include "ui_QTextField.h"

QTextField::QTextField(QWidget* parent, const QString& initialText)
    : QWidget(parent), m_ui(std::make_unique<Ui::QTextFieldClass>())
{
    m_ui->setupUi(this);
    // Set before the connection below, so the initial text is neither checked nor announced.
    m_ui->inputText->setText(initialText);
    connect(m_ui->inputText, &QLineEdit::textChanged, this, &QTextField::OnTextChanged);
    connect(m_ui->inputText, &QLineEdit::editingFinished, this, &QTextField::EditFinished);
}

QTextField::~QTextField() = default;

QString QTextField::labelText() const
{
    return m_ui->label->text();
}

void QTextField::setLabelText(const QString& text)
{
    m_ui->label->setText(text);
}

QString QTextField::placeHolder() const
{
    return m_ui->inputText->placeholderText();
}

void QTextField::setPlaceHolder(const QString& text)
{
    m_ui->inputText->setPlaceholderText(text);
}

void QTextField::SetText(const QString& text)
{
    m_ui->inputText->setText(text);
}

void QTextField::SetValidator(TextValidator validator)
{
    m_validator = std::move(validator);
    OnTextChanged();
}

void QTextField::Validate()
{
    OnTextChanged();
}

const char* QTextField::GetValue()
{
    m_value = m_ui->inputText->text().toStdString();
    // Empty text gives null, not "". Otherwise the pointer refers to m_value, which the next call
    // overwrites.
    return m_value.empty() ? nullptr : m_value.c_str();
}

void QTextField::OnTextChanged()
{
    // Without a rule m_isValid keeps its last value, and the signal is still sent.
    if (m_validator)
    {
        m_isValid = m_validator(m_ui->inputText->text());
        ShowTextValidity(*m_ui->inputText, m_isValid);
    }
    emit ValueChanged(m_isValid);
}
