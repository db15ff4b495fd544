#pragma once

#include <juce_dsp/juce_dsp.h>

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

    void fromPhases (float* const* rows, size_t channels, int n, const juce::dsp::LookupTableTransform<float>& shape,
                     Ramp& depth, Ramp& leftDelay, Ramp& rightDelay, float samplesPerMs) const noexcept
    {
        for (size_t ch = 0; ch < channels; ++ch)
            for (int i = 0; i < n; ++i)
                rows[ch][i] = shape.processSample (rows[ch][i]);

        for (int i = 0; i < n; ++i)
        {
            const float d = depth.getNextValue();
            rows[0][i] = juce::jmax (rows[0][i] * d * rangeMs + leftDelay.getNextValue(), floorMs) * samplesPerMs + offsetSamples;
            if (channels > 1)
                rows[1][i] = juce::jmax (rows[1][i] * d * rangeMs + rightDelay.getNextValue(), floorMs) * samplesPerMs + offsetSamples;
        }
    }
};
