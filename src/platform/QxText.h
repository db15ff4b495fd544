#pragma once

#include <charconv>
#include <climits>
#include <cmath>

#include <juce_core/juce_core.h>

namespace qx
{
/** The leading decimal integer of a text (optional blanks, optional sign, digits), 0 when it has
    none; values beyond the int range are held at its ends (no overflow on hostile input). */
inline int leadingInt (const juce::String& text) noexcept
{
    auto p = text.getCharPointer();
    while (p.isWhitespace())
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }
    long long value = 0;
    while (p.isDigit())
    {
        value = value * 10 + (long long) (*p - '0');
        if (value > (long long) INT_MAX + 1)
            value = (long long) INT_MAX + 1;
        ++p;
    }
    if (negative)
        value = -value;
    return (int) juce::jlimit ((long long) INT_MIN, (long long) INT_MAX, value);
}

/** The three ways the panels print numbers in their value texts. Each is independent of the
    process locale (a point is always the decimal separator). A value that is not finite prints
    as 0 would: a text never shows "nan" or "inf". */
namespace text
{
    /** General form: at most six significant digits, trailing zeros and a trailing point dropped,
        exponent notation only for very small or very large magnitudes (20.0 prints "20", 141.9
        "141.9", 1234567 "1.23457e+06"). This is the framework's default conversion of a double. */
    inline juce::String general (double x)
    {
        if (! std::isfinite (x))
            x = 0.0;
        char buffer[32];
        const auto result = std::to_chars (buffer, buffer + sizeof (buffer), x, std::chars_format::general, 6);
        return juce::String (buffer, (size_t) (result.ptr - buffer));
    }

    /** Exactly `decimals` digits after the point (0 to 9; none and no point for 0). The magnitude
        is scaled by 10^decimals, 0.5 is added and the result truncated, so halves round away from
        zero (0.25 with one decimal prints "0.3"); every negative value keeps its minus sign, so
        -0.04 with one decimal prints "-0.0". Magnitudes too large to scale print in general form. */
    inline juce::String fixed (double x, int decimals)
    {
        if (! std::isfinite (x))
            x = 0.0;
        decimals = juce::jlimit (0, 9, decimals);
        const bool negative = x < 0.0;
        const double scaled = std::abs (x) * std::pow (10.0, decimals) + 0.5;
        if (scaled >= 9.0e18)
            return general (x);
        const auto digits = (unsigned long long) scaled; // truncation
        unsigned long long divisor = 1;
        for (int i = 0; i < decimals; ++i)
            divisor *= 10;

        juce::String out;
        if (negative)
            out << "-";
        out << juce::String ((juce::uint64) (digits / divisor));
        if (decimals > 0)
            out << "." << juce::String ((juce::uint64) (digits % divisor)).paddedLeft ('0', decimals);
        return out;
    }

    /** The nearest integer, halves to the even neighbour (2.5 prints "2", 3.5 "4", -0.5 "0"),
        held to the int range. */
    inline int nearestInt (double x) noexcept
    {
        if (! std::isfinite (x))
            return 0;
        const double r = std::nearbyint (juce::jlimit ((double) INT_MIN, (double) INT_MAX, x));
        return (int) r;
    }

    /** nearestInt printed without decimals. */
    inline juce::String nearest (double x) { return juce::String (nearestInt (x)); }
} // namespace text
} // namespace qx
