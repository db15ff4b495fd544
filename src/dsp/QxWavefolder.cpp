#include "QxWavefolder.h"

#include <cmath>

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
    path.prepare (spec.numChannels, spec.maximumBlockSize);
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
    path.reset();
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
    path.process (context, [this] (juce::dsp::AudioBlock<float>& up) noexcept
    {
        jassert (up.getNumChannels() <= drive.size());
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
                const float g = -inputScale * ramp.getNextValue();
                for (size_t k = i; k < i + 4; ++k)
                    x[k] = fold3 (g * x[k]);
            }
            for (; i < n; ++i)
                x[i] = fold3 (-inputScale * ramp.getNextValue() * x[i]);
        }
    });
}
