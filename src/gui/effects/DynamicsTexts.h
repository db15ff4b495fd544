#pragma once

#include <juce_core/juce_core.h>

/** The value texts of the dynamics panels (Compressor, Gate, Env Shaper, Limiter). A text that
    names a level, a ratio or a time takes its number from the mapping the unit plays (the
    compressor's own curve functions, the gate's and limiter's static ones), so a control reads
    what is heard. A value outside 0..1 is held to it; one that is not a finite number reads as
    0. Message thread only. */
namespace qx::dyn
{
/** A time in ms cut to two decimals below 100 ms, one below 1000 ms (only below 100 ms when
    twoSteps), else whole milliseconds; then " ms". */
juce::String msText (double ms, bool twoSteps = false);

/** "+" before positive values is the caller's; a ratio cut to two decimals, then "  :  1". */
juce::String ratioText (double ratio);

/** Compressor: threshold -60 .. +6 dB, ratio 1 .. 10, output gain -12 .. +12 dB, mix, attack
    1 .. 500 ms and release 8.5 .. 1200 ms. */
juce::String compThreshText (double v);
juce::String compRatioText (double v);
juce::String compGainText (double v);
juce::String compAttackText (double v);
juce::String compReleaseText (double v);
float compAttackMs (double v) noexcept;
float compReleaseMs (double v) noexcept;
float compRatio (double v) noexcept;

/** Gate: threshold -60 .. +6 dB, ratio 1 .. 10 (the depth the unit reads), attack 0.5 .. 150 ms
    and release 1 .. 1000 ms. */
juce::String gateThreshText (double v);
juce::String gateRatioText (double v);
juce::String gateAttackText (double v);
juce::String gateReleaseText (double v);

/** The ratio whose inverse is the gain the gate holds a closed signal at: 1 + 9 x. */
float gateRatio (double v) noexcept;

/** Env Shaper "Attack" and "Sustain": -100 .. +100, cut towards zero, "+" above the middle. */
juce::String emphasisText (double v);

/** Limiter: threshold -6 .. 0 dB in steps of 0.1 dB (cut down), input gain -12 .. +12 dB with one
    decimal, release 0.1 .. 3001 ms. */
juce::String limThreshText (double v);
juce::String limGainText (double v);
juce::String limReleaseText (double v);

/** Mix: 100 v to the nearest integer, then " %". */
juce::String mixText (double v);
} // namespace qx::dyn
