// A line of text that may be absent: the check box carrying the label decides whether there
// is a value, and the line edit shows only while it is checked.
#pragma once

#include "TextValidator.h"

#include <QWidget>

#include <memory>
#include <string>

namespace Ui
{
class NullableTextFieldClass;
}

class QNullableTextField : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString labelText READ labelText WRITE setLabelText STORED true DESIGNABLE true)
    Q_PROPERTY(QString placeHolder READ placeHolder WRITE setPlaceHolder STORED true DESIGNABLE true)

public:
    explicit QNullableTextField(QWidget* parent = nullptr);
    ~QNullableTextField() override;

    QString labelText() const;
    void setLabelText(const QString& text);
    QString placeHolder() const;
    void setPlaceHolder(const QString& text);

    // Sets the rule and checks the current text against it at once.
    void SetValidator(TextValidator validator);
    // Checks or unchecks the field and puts `text` in its line, then checks the text.
    void SetValue(bool checked, const QString& text);
    // True when unchecked (no value is always acceptable) or the text passes the rule.
    bool IsValid() const;
    // Null while unchecked, else the current text (empty text gives ""); valid until the next call.
    const char* GetValue();

signals:
    void ValueChanged(bool isValid);

private:
    void OnTextChanged();
    void OnCheckChanged(bool checked);

    std::unique_ptr<Ui::NullableTextFieldClass> m_ui;
    TextValidator m_validator;
    bool m_isValid = true;
    std::string m_value;
};
