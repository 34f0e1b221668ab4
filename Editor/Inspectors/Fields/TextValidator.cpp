/*
 * Shows a text check's outcome by replacing the input's whole style sheet.
 */
#include "TextValidator.h"

void ShowTextValidity(QLineEdit& input, bool isValid)
{
    input.setStyleSheet(isValid ? QStringLiteral("border: none;") : QStringLiteral("border: 1px solid red;"));
}
