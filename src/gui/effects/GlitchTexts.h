#pragma once

#include <juce_core/juce_core.h>

class SharedTable;
struct TimeData;

/** The value texts of the glitch-unit panels (Repeat, Reverse, Tape Stop, Env Trig). Each text
    that names a time or a frequency takes its number from the mapping the unit's engine plays,
    so a knob reads what is heard. A value outside 0..1 is held to it; one that is not a finite
    number reads as 0. Message thread only (the texts are made when a control shows its value). */
namespace qx::glitch
{
/** The slice length of Repeat and Reverse with sync off, in ms: 5 + 995 (20^v - 1) / 19. */
float sliceMs (double v) noexcept;

/** The stop time of Tape Stop with sync off, in ms: 5 + 3995 (20^v - 1) / 19. */
float stopMs (double v) noexcept;

/** The Env Trig times in ms: attack 1..500, hold 0..1000, decay 5..1000, each rising like 20^v. */
float attackMs (double v) noexcept;
float holdMs (double v) noexcept;
float decayMs (double v) noexcept;

/** Cutoffs of the Repeat and Reverse filters, from the shared curves the engine reads. */
float highpassHz (double v, const SharedTable& table) noexcept;
float lowpassHz (double v, const SharedTable& table) noexcept;

/** Index into the 18 length names of a synced slice (Repeat, Reverse: 1/128 .. 1/1) and of a
    synced stop (Tape Stop: 1/64 .. 1/1), as the engines pick their note values. */
int sliceNoteIndex (double v) noexcept;
int stopNoteIndex (double v) noexcept;

/** "20 Hz", "316.3 Hz", "1.25 kHz": tenths of a hertz below 1 kHz, hundredths of a kilohertz
    above, both rounded down (after allowing for the float error of the curves). */
juce::String frequencyText (float hz);
juce::String highpassText (double v, const SharedTable& table);
juce::String lowpassText (double v, const SharedTable& table);

/** Duration of Repeat and Reverse: a note value when synced, else whole milliseconds ("173 ms"). */
juce::String sliceText (double v, bool synced, const TimeData& names);

/** Stop time of Tape Stop: a note value when synced, else whole milliseconds. */
juce::String stopText (double v, bool synced, const TimeData& names);

/** Playback speed: "x0.25" .. "x4", exactly 0.5 reads "x1.0". */
juce::String speedText (double v);

/** Volume 0 .. 200 (percent of the recorded level, without unit). */
juce::String volumeText (double v);

/** "50 %": the nearest whole percent, halves to even. */
juce::String mixText (double v);

/** "L: 50", "C", "R: 100". */
juce::String panText (double v);

/** An envelope time: two decimals below 1 ms, one below 100 ms, whole milliseconds above. */
juce::String envTimeText (float ms);
juce::String attackText (double v);
juce::String holdText (double v);
juce::String decayText (double v);

/** Curvature 0 .. 100, without unit. */
juce::String shapeText (double v);

/** Output gain "-12.0dB" .. "+12.0dB". */
juce::String gainText (double v);
} // namespace qx::glitch
