/*
 * Each input sample lowers its channel's counter by the ramp's current rate; at 0 or less a new
 * sample is held and 44100 is added back. `reset`, which `prepare` calls, sets the ramp length.
 * Until then a new target is a jump.
 */
#include "QxSrr.h"

#include <cmath>

QxSrr::QxSrr()
{
    // A new reducer starts heavily reduced and opens over its first ramp.
    ramps[0].current = ramps[0].target = 2;
}

void QxSrr::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) juce::jmax (spec.sampleRate, 8000.0);
    reset();
}

void QxSrr::reset()
{
    for (auto& r : ramps)
    {
        r.numSteps = (int) std::floor (0.05f * sampleRate);
        r.snap();
    }
    held.fill (0.0f);
}

void QxSrr::setTargetRate (int samplesPer44100) noexcept
{
    const int target = juce::jlimit (1, referenceRate, samplesPer44100);
    // An unchanged target is skipped because `setTarget` would restart a running ramp and put off
    // its end.
    for (auto& r : ramps)
        if (r.target != target)
            r.setTarget (target);
}

void QxSrr::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& input = context.getInputBlock();
    auto& output = context.getOutputBlock();
    if (context.isBypassed)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            output.copyFrom (input);
        return;
    }
    const size_t n = output.getNumSamples();
    const size_t channels = juce::jmin (output.getNumChannels(), ramps.size());
    for (size_t ch = 0; ch < channels; ++ch)
    {
        const auto* x = input.getChannelPointer (ch);
        auto* y = output.getChannelPointer (ch);
        auto& ramp = ramps[ch];
        if (! ramp.isRamping() && ramp.current == referenceRate)
        {
            if (x != y)
                juce::FloatVectorOperations::copy (y, x, (int) n);
            if (n > 0)
                held[ch] = x[n - 1];
            // From 0, the first sample after the rate leaves 44100 is taken at once.
            counters[ch] = 0;
            continue;
        }
        float h = held[ch];
        int c = counters[ch];
        for (size_t i = 0; i < n; ++i)
        {
            c -= ramp.next();
            if (c <= 0)
            {
                // Adding rather than setting keeps the remainder, so the average rate is exact: at
                // 30000 the counter runs 0, 14100, 28200, 42300, 12300, and only the last step
                // repeats the old sample.
                c += referenceRate;
                h = x[i];
            }
            y[i] = h;
        }
        held[ch] = h;
        counters[ch] = c;
    }
}
