/*
 * Maps a normalised control to one of 26 note lengths and converts that to Hz at the given tempo,
 * counting four beats per bar.
 */
#include "CalcUtils.h"

#include <cmath>

namespace
{
constexpr float noteLengthsInBars[CalcUtils::numNoteValues] = {
    64.0f, 32.0f, 16.0f, 12.0f, 8.0f, 6.0f, 4.0f, 3.0f, 2.0f, 1.5f, 1.0f, 0.75f, 0.5f,
    0.375f, 0.333333f, 0.3125f, 0.25f, 0.1875f, 0.166666f, 0.125f, 0.083333f, 0.0625f,
    0.041666f, 0.03125f, 0.020833f, 0.015625f
};
}

float CalcUtils::barsOfIndex (int index) noexcept
{
    return noteLengthsInBars[juce::jlimit (0, numNoteValues - 1, index)];
}

float CalcUtils::getSyncedRateHz2 (float x, float bpm) noexcept
{
    // Written as a negation so that NaN also returns 1 Hz.
    if (! (x > -1.0f / 25.5f && x < 26.0f / 25.5f))
        return 1.0f;
    // x = 0.4 gives index 10, one bar: 0.5 Hz at 120 bpm.
    const int index = (int) (x * 25.5f);
    if (index < 0 || index >= numNoteValues)
        return 1.0f;
    if (! std::isfinite (bpm))
        bpm = 120.0f;
    const float bar = (1.0f / std::max (bpm, 10.0f)) * 60.0f * 4.0f;
    return 1.0f / (bar * noteLengthsInBars[index]);
}
