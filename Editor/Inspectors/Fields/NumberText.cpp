/*
 * Turns a number into the text a field displays. The value is narrowed to float first; non-finite
 * values, zero and very small or large magnitudes then return early, and the rest is written in
 * plain digits, rounded only when it is shown and not edited.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace
{
constexpr int kShownDecimals = 4;

// The shortest text of `value` in `format` that reads back to the same float.
QString ShortestText(float value, std::chars_format format)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value, format);
    return error == std::errc() ? QString::fromLatin1(buffer, static_cast<qsizetype>(end - buffer))
                                : QString();
}

QString WithoutTrailingZeros(QString text)
{
    // Without a point the zeros belong to the whole number, so "100" stays, while "12.5000"
    // becomes "12.5" and "3.0000" becomes "3".
    if (text.contains(QLatin1Char('.')))
    {
        while (text.endsWith(QLatin1Char('0')))
        {
            text.chop(1);
        }
        if (text.endsWith(QLatin1Char('.')))
        {
            text.chop(1);
        }
    }
    return text;
}
}  // namespace

QString NumberText(double value, NumberTextUse use)
{
    const float number = static_cast<float>(value);
    if (!std::isfinite(number))
    {
        return QString::number(value);
    }
    if (number == 0.0f)
    {
        return QStringLiteral("0");  // also for -0
    }
    // Plain digits where a reader takes them in at a glance, powers of ten beyond.
    const float magnitude = std::fabs(number);
    // The lower bound also keeps the rounding below from turning a small number into 0.
    if (magnitude < 1e-4f || magnitude >= 1e9f)
    {
        return ShortestText(number, std::chars_format::scientific);
    }
    const QString exact = ShortestText(number, std::chars_format::fixed);
    const qsizetype point = exact.indexOf(QLatin1Char('.'));
    // 0.33333334 has eight digits after the point, so it goes on to be rounded to "0.3333".
    if (use == NumberTextUse::Editing || point < 0 || exact.size() - point - 1 <= kShownDecimals)
    {
        return exact;
    }
    const QString rounded = WithoutTrailingZeros(QString::number(number, 'f', kShownDecimals));
    return rounded == QStringLiteral("-0") ? QStringLiteral("0") : rounded;
}
