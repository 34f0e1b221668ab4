// A line of text with a label and an optional rule; invalid text gets a red border.
#pragma once

#include "TextValidator.h"

#include <QWidget>

#include <memory>
#include <string>

namespace Ui
{
class QTextFieldClass;
}

class QTextField : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString labelText READ labelText WRITE setLabelText STORED true DESIGNABLE true)
    Q_PROPERTY(QString placeHolder READ placeHolder WRITE setPlaceHolder STORED true DESIGNABLE true)

public:
    explicit QTextField(QWidget* parent = nullptr, const QString& initialText = {});
    ~QTextField() override;

    QString labelText() const;
    void setLabelText(const QString& text);
    QString placeHolder() const;
    void setPlaceHolder(const QString& text);

    // Replaces the text; the rule checks it and the field announces the outcome.
    void SetText(const QString& text);
    // Sets the rule and checks the current text against it at once.
    void SetValidator(TextValidator validator);
    // Checks the current text again, after something the rule depends on has changed.
    void Validate();
    bool IsValid() const { return m_isValid; }
    // The current text, or null when it is empty; valid until the next call.
    const char* GetValue();

signals:
    void ValueChanged(bool isValid);
    // The typed text was left.
    void EditFinished();

private:
    void OnTextChanged();

    std::unique_ptr<Ui::QTextFieldClass> m_ui;
    TextValidator m_validator;
    bool m_isValid = true;
    std::string m_value;
};
