#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

#include "dsp/QxLookupTable.h"

/** The 40 wave shapes of the LFO source as 128-point tables over one cycle (phase 0..1), each
    read with the phase clamped to 0..1 and linear interpolation, every value within 0..1.

    Built once and shared through juce::SharedResourcePointer; the modulation host holds one for
    the processor's life, so the tables are never first built on the audio thread. */
class WaveTables
{
public:
    /** Reads the framework's lookup table would give, bit for bit, a block at a time. */
    using Table = QxLookupTable;

    WaveTables();

    static constexpr int numShapes = 40;
    static constexpr size_t numPoints = 128;

    /** Table of shape number s (1..40; numbers out of range are held to it). */
    const Table& shape (int s) const noexcept { return tables[(size_t) juce::jlimit (1, numShapes, s) - 1]; }

    /** Shape s at phase p (clamped to 0..1). */
    float valueAt (int s, float p) const noexcept { return shape (s).processSample (p == p ? p : 0.0f); }

    /** The function a table is built from: shape s (1..40) at phase p, exactly. */
    static float shapeFunction (int s, float p) noexcept;

private:
    std::array<Table, numShapes> tables;

    JUCE_DECLARE_NON_COPYABLE (WaveTables)
};
