#include "QxBitCrusher.h"

#include <cmath>

#include "QxInPlace.h"
#include "platform/QxMath.h"

namespace
{
constexpr float ditherScale = 2.0f * 0.00001526f; // about one 16-bit step peak to peak

inline float flushed (float v) noexcept { return std::abs (v) > 1.0e-8f ? v : 0.0f; }
} // namespace

QxBitCrusher::QxBitCrusher()
{
    levelTable.initialise ([] (float x) { return std::pow (2.0f, std::floor (15.5f * x + 1.0f) - 1.0f); }, 0.0f, 1.0f, 128);
    stepTable.initialise ([] (float x) { return std::pow (2.0f, -std::floor (15.5f * x + 1.0f)); }, 0.0f, 1.0f, 128);
    inputGain.setGainLinear (1.0f);
    outputGain.setGainLinear (1.0f);
}

void QxBitCrusher::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    noiseSize = spec.maximumBlockSize;
    noise.allocate (juce::jmax ((size_t) 1, noiseSize), true);
    inputGain.prepare (spec);
    outputGain.prepare (spec);
    inputGain.setRampDurationSeconds (0.01);
    outputGain.setRampDurationSeconds (0.01);
    reset();
}

void QxBitCrusher::reset()
{
    const float target = bitControl.getTargetValue();
    bitControl.reset ((int) std::floor (0.0001f * sampleRate));
    bitControl.setCurrentAndTargetValue (target);
    inputGain.setGainLinear (1.0f);
    outputGain.setGainLinear (1.0f);
    inputGain.reset();
    outputGain.reset();
}

void QxBitCrusher::setBitDepth (float x) noexcept
{
    qx::setTargetIfChanged (bitControl, juce::jlimit (0.0f, 1.0f, x));
}

void QxBitCrusher::setQuality (float newInputGain, float newOutputGain) noexcept
{
    inputGain.setGainLinear (newInputGain);
    outputGain.setGainLinear (newOutputGain);
}

void QxBitCrusher::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (! qx::inputInPlace (context))
        return;
    auto& output = context.getOutputBlock();
    const size_t n = qx::samplesWithin (output, noiseSize);
    const size_t channels = juce::jmin (output.getNumChannels(), s1.size());
    auto block = output.getSubBlock (0, n);

    if (mode != 1)
        for (size_t i = 0; i < n; ++i)
            noise[i] = (random.nextFloat() - 0.5f) * ditherScale;

    const float x = juce::jlimit (0.0f, 1.0f, bitControl.getNextValue());
    inputGain.process (juce::dsp::ProcessContextReplacing<float> (block));

    if (mode == 2)
    {
        const float step = stepTable.processSample (x);
        const float inverseStep = 1.0f / step;
        for (size_t ch = 0; ch < channels; ++ch)
        {
            auto* y = block.getChannelPointer (ch);
            for (size_t i = 0; i < n; ++i)
                y[i] = std::floor (y[i] * inverseStep + 0.5f + noise[i]) * step;
        }
    }
    else
    {
        const float levels = levelTable.processSample (x);
        for (size_t ch = 0; ch < channels; ++ch)
        {
            auto* y = block.getChannelPointer (ch);
            float e1 = s1[ch], e2 = s2[ch], last = q[ch];
            if (mode == 0)
            {
                for (size_t i = 0; i < n; ++i)
                {
                    const bool quiet = std::abs (y[i]) < 0.005f;
                    const float s = quiet ? 0.0f : y[i];
                    const float d = quiet ? 0.0f : noise[i];
                    e1 += s - last;
                    last = std::floor ((e1 + d) * levels + 0.5f) / levels;
                    y[i] = last;
                }
            }
            else
            {
                for (size_t i = 0; i < n; ++i)
                {
                    const float s = std::abs (y[i]) < 0.009f ? 0.0f : y[i];
                    e1 += s - last;
                    e2 += e1 - last;
                    last = std::floor (e2 * levels + 0.5f) / levels;
                    y[i] = last;
                }
            }
            s1[ch] = e1;
            s2[ch] = e2;
            q[ch] = last;
        }
    }

    outputGain.process (juce::dsp::ProcessContextReplacing<float> (block));

    for (size_t ch = 0; ch < s1.size(); ++ch)
    {
        s1[ch] = flushed (s1[ch]);
        s2[ch] = flushed (s2[ch]);
        q[ch] = flushed (q[ch]);
        if (std::abs (q[ch]) < 0.01f)
        {
            s1[ch] *= mode == 0 ? 0.98f : 0.9f;
            s2[ch] *= 0.9f;
        }
        if (mode == 2)
            s1[ch] = s2[ch] = q[ch] = 0.0f;
    }
}
