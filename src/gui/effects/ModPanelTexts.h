#pragma once

#include <juce_core/juce_core.h>

class TimeData;

/** The value texts of the modulation, reverb, pitch and utility panels. Each turns a control's
    stored value v (0 to 1) into the text its knob or number box shows. A value outside 0..1 is
    shown as the nearest end and a value that is not a number as 0, so stored junk always reads
    as something defined. Where a text names what the unit makes (Hz, ms), the number comes from
    the unit's own mapping; the format is the panel's. Pure functions, any thread. */
namespace qx::modtext
{
/** v held to 0..1; not a number reads 0. */
double held (double v) noexcept;

/** integer(100 v) + " %". */
juce::String percent (double v);
/** integer(100 v), no unit. */
juce::String plainHundred (double v);
/** "+" strictly above 0.5, then integer((2 v - 1) x 100) + " %". */
juce::String signedPercent (double v);
/** "+" strictly above 0.5, then integer(200 v - 100), no unit. */
juce::String signedHundred (double v);
/** The tone high-pass 20..1000 Hz: one decimal + "Hz" (no blank). */
juce::String highPass (double v);
/** The tone low-pass 800..20000 Hz: one decimal + "Hz" (no blank). */
juce::String lowPass (double v);
/** "+" strictly above 0.5, then one decimal(24 v - 12) + " dB". */
juce::String signedGain (double v);
/** The chorus and flanger delay the units play, tenths cut: "2 ms" .. "19.9 ms". */
juce::String modDelay (double v);

/** The free LFO rate curve of the modulation units: (64^v - 1) / 63 x span + minimum, in Hz. */
double rateHz (double v, double spanHz, double minimumHz) noexcept;
/** The free rate with two decimals + " Hz". */
juce::String freeRate (double v, double spanHz, double minimumHz);
/** With sync on, the note value at index trunc(25.5 v) (held to the 26 names); off, freeRate. */
juce::String syncedRate (double v, bool synced, double spanHz, double minimumHz, const TimeData& names);
/** A rate in hertz with two decimals + " Hz" (not finite: 0). */
juce::String hertz (double hz);
/** The note value at index trunc(25.5 v), held to the 26 names. */
juce::String noteValue (double v, const TimeData& names);
/** The modverb's modulation rate as the unit plays it (0.05..5 Hz), hundredths cut, in the
    general form padded with blanks to five characters, then "Hz": "0.1  Hz", "5    Hz". */
juce::String modverbRate (double v);

/** A frequency in three ranges: below 100 Hz hundredths cut, below 1000 tenths cut (" Hz"), from
    1000 on kHz with hundredths cut (" kHz"). */
juce::String threeRange (double hz);
/** Reverb low-pass e^(4.1997 v + 5.7038) (300..20000 Hz) and high-pass e^(4.1739 v + 2.9962)
    (20..1300 Hz), in three ranges. */
juce::String reverbLowPass (double v);
juce::String reverbHighPass (double v);
/** Pre-delay 0..500 ms, hundredths cut. */
juce::String preDelay (double v);
/** Fine gain -12..12 dB, hundredths cut, no "+". */
juce::String fineGain (double v);
/** Ducker release 20 ms .. 1.5 s: below a second in ms with tenths cut, else in s with
    hundredths cut. */
juce::String releaseTime (double v);

/** The phaser's sweep centre as the unit places it, 100 Hz .. 12 kHz: whole hertz below 1000
    (" Hz"), else kHz with hundredths cut. */
juce::String phaserCentre (double v);
/** A comb's delay as the dual comb plays it in its short (1..35 ms) or long (1..300 ms) range,
    hundredths of a millisecond cut. */
juce::String combDelay (double v, bool longRange);
} // namespace qx::modtext
