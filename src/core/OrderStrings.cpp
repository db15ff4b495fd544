/*
 * Converts rack-order texts to id lists and back, and builds the names of the tree properties that
 * hold them.
 */
#include "OrderStrings.h"

#include "platform/QxText.h"

namespace qx::order
{
std::vector<int> parse (const juce::String& text, int prefixLength)
{
    std::vector<int> ids;
    const auto rest = text.substring (prefixLength);
    // Without this exit the end of the text would close an empty token, and an empty rack would
    // read as one id 0.
    if (rest.isEmpty())
        return ids;
    // Every separator ends a token, so two adjacent separators give an empty token (0).
    auto p = rest.getCharPointer();
    juce::String token;
    for (;;)
    {
        const auto c = *p;
        // The end of the text closes a token too, so the last id is stored before the loop ends:
        // "MOD:3 12" gives 3 and 12, and a trailing blank would add a 0.
        if (c == 0 || c == ' ' || c == '\t' || c == '\n' || c == '\r')
        {
            ids.push_back (qx::leadingInt (token));
            token.clear();
            if (c == 0)
                break;
        }
        else
        {
            token += juce::String::charToString (c);
        }
        ++p;
    }
    return ids;
}

static juce::String write (const char* prefix, const std::vector<int>& ids)
{
    juce::String text (prefix);
    for (size_t i = 0; i < ids.size(); ++i)
        text << (i == 0 ? "" : " ") << ids[i];
    return text;
}

juce::String writeFx (const std::vector<int>& ids) { return write ("FX:", ids); }
juce::String writeMod (const std::vector<int>& ids) { return write ("MOD:", ids); }

// The lane is clamped, so lane 5 gives "Z_c2".
juce::Identifier laneOrderProperty (int lane) { return juce::Identifier ("Z_c" + juce::String (juce::jlimit (0, 2, lane))); }
juce::Identifier modOrderProperty() { return juce::Identifier ("Z_b"); }
} // namespace qx::order
