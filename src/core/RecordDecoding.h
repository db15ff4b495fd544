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

/** Array index of a per-step property ("h25" -> 15): the number in the last two characters of
    the name minus 10; -1 when the name is shorter than three characters or the number lies
    outside 10..25. */
inline int stepIndex (const juce::String& name) noexcept
{
    if (name.length() < 3)
        return -1;
    const auto tens = name[name.length() - 2], ones = name[name.length() - 1];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9')
        return -1;
    const int step = (int) (tens - '0') * 10 + (int) (ones - '0');
    return (step >= 10 && step <= 25) ? step - 10 : -1;
}

/** The first character of a property name, 0 for an empty one. */
inline juce::juce_wchar letterOf (const juce::String& name) noexcept { return name.isEmpty() ? 0 : name[0]; }
} // namespace qx::record
