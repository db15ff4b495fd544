#include "QxPhaser.h"

#include <cmath>

QxPhaser::QxPhaser()
{
    using C = juce::MathConstants<float>;
    shapes[0].initialise ([] (float x) { return 0.5f + 0.5f * std::sin (C::twoPi * (x + 0.75f)); }, 0.0f, 1.0f, 128);
    shapes[1].initialise ([] (float x) { return 1.0f - std::pow (std::abs (std::sin (C::pi * (x + 0.5f))), 0.8f); }, 0.0f, 1.0f, 128);
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
    const float g = coefficientFor (1000.0f);
    stageCoefficient.fill (g);
}

float QxPhaser::coefficientFor (float cutoffHz) const noexcept
{
    const double t = std::tan (juce::MathConstants<double>::pi * (double) cutoffHz / sampleRate);
    return (float) (t / (1.0 + t));
}

void QxPhaser::setCentre (float position) noexcept
{
    for (auto& c : centre)
        qx::setTargetIfChanged (c, juce::jlimit (0.0f, 1.0f, position));
}

void QxPhaser::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    cutoffCeiling = (float) (0.49 * sampleRate);
    maxBlock = (int) spec.maximumBlockSize;
    stageCoefficient.fill (coefficientFor (juce::jmin (1000.0f, cutoffCeiling)));
    for (auto& chain : stageState)
        chain.fill (0.0f);
    mixer.prepare ({ sampleRate, spec.maximumBlockSize, juce::jlimit<juce::uint32> (1, 2, spec.numChannels) });
    feedbackState.fill (0.0f);
    for (auto& c : centre)
    {
        c.reset ((int) std::floor (0.03 * sampleRate));
        c.setCurrentAndTargetValue (c.getTargetValue());
    }
    controlRate = (float) juce::jmax (sampleRate / 4.0, 1000.0);
    lfo.prepare (controlRate);
    lfoBuffer.setSize (2, maxBlock / 4 + 1);
    update();
    reset();
}

void QxPhaser::reset() noexcept
{
    feedbackState.fill (0.0f);
    for (auto& chain : stageState)
        chain.fill (0.0f);
    lfo.reset();
    mixer.reset();
    for (auto& c : centre)
        c.setCurrentAndTargetValue (c.getTargetValue());
    auto resize = [] (Ramp& r, int steps)
    {
        const float target = r.getTargetValue();
        r.reset (steps);
        r.setCurrentAndTargetValue (target);
    };
    resize (depthRamp, (int) std::floor (0.25 * sampleRate * 0.05));
    resize (stereoOffset, (int) std::floor (0.0001 * sampleRate));
    for (auto& r : feedbackRamps)
        resize (r, (int) std::floor (0.05 * sampleRate));
    controlCounter = 0;
}

void QxPhaser::update() noexcept
{
    lfo.setRate (rateHz);
    lfo.setStereoOffset (stereoOffset.getNextValue());
    qx::setTargetIfChanged (depthRamp, depth * 0.5f);
    mixer.setWetMixProportion (mix);
    for (auto& r : feedbackRamps)
        qx::setTargetIfChanged (r, feedback * 0.575f + 0.4f);
}

void QxPhaser::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    auto& whole = context.getOutputBlock();
    if (context.isBypassed)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            whole.copyFrom (context.getInputBlock());
        return;
    }
    jassert (maxBlock > 0);
    const size_t channels = juce::jmin ((size_t) 2, whole.getNumChannels());
    const float top = getTopCutoffHz();
    const float logSpan = std::log (top / lowestCutoffHz);

    for (size_t start = 0; start < whole.getNumSamples(); start += (size_t) maxBlock)
    {
        auto block = whole.getSubBlock (start, juce::jmin ((size_t) maxBlock, whole.getNumSamples() - start)).getSubsetChannelBlock (0, channels);
        const int n = (int) block.getNumSamples();
        const int c0 = controlCounter;
        const int first = (4 - c0) % 4;
        const int points = first < n ? (n - 1 - first) / 4 + 1 : 0;

        // The cutoff of every control point of the block, per channel, as a stage coefficient.
        if (points > 0)
        {
            juce::dsp::AudioBlock<float> lfoBlock (lfoBuffer);
            lfoBlock.getSubBlock (0, (size_t) points).clear();
            lfo.process (lfoBlock, points);
            float* pts[2] = { lfoBuffer.getWritePointer (0), lfoBuffer.getWritePointer (1) };
            const auto& table = shapes[(size_t) shape];
            for (int k = 0; k < points; ++k)
            {
                const float d = depthRamp.getNextValue();
                pts[0][k] = table.processSample (pts[0][k]) * d;
                pts[1][k] = table.processSample (pts[1][k]) * d;
            }
            for (size_t ch = 0; ch < channels; ++ch)
            {
                for (int k = 0; k < points; ++k)
                {
                    const float v = juce::jlimit (0.0f, 1.0f, pts[ch][k] + centre[ch].getNextValue());
                    pts[ch][k] = coefficientFor (lowestCutoffHz * std::exp (v * logSpan));
                }
            }
        }

        mixer.pushDrySamples (block);

        for (size_t ch = 0; ch < channels; ++ch)
        {
            auto* x = block.getChannelPointer (ch);
            const auto* coefficients = lfoBuffer.getReadPointer ((int) ch);
            auto& z = stageState[ch];
            auto& fbRamp = feedbackRamps[ch];
            float fb = feedbackState[ch];
            float G = stageCoefficient[ch];
            int counter = c0, point = 0;
            const int active = stages;
            for (int s = 0; s < n; ++s)
            {
                if (counter == 0)
                    G = coefficients[point++];
                float u = x[s] - fb;
                for (int k = 0; k < active; ++k)
                {
                    const float w = G * (u - z[(size_t) k]);
                    const float y = z[(size_t) k] + w;
                    z[(size_t) k] = y + w;
                    u = y + y - u;
                }
                x[s] = u;
                fb = std::tanh (u * fbRamp.getNextValue());
                counter = (counter + 1) & 3;
            }
            stageCoefficient[ch] = G;
            feedbackState[ch] = (std::abs (fb) > 1.0e-8f && std::isfinite (fb)) ? fb : 0.0f;
            for (auto& state : z)
                state = (std::abs (state) > 1.0e-8f && std::isfinite (state)) ? state : 0.0f;
        }

        mixer.mixWetSamples (block);
        controlCounter = (c0 + n) % 4;
    }
}
