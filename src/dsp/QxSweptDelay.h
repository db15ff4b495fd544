#pragma once

#include <juce_dsp/juce_dsp.h>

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
            const float d = depth.getTargetValue();
            auto steady = [&] (float* row, float base)
            {
                for (int i = 0; i < n; ++i)
                {
                    const float ms = row[i] * d * rangeMs + base;
                    row[i] = (ms < floorMs ? floorMs : ms) * samplesPerMs + offsetSamples;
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
