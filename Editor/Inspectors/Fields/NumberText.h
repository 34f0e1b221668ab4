// How the number fields write a value: the shortest text that reads back to the same float, and
// while the field is not being edited no more than four decimals of it.
#pragma once

#include <QString>

enum class NumberTextUse
{
    Shown,    // at most four decimals: "0.3333", "12.5", "1e-06"
    Editing,  // every digit the float needs: "0.33333334"
};

QString NumberText(double value, NumberTextUse use);
