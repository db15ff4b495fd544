#pragma once

#include "gui/rack/FX_UnitPanelBase.h"

/** What the biquad, ladder and formant panels share: their value texts, which take their numbers
    from the units' own mappings, and the upper part of their layout. Message thread only. */
namespace qx::filt
{
/** A cutoff in Hz: below 1 kHz cut to one decimal then " Hz", else kHz cut to two decimals
    then " kHz" ("20 Hz", "664.1 Hz", "2.69 kHz"). */
juce::String cutoffText (double hz);

/** The biquad's cutoff as the unit plays it (BiquadEngine::positionToHz). */
juce::String biquadCutoffText (double v);
/** The biquad's Q as the unit plays it (BiquadEngine::positionToQ), one decimal. */
juce::String biquadQText (double v);
/** The ladder's cutoff as the unit plays it: 20 Hz x 1100^v. */
juce::String ladderCutoffText (double v);
/** The ladder's glide: 100 v cut towards zero, then "%". */
juce::String ladderSmoothText (double v);
/** The formant's output gain 20 v - 10 dB with one decimal, "+" above 0.5. */
juce::String formantGainText (double v);
/** The vowel the formant unit selects for a position (FormantEngine::vowelIndex). */
juce::String vowelText (double v);

/** The five vowel names, index 0..4. */
juce::String vowelName (int index);

/** The layout of a filter panel's content: margin m, a knob row of up to k at the bottom, a gap
    of up to 6, a band of up to 23 and the upper area of height D above it. */
struct FilterLayout
{
    FilterLayout (juce::Rectangle<int> content, int margin, int knobRow);

    int X, Y, W, H, k, rest, gap, b, D;
};
} // namespace qx::filt
