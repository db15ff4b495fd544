#include "QxFlanger.h"

#include <cmath>

#include "QxChunkedProcess.h"
#include "QxRationalTanh.h"

QxFlanger::QxFlanger()
{
    using C = juce::MathConstants<float>;
    shapes[0].initialise ([] (float x) { return 0.5f + 0.5f * std::sin (C::twoPi * (x + 0.75f)); }, 0.0f, 1.0f, 128);
    shapes[1].initialise ([] (float x) { return std::pow (1.0f - 2.0f * std::abs (x - 0.5f), 0.7f); }, 0.0f, 1.0f, 128);
    shapes[2].initialise ([] (float x) {
        const float s = 2.0f * x - 1.0f;
        return (s < 0.0f ? -0.95f : 0.95f) * std::pow (std::abs (s), 0.7f);
    }, 0.0f, 1.0f, 128);
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
}

void QxFlanger::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    samplesPerMs = (float) (sampleRate / 1000.0);
    maxBlock = (int) spec.maximumBlockSize;
    lfo.prepare (sampleRate);
    highPass.prepare (sampleRate);
    lowPass.prepare (sampleRate);
    highPass.setCutoffHz (100.0f);
    lowPass.setCutoffHz (14000.0f);
    const auto channels = (int) juce::jlimit<juce::uint32> (1, 2, spec.numChannels);
    delayLine.prepare ((int) (0.3 * sampleRate), channels);
    mixer.prepare ({ sampleRate, spec.maximumBlockSize, (juce::uint32) channels });
    lfoBuffer.setSize (2, juce::jmax (1, maxBlock));
    update();
    reset();
}

void QxFlanger::reset()
{
    feedbackState.fill (0.0f);
    delayLine.reset();
    mixer.reset();
    lfo.reset();
    using qx::resizeRamp;
    resizeRamp (leftDelay, (int) std::floor (0.055 * sampleRate));
    resizeRamp (rightDelay, (int) std::floor (0.055 * sampleRate));
    resizeRamp (depthRamp, (int) std::floor (0.05 * sampleRate));
    resizeRamp (stereoOffset, (int) std::floor (0.0001 * sampleRate));
    for (auto& r : feedbackRamps)
        resizeRamp (r, (int) std::floor (0.05 * sampleRate));
    highPass.reset();
    lowPass.reset();
}

void QxFlanger::update() noexcept
{
    lfo.setRate (rateHz);
    lfo.setStereoOffset (stereoOffset.getNextValue());
    qx::setTargetIfChanged (depthRamp, depth);
    mixer.setWetMixProportion (mix);
    qx::setTargetIfChanged (leftDelay, delayMs);
    qx::setTargetIfChanged (rightDelay, delayMs);
    for (auto& r : feedbackRamps)
        qx::setTargetIfChanged (r, feedback);
}

void QxFlanger::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    qx::processInChunks (context, maxBlock, [this] (juce::dsp::AudioBlock<float> block) { processChunk (block); });
}

void QxFlanger::processChunk (juce::dsp::AudioBlock<float> block) noexcept
{
    const int n = (int) block.getNumSamples();
    const size_t channels = block.getNumChannels();
    mixer.pushDrySamples (block);

    juce::dsp::AudioBlock<float> lfoBlock (lfoBuffer);
    lfo.process (lfoBlock, n);
    float* delay[2] = { lfoBuffer.getWritePointer (0), lfoBuffer.getWritePointer (1) };
    sweep.fromPhases (delay, channels, n, shapes[(size_t) shape], depthRamp, leftDelay, rightDelay, samplesPerMs);

    for (size_t ch = 0; ch < channels; ++ch)
    {
        auto* x = block.getChannelPointer (ch);
        auto& fbRamp = feedbackRamps[ch];
        float fb = feedbackState[ch];
        for (int i = 0; i < n; ++i)
        {
            delayLine.pushSample (ch, x[i] + fb);
            const float y = lowPass.processSample (ch, highPass.processSample (ch, delayLine.readSample (ch, delay[ch][i])));
            x[i] = y;
            fb = qx::rationalTanh (y * fbRamp.getNextValue());
        }
        feedbackState[ch] = QxTptOnePole::flushed (fb);
    }
    highPass.flushTinyStates();
    lowPass.flushTinyStates();
    mixer.mixWetSamples (block);
}
