#pragma once

#include <juce_core/juce_core.h>

#include "Scurve.h"

/** Tempo helpers: turns a normalised note-value choice into a rate at the host tempo. Holds the
    shared curve tables alive for the units and sources that use them. */
class CalcUtils
{
public:
    /** Rate in Hz of the note length chosen by x (0..1 over 26 lengths from 64 bars to 1/64 bar)
        at bpm beats per minute (taken as at least 10; a non-finite tempo counts as 120).
        x outside -1/25.5 .. 26/25.5 gives 1 Hz. */
    static float getSyncedRateHz2 (float x, float bpm) noexcept;

    /** Length in bars of note-value index 0..25. */
    static float barsOfIndex (int index) noexcept;

    static constexpr int numNoteValues = 26;

private:
    juce::SharedResourcePointer<Scurve> scurve;
};
