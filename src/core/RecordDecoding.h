#pragma once

#include <cmath>

#include <juce_core/juce_core.h>

// Conversions shared by the source settings records: every record decodes a property by its first
// letter and turns the value into a switch, a count or a plain float. Values from a state may be
// anything, so counts are clamped here, where they are decoded, and non-finite values never land.
namespace qx::record
{
/** A switch is on above 0.5. */
inline bool isOn (float value) noexcept { return value > 0.5f; }

/** value truncated toward zero and held to lo..hi (the clamp comes first, so a huge value cannot
    overflow the conversion). */
inline int toInt (float value, int lo, int hi) noexcept
{
    return (int) std::trunc (juce::jlimit ((float) lo, (float) hi, value));
}

/** Array index of a per-step property ("h25" -> 15): the decimal number after the first
    character minus 10; -1 when there is no number, anything but digits follows the letter, or the
    number lies outside 10..25 (so "h110" is not read as step 0). */
inline int stepIndex (const juce::String& name) noexcept
{
    const int length = name.length();
    if (length < 3 || length > 6)
        return -1;
    int step = 0;
    for (int i = 1; i < length; ++i)
    {
        const auto c = name[i];
        if (c < '0' || c > '9')
            return -1;
        step = step * 10 + (int) (c - '0');
    }
    return (step >= 10 && step <= 25) ? step - 10 : -1;
}

/** The first character of a property name, 0 for an empty one. */
inline juce::juce_wchar letterOf (const juce::String& name) noexcept { return name.isEmpty() ? 0 : name[0]; }
} // namespace qx::record
