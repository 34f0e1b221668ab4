/*
 * Combines a check box, which decides whether a value exists, with a line edit that holds its
 * text. Validity is tracked for the text alone and combined with the check box in IsValid, so
 * refused text does no harm while the box is unchecked, yet counts again once it is checked.
 */
#include "QNullableTextField.h"

#include "ui_QNullableTextField.h"

QNullableTextField::QNullableTextField(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::NullableTextFieldClass>())
{
    m_ui->setupUi(this);
    // The starting state is set before the signals are connected, so building the field announces
    // nothing.
    m_ui->labelBox->setChecked(false);
    m_ui->inputText->setVisible(false);
    connect(m_ui->inputText, &QLineEdit::textChanged, this, &QNullableTextField::OnTextChanged);
    connect(m_ui->labelBox, &QCheckBox::toggled, this, &QNullableTextField::OnCheckChanged);
}

QNullableTextField::~QNullableTextField() = default;

QString QNullableTextField::labelText() const
{
    return m_ui->labelBox->text();
}

void QNullableTextField::setLabelText(const QString& text)
{
    m_ui->labelBox->setText(text);
}

QString QNullableTextField::placeHolder() const
{
    return m_ui->inputText->placeholderText();
}

void QNullableTextField::setPlaceHolder(const QString& text)
{
    m_ui->inputText->setPlaceholderText(text);
}

void QNullableTextField::SetValidator(TextValidator validator)
{
    m_validator = std::move(validator);
    OnTextChanged();
}

void QNullableTextField::SetValue(bool checked, const QString& text)
{
    m_ui->inputText->setText(text);
    m_ui->labelBox->setChecked(checked);
    // setText emits no signal when the text is the same, so the check is run here explicitly.
    OnTextChanged();
}

bool QNullableTextField::IsValid() const
{
    return !m_ui->labelBox->isChecked() || m_isValid;
}

const char* QNullableTextField::GetValue()
{
    if (!m_ui->labelBox->isChecked())
    {
        return nullptr;
    }
    // The member keeps the characters alive after the return; a local string would leave the
    // pointer dangling.
    m_value = m_ui->inputText->text().toStdString();
    return m_value.c_str();
}

void QNullableTextField::OnTextChanged()
{
    if (!m_validator)
    {
        return;
    }
    m_isValid = m_validator(m_ui->inputText->text());
    ShowTextValidity(*m_ui->inputText, m_isValid);
    // Sends IsValid() and not m_isValid: refused text in an unchecked field is reported as valid.
    emit ValueChanged(IsValid());
}

void QNullableTextField::OnCheckChanged(bool checked)
{
    m_ui->inputText->setVisible(checked);
    emit ValueChanged(IsValid());
}
