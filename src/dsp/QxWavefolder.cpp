#include "QxWavefolder.h"

#include <cmath>

#include "QxOversampling.h"
#include "platform/QxMath.h"

QxWavefolder::QxWavefolder()
{
    driveCurve.initialise ([] (float x) { return std::pow (x, 1.3f); }, 0.0f, 1.0f, 128);
    for (auto& d : drive)
        d.setCurrentAndTargetValue (0.0f);
}

void QxWavefolder::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) juce::jmax (spec.sampleRate, 8000.0);
    oversampler = qx::makeHalfBandOversampler (spec.numChannels);
    oversampler->initProcessing (spec.maximumBlockSize);
    latencyRounder.setLatencyToRound (oversampler->getLatencyInSamples());
    for (auto& d : drive)
    {
        const float target = d.getTargetValue();
        d.reset ((int) std::floor (0.05f * sampleRate));
        d.setCurrentAndTargetValue (target);
    }
    reset();
}

void QxWavefolder::reset()
{
    if (oversampler != nullptr)
        oversampler->reset();
    latencyRounder.reset();
    for (auto& d : drive)
        d.setCurrentAndTargetValue (d.getTargetValue());
}

void QxWavefolder::setFoldAmount (float amount) noexcept
{
    for (auto& d : drive)
        qx::setTargetIfChanged (d, amount);
}

void QxWavefolder::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& input = context.getInputBlock();
    auto& output = context.getOutputBlock();
    if (context.isBypassed || oversampler == nullptr)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            output.copyFrom (input);
        return;
    }
    jassert (input.getNumChannels() <= drive.size());
    auto up = oversampler->processSamplesUp (input);
    const size_t n = up.getNumSamples();
    const size_t channels = juce::jmin (up.getNumChannels(), drive.size());
    for (size_t ch = 0; ch < channels; ++ch)
    {
        auto* x = up.getChannelPointer (ch);
        auto& ramp = drive[ch];
        size_t i = 0;
        // The amount moves once per group of four samples, then once per sample for the rest.
        for (; i + 4 <= n; i += 4)
        {
            const float g = -1.9342f * ramp.getNextValue();
            for (size_t k = i; k < i + 4; ++k)
                x[k] = fold3 (g * x[k]);
        }
        for (; i < n; ++i)
            x[i] = fold3 (-1.9342f * ramp.getNextValue() * x[i]);
    }
    oversampler->processSamplesDown (output);
    latencyRounder.process (output);
}
