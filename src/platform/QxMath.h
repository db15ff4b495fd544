#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <juce_audio_basics/juce_audio_basics.h>

namespace qx
{
/** True when a and b differ by at most FLT_MIN or by at most FLT_EPSILON times the larger
    magnitude. (JUCE 7.0.5's approximatelyEqual mishandles negative values.) */
inline bool approxEqual (float a, float b) noexcept
{
    const float diff = std::abs (a - b);
    return diff <= FLT_MIN || diff <= FLT_EPSILON * std::max (std::abs (a), std::abs (b));
}

inline bool approxEqual (double a, double b) noexcept
{
    const double diff = std::abs (a - b);
    return diff <= DBL_MIN || diff <= DBL_EPSILON * std::max (std::abs (a), std::abs (b));
}

/** Sets a smoother's target only when it is not approximately equal to the present one, so that
    a ramp in progress is not restarted by a repeated value. */
template <typename Smoother>
inline void setTargetIfChanged (Smoother& smoother, float target) noexcept
{
    if (! approxEqual (smoother.getTargetValue(), target))
        smoother.setTargetValue (target);
}

/** Highest cutoff any filter may use at this sample rate. */
inline float maxCutoffHz (double sampleRate) noexcept { return (float) (0.49 * sampleRate); }

/** Lowest cutoff any filter may use: only what would break a filter (zero, negative or NaN) is
    raised to it, so slow smoothers well below 1 Hz keep their own cutoff. */
constexpr float minCutoffHz = 0.001f;

/** A cutoff in Hz held to minCutoffHz .. 0.49 x the sample rate; NaN becomes the lower bound. */
inline float clampCutoffHz (float hz, double sampleRate) noexcept
{
    if (! (hz > minCutoffHz))
        return minCutoffHz;
    return std::max (minCutoffHz, std::min (hz, maxCutoffHz (sampleRate)));
}

/** Tempo fallback: a host that reports no tempo, zero or a non-finite one gets 120 bpm. */
inline float sanitiseBpm (double bpm) noexcept
{
    return (std::isfinite (bpm) && bpm > 0.0) ? (float) bpm : 120.0f;
}
} // namespace qx
