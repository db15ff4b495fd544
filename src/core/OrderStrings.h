#pragma once

#include <vector>

#include <juce_core/juce_core.h>

// The rack-order texts of the state tree: "FX:" (a lane, property "Z_c" + lane number) or "MOD:"
// (the modulation rack, property "Z_b") followed by the unit ids in rack order, the first right
// after the colon and each further one after a single blank.
namespace qx::order
{
constexpr int fxPrefixLength = 3;
constexpr int modPrefixLength = 4;

/** Drops the first prefixLength characters (whatever they are), splits the rest at blanks, tabs
    and line breaks and returns each token's leading integer (0 for a token without one, including
    the empty token between two adjacent separators). */
std::vector<int> parse (const juce::String& text, int prefixLength);

/** "FX:" followed by the ids ("FX:" alone for an empty rack). */
juce::String writeFx (const std::vector<int>& ids);

/** "MOD:" followed by the ids. */
juce::String writeMod (const std::vector<int>& ids);

/** The name of a lane's order property: "Z_c0", "Z_c1" or "Z_c2". */
juce::Identifier laneOrderProperty (int lane);

/** The name of the modulation rack's order property, "Z_b". */
juce::Identifier modOrderProperty();
} // namespace qx::order
