#pragma once

#include <cmath>

#include <juce_dsp/juce_dsp.h>

#include "QxFloat4.h"
#include "platform/QxMath.h"

// Shared helpers of the phasors: phases are fractions of a cycle in [0, 1).
namespace qx::phasor
{
using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

/** x minus its truncation toward zero (the fractional part, for non-negative phases). */
inline float fmodWrap (float x) noexcept { return x - std::trunc (x); }

/** out[i] = fmodWrap (in[i] + offset) for n samples (out must not overlap in). Where every sum
    lies in [0, 2), as a phase plus an offset of up to a cycle does, the wrap is one conditional
    subtraction of 1, exactly what x - trunc (x) gives there, worked out four samples at a time;
    if any sum lies outside (or is NaN), the whole run is done again with fmodWrap. */
inline void offsetWrap (const float* in, float offset, float* out, int n) noexcept
{
    using qx::Float4;
    const Float4 o = Float4::broadcast (offset), zero = Float4::zero(), one = Float4::broadcast (1.0f), two = Float4::broadcast (2.0f);
    Float4 outside = zero;
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const Float4 x = Float4::load (in + i) + o;
        outside = Float4::select (x >= zero, outside, one); // NaN fails both tests
        outside = Float4::select (x < two, outside, one);
        Float4::select (x >= one, x - one, x).store (out + i);
    }
    if (outside[0] + outside[1] + outside[2] + outside[3] != 0.0f)
        i = 0;
    for (; i < n; ++i)
        out[i] = fmodWrap (in[i] + offset);
}

/** x minus floor (x). */
inline float floorWrap (float x) noexcept { return x - std::floor (x); }

/** A ramp length of floor (seconds x rate) steps, the current value snapped to the target. */
inline void resizeRamp (Ramp& ramp, float seconds, float rate) noexcept
{
    const float target = ramp.getTargetValue();
    ramp.reset ((int) std::floor (seconds * rate));
    ramp.setCurrentAndTargetValue (target);
}

/** Writes n steady-rate phases into out in groups of four (each lane base + k x inc, one
    subtraction of 1 when it reaches 1, so that no output equals 1 and a table index stays in
    range; the next base is the fourth lane), then one increment per remaining sample. Returns
    the running phase, not yet floor-wrapped. */
inline float steadyRun (float phase, float inc, float* out, int n, float offset = 0.0f) noexcept
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        float lane[4];
        for (int k = 0; k < 4; ++k)
        {
            lane[k] = phase + (float) (k + 1) * inc;
            if (lane[k] >= 1.0f)
                lane[k] -= 1.0f;
        }
        for (int k = 0; k < 4; ++k)
            out[i + k] = offset != 0.0f ? fmodWrap (lane[k] + offset) : lane[k];
        phase = lane[3];
    }
    for (; i < n; ++i)
    {
        phase += inc;
        out[i] = fmodWrap (phase + offset);
    }
    return phase;
}
} // namespace qx::phasor
