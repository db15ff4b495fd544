/*
 * Reads component properties through their text form. A getter looks the property up with find(),
 * turns the stored value into text and hands it to a parser, whose empty result becomes the
 * caller's fallback. The parsers also work on a plain text, and no state is kept between calls.
 */
#include "QxLafProps.h"

#include <cmath>

#include "platform/QxText.h"

namespace qx::props
{
namespace
{
    // Null when the property is absent. The pointer refers to the component's own property set, so
    // the readers use it at once and do not keep it.
    const juce::var* find (const juce::Component& c, const juce::Identifier& name) noexcept
    {
        return c.getProperties().getVarPointer (name);
    }

    // Skips blanks and an optional sign; true when what follows starts a number.
    bool startsWithNumber (juce::String::CharPointerType p, bool allowPoint) noexcept
    {
        while (p.isWhitespace())
            ++p;
        if (*p == '-' || *p == '+')
            ++p;
        if (p.isDigit())
            return true;
        // With a point allowed, ".5" and "-.5" count as numbers, while "." or "-" alone do not.
        return allowPoint && *p == '.' && (p + 1).isDigit();
    }
} // namespace

std::optional<int> parseInt (const juce::String& text) noexcept
{
    // leadingInt() gives 0 for a text without a number, so this test is what tells "abc" (no
    // value) from "0". ".5" has no leading integer and gives no value either.
    if (! startsWithNumber (text.getCharPointer(), false))
        return {};
    return qx::leadingInt (text);
}

std::optional<double> parseNumber (const juce::String& text)
{
    if (! startsWithNumber (text.getCharPointer(), true))
        return {};
    const double value = text.getDoubleValue();
    if (! std::isfinite (value))
        return {};
    return value;
}

Corners parseCorners (const juce::String& text) noexcept
{
    auto rounded = [&text] (int i) {
        // A short text leaves the remaining corners square: "11" rounds the two top corners.
        if (i >= text.length())
            return false;
        const auto ch = text[i];
        return ch >= '1' && ch <= '9';
    };
    return { rounded (0), rounded (1), rounded (2), rounded (3) };
}

int getInt (const juce::Component& c, const juce::Identifier& name, int fallback)
{
    if (auto* v = find (c, name))
        return parseInt (v->toString()).value_or (fallback);
    return fallback;
}

double getNumber (const juce::Component& c, const juce::Identifier& name, double fallback)
{
    if (auto* v = find (c, name))
        return parseNumber (v->toString()).value_or (fallback);
    return fallback;
}

float getFloat (const juce::Component& c, const juce::Identifier& name, float fallback)
{
    const double value = getNumber (c, name, (double) fallback);
    // Tested before the cast, because converting a double beyond the float range is undefined:
    // 1e39 gives the fallback.
    return std::abs (value) <= (double) std::numeric_limits<float>::max() ? (float) value : fallback;
}

juce::String getText (const juce::Component& c, const juce::Identifier& name, const juce::String& fallback)
{
    // A property that is present but empty gives the empty text, not the fallback.
    if (auto* v = find (c, name))
        return v->toString();
    return fallback;
}

juce::Colour getColour (const juce::Component& c, const juce::Identifier& name, juce::Colour fallback)
{
    const auto* v = find (c, name);
    if (v == nullptr)
        return fallback;
    // The hexadecimal digits of the text, other characters skipped ('#' and the like); the last
    // eight count. A leading "0x" is a prefix, not a digit, so "0x" alone gives the fallback.
    // Unsigned, so that a long text cannot overflow.
    auto text = v->toString().trimStart();
    if (text.startsWithIgnoreCase ("0x"))
        text = text.substring (2);
    juce::uint32 argb = 0;
    bool anyDigit = false;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const int digit = juce::CharacterFunctions::getHexDigitValue (p.getAndAdvance());
        if (digit >= 0)
        {
            // Earlier digits move up four bits and fall off the top after eight: "12ff000000" ends
            // as ff000000. Six digits such as "ff0000" give 00ff0000, whose alpha is 0.
            argb = (argb << 4) | (juce::uint32) digit;
            anyDigit = true;
        }
    }
    return anyDigit ? juce::Colour (argb) : fallback;
}

Corners getCorners (const juce::Component& c, const juce::Identifier& name, const juce::String& fallback)
{
    return parseCorners (getText (c, name, fallback));
}
} // namespace qx::props
