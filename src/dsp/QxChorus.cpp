#include "QxChorus.h"

#include <cmath>

#include "QxChunkedProcess.h"

QxChorus::QxChorus()
{
    // Both shapes run 0..1 and start at their minimum at phase 0.
    shapes[0].initialise ([] (float x) { return 0.5f + 0.5f * std::sin (juce::MathConstants<float>::twoPi * (x - 0.25f)); }, 0.0f, 1.0f, 128);
    shapes[1].initialise ([] (float x) { return 1.0f - std::abs (std::sin (juce::MathConstants<float>::pi * (x + 0.5f))); }, 0.0f, 1.0f, 128);
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
    lfo.setRateRampTime (0.04f);
}

void QxChorus::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    samplesPerMs = (float) (sampleRate / 1000.0);
    maxBlock = (int) spec.maximumBlockSize;
    lfo.prepare (sampleRate);
    highPass.prepare (sampleRate);
    lowPass.prepare (sampleRate);
    highPass.setCutoffHz (20.0f);
    lowPass.setCutoffHz (20000.0f);
    const auto channels = (int) juce::jlimit<juce::uint32> (1, 2, spec.numChannels);
    delayLine.prepare ((int) std::ceil ((maxDelayMs + modulationRangeMs + 1.0f) * samplesPerMs), channels);
    mixer.prepare ({ sampleRate, spec.maximumBlockSize, (juce::uint32) channels });
    lfoBuffer.setSize (2, juce::jmax (1, maxBlock));
    update();
    reset();
}

void QxChorus::reset()
{
    feedbackState.fill (0.0f);
    delayLine.reset();
    mixer.reset();
    lfo.reset();
    const int steps = (int) std::floor (0.05 * sampleRate);
    for (auto* r : { &leftDelay, &rightDelay, &depthRamp, &feedbackRamps[0], &feedbackRamps[1] })
        qx::resizeRamp (*r, steps);
    highPass.reset();
    lowPass.reset();
}

void QxChorus::update() noexcept
{
    lfo.setRate (rateHz);
    qx::setTargetIfChanged (depthRamp, depth * 0.99999f);
    mixer.setWetMixProportion (mix);
    qx::setTargetIfChanged (leftDelay, delayMs);
    qx::setTargetIfChanged (rightDelay, delayMs);
    for (auto& r : feedbackRamps)
        qx::setTargetIfChanged (r, feedback);
}

void QxChorus::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    jassert (context.getOutputBlock().getNumChannels() <= 2);
    qx::processInChunks (context, maxBlock, [this] (juce::dsp::AudioBlock<float> block) { processChunk (block); });
}

void QxChorus::processChunk (juce::dsp::AudioBlock<float> block) noexcept
{
    const int n = (int) block.getNumSamples();
    const size_t channels = block.getNumChannels();
    mixer.pushDrySamples (block);
    highPass.process (block);
    lowPass.process (block);

    juce::dsp::AudioBlock<float> lfoBlock (lfoBuffer);
    lfo.process (lfoBlock, n);
    float* lfoCh[2] = { lfoBuffer.getWritePointer (0), lfoBuffer.getWritePointer (1) };
    sweep.fromPhases (lfoCh, channels, n, shapes[(size_t) shape], depthRamp, leftDelay, rightDelay, samplesPerMs);

    for (size_t ch = 0; ch < channels; ++ch)
    {
        auto* x = block.getChannelPointer (ch);
        const auto* delay = lfoCh[ch];
        auto& fbRamp = feedbackRamps[ch];
        float fb = feedbackState[ch];
        for (int i = 0; i < n; ++i)
        {
            delayLine.pushSample (ch, x[i] - fb);
            const float y = delayLine.readSample (ch, delay[i]);
            fb = y * fbRamp.getNextValue();
            x[i] = 1.1f * (0.15f * x[i] + 1.15f * y);
        }
        feedbackState[ch] = QxTptOnePole::flushed (fb);
    }
    mixer.mixWetSamples (block);
}
