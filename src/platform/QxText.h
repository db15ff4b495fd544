#pragma once

#include <climits>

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
} // namespace qx
