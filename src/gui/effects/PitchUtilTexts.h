#pragma once

#include <juce_core/juce_core.h>

class SharedTable;

/** The value texts and readouts of the pitch and utility panels (Pitch Shifter, Freq Shifter,
    Utility, Haas, Bass Mono, Scope). Each turns a control's stored value v (0 to 1) into the text
    its knob or number box shows; a value outside 0..1 reads as the nearest end and one that is
    not a number as 0. Where a text names what the unit makes (semitones, Hz, ms), the number
    comes from the unit's own mapping. Pure functions, any thread. */
namespace qx::pitchtext
{
/** Whole semitones as the pitch shifter plays them, trunc(49 v - 24.5): "-24 st" .. "+24 st". */
juce::String semitones (double v);
/** Cents: "+" strictly above 0.5, then trunc(101 v - 50.5) + " cent". */
juce::String cents (double v);
/** The grain length the pitch shifter plays, one decimal + " ms" (5.0 .. 150.0). */
juce::String grain (double v);

/** The frequency shifter's coarse shift: "0 Hz" at exactly 0.5, else a sign and the unit's
    shift in hertz, hundredths cut below 100, tenths cut below 1000 ("Hz", no blank), from 1000
    on kHz with hundredths cut. */
juce::String coarseShift (double v);
/** The fine shift: "0 Hz" at exactly 0.5, else "+" above it, one decimal + " Hz". */
juce::String fineShift (double v);

/** The readouts of a published shift s: "+" above 0, two decimals + " st" (pitch) or one
    decimal + " Hz" (frequency; never kHz). */
juce::String pitchReadout (float semitonesShift);
juce::String freqReadout (float hz);
/** A published shift as the readouts show it: not finite or -0 reads 0. */
float shownShift (float published) noexcept;

/** Utility gain: "+" strictly above 0.5, general(floor(2400 v - 1200) x 0.01) + " dB". */
juce::String utilGain (double v);
/** Pan: "C" at exactly 0.5, else "L: " or "R: " + general(floor(|200 v - 100|)). */
juce::String pan (double v);
/** Width: the nearest integer of 200 v + " %". */
juce::String width (double v);

/** The Haas delay: "---" at exactly 0.5, else "L: " below, "R: " above, then the whole
    milliseconds the unit delays that side by (up to 40) + " ms". */
juce::String haasDelay (double v);

/** The Bass Mono crossover the unit plays (50 .. 500 Hz): below 100 Hz tenths cut, else whole
    hertz cut, + " Hz". */
juce::String bassMonoFreq (double v, const SharedTable& table);
/** Bass gain: "+" strictly above 0.5, general(floor(240 v - 120) x 0.1) + " dB". */
juce::String bassGain (double v);

/** The scope's magnification, 4 v, and its text "x" + two decimals ("x1.00" at 0.25). */
float zoomFactor (double v) noexcept;
juce::String zoom (double v);
} // namespace qx::pitchtext
