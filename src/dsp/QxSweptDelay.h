#pragma once

#include <juce_dsp/juce_dsp.h>

#include "QxFloat4.h"
#include "QxLookupTable.h"

/** Read delays of a stereo delay line swept by an LFO, as in the chorus, the flanger and the
    vibrato. fromPhases turns the LFO's phases (0..1, one row per channel) into delays in samples
    in place: each phase goes through the shape table, is scaled by the shared depth ramp and
    rangeMs and added to its channel's base-delay ramp (ms); the sum is held at floorMs or more,
    converted to samples and offset by offsetSamples. The depth ramp and the left delay ramp
    advance once per sample, the right one only when there is a right channel. */
struct QxSweptDelay
{
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    float rangeMs, floorMs, offsetSamples;

    void fromPhases (float* const* rows, size_t channels, int n, const QxLookupTable& shape,
                     Ramp& depth, Ramp& leftDelay, Ramp& rightDelay, float samplesPerMs) const noexcept
    {
        for (size_t ch = 0; ch < channels; ++ch)
            shape.process (rows[ch], n);

        if (! depth.isSmoothing() && ! leftDelay.isSmoothing() && (channels < 2 || ! rightDelay.isSmoothing()))
        {
            // Settled ramps give their targets at every step: the same sums, several at a time.
            const float d = depth.getTargetValue(), range = rangeMs, floor = floorMs, perMs = samplesPerMs, offset = offsetSamples;
            auto steady = [d, range, floor, perMs, offset, n] (float* row, float base)
            {
                using qx::Float4;
                const Float4 d4 = Float4::broadcast (d), range4 = Float4::broadcast (range), base4 = Float4::broadcast (base);
                const Float4 floor4 = Float4::broadcast (floor), perMs4 = Float4::broadcast (perMs), offset4 = Float4::broadcast (offset);
                int i = 0;
                for (; i + 4 <= n; i += 4)
                {
                    const Float4 ms = Float4::load (row + i) * d4 * range4 + base4;
                    (Float4::max (floor4, ms) * perMs4 + offset4).store (row + i);
                }
                for (; i < n; ++i)
                {
                    const float ms = row[i] * d * range + base;
                    row[i] = (ms < floor ? floor : ms) * perMs + offset;
                }
            };
            steady (rows[0], leftDelay.getTargetValue());
            if (channels > 1)
                steady (rows[1], rightDelay.getTargetValue());
            return;
        }

        for (int i = 0; i < n; ++i)
        {
            const float d = depth.getNextValue();
            rows[0][i] = juce::jmax (rows[0][i] * d * rangeMs + leftDelay.getNextValue(), floorMs) * samplesPerMs + offsetSamples;
            if (channels > 1)
                rows[1][i] = juce::jmax (rows[1][i] * d * rangeMs + rightDelay.getNextValue(), floorMs) * samplesPerMs + offsetSamples;
        }
    }
};
