// The rule a text field checks its text against, and the border that shows the outcome.
#pragma once

#include <QLineEdit>
#include <QString>

#include <functional>

using TextValidator = std::function<bool(const QString& text)>;

// Gives `input` a red border when `isValid` is false, none otherwise.
void ShowTextValidity(QLineEdit& input, bool isValid);
