#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

/** Shared 128-point curves that turn normalised parameter values into physical ones (Hz, seconds,
    shapes) without pow or exp per sample, plus the 128 MIDI note names. One instance per process,
    held through juce::SharedResourcePointer; immutable once built. Look values up with
    `SharedTable::lookup`, which clamps the input to the table's range (NaN reads as 0). */
class SharedTable
{
public:
    using Table = juce::dsp::LookupTableTransform<float>;

    SharedTable();

    /** The table's value at x, with x clamped to the table's input range. */
    static float lookup (const Table& table, float x) noexcept { return table.processSample (x == x ? x : 0.0f); }

    Table rateTo20, rateTo10, rateTo64;
    Table timeTo05, timeTo1A, timeTo1B, timeTo1C;
    Table linDown, expDownFast, expDownSlow, linUp, expUpSlow, expUpFast;
    Table bipolarSquare, sqrtCurve, vCurve, pow18, smoothStep, exp300, exp20, smoothTime;
    Table bipolarPow095, bipolarPow23, pow21, rate01To5;

    /** Name of every MIDI note number ("C3" for 60 in most hosts). */
    std::array<juce::String, 128> noteNames;

    Table hz20To1000, hz20To1200, hz20To800, hz20To1500, hz20To1300, hz20To5000;
    Table hz500To21000, hz500To20000, hz800To20000, hz1000To20000, hz100To21000;
    Table hz300To20000, hz50To20000, hz50To12000, hz50To500;

    /** Octave offset of the note names for a host (-1, 0 or -2); hostType is a
        juce::PluginHostType::HostType. */
    static int noteOctaveOffset (int hostType) noexcept;

    /** "C#3" style name of note k with the given octave offset. */
    static juce::String makeNoteName (int k, int octaveOffset);

    static constexpr size_t numPoints = 128;

    JUCE_DECLARE_NON_COPYABLE (SharedTable)
};
