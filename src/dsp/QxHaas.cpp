/*
 * Delays up to two channels in place, each through its own single-channel delay line so that their
 * lengths can differ. setTargetDelay stores a target; process moves a glide state toward it and
 * hands the result to the line as its delay. prepare has to run before targets are set, because
 * the present size of the lines limits them.
 */
#include "QxHaas.h"

#include <cmath>

void QxHaas::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const int maxSamples = juce::jmax (4, (int) std::ceil (0.05 * spec.sampleRate));
    for (auto& line : lines)
    {
        line.setMaximumDelayInSamples (maxSamples);
        line.prepare ({ spec.sampleRate, spec.maximumBlockSize, 1 });
    }
    // One-pole TPT low-pass: G = t / (1 + t), t = tan (pi fc / fs).
    const double t = std::tan (juce::MathConstants<double>::pi * glideHz / spec.sampleRate);
    glideCoefficient = t / (1.0 + t);
    reset();
}

void QxHaas::reset()
{
    glide.fill (0.0);
}

float QxHaas::maxDelay() const noexcept
{
    // The line's top slot is never read, and linear interpolation reads one past the delay.
    return (float) juce::jmax (0, lines[0].getMaximumDelayInSamples() - 2);
}

void QxHaas::setTargetDelay (int channel, float samples) noexcept
{
    // At 48 kHz the limit is 2400 - 2 = 2398 samples. A NaN or infinite request becomes 0, which
    // keeps the glide state finite.
    target[(size_t) juce::jlimit (0, 1, channel)] = juce::jlimit (0.0f, maxDelay(), std::isfinite (samples) ? samples : 0.0f);
}

void QxHaas::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    const auto numChannels = juce::jmin (block.getNumChannels(), (size_t) 2);
    const auto numSamples = block.getNumSamples();
    const float top = maxDelay();
    const double G = glideCoefficient;

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto& line = lines[ch];
        auto* x = block.getChannelPointer (ch);
        double s = glide[ch];
        const double t = target[ch];

        // Returns the filter output d and moves the state s. At 48 kHz G is about 8.5e-6, so t =
        // 1000 and s = 0 give d = 0.0085 and s = 0.017.
        auto step = [&s, t, G]
        {
            const double v = (t - s) * G;
            const double d = v + s;
            s = d + v;
            return d;
        };

        double d = step();
        size_t i = 0;
        while (i < numSamples && std::abs (d - t) > 0.1f)
        {
            // Pushing before popping lets a delay of 0 return the sample just written.
            line.pushSample (0, x[i]);
            line.setDelay (juce::jlimit (0.0f, top, (float) d));
            x[i] = line.popSample (0);
            ++i;
            d = step();
        }
        if (i < numSamples)
        {
            // Settled: the rest of the block runs at the exact target.
            line.setDelay (juce::jlimit (0.0f, top, (float) t));
            for (; i < numSamples; ++i)
            {
                line.pushSample (0, x[i]);
                x[i] = line.popSample (0);
            }
        }
        // A block that starts settled has taken a single step, so the state still closes in on the
        // target from block to block.
        glide[ch] = s;
    }
}
