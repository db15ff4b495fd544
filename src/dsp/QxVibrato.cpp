/*
 * Delays each channel by an amount that an LFO keeps moving, which bends the pitch. Each chunk
 * goes to the mixer as the dry signal, then through the tone filters. The LFO phases are turned
 * into per-sample delays in lfoBuffer, and each channel is written to and read from its delay line
 * at those delays before the mixer blends the result. Rate and depth are stored by their setters
 * and take effect at the next update().
 */
#include "QxVibrato.h"

#include <cmath>

#include "QxChunkedProcess.h"

QxVibrato::QxVibrato()
{
    // Shape 0 starts mid-range (0.5^0.7) at phase 0; shape 1 is a triangle with a pointed top.
    shapes[0].initialise ([] (float x) { return std::pow (0.5f + 0.5f * std::sin (juce::MathConstants<float>::twoPi * x), 0.7f); }, 0.0f, 1.0f, 128);
    shapes[1].initialise ([] (float x) { return std::pow (1.0f - 2.0f * std::abs (x - 0.5f), 1.5f); }, 0.0f, 1.0f, 128);
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
    mixer.setWetMixProportion (1.0f);
    lfo.setRateRampTime (0.05f);
}

void QxVibrato::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    samplesPerMs = (float) (0.001 * sampleRate);
    maxBlock = (int) spec.maximumBlockSize;
    lfo.prepare (sampleRate);
    highPass.prepare (sampleRate);
    lowPass.prepare (sampleRate);
    // Preparing puts both cutoffs back to these values, so cutoffs the owner chose earlier must be
    // set again afterwards.
    highPass.setCutoffHz (20.0f);
    lowPass.setCutoffHz (20000.0f);
    const auto channels = (int) juce::jlimit<juce::uint32> (1, 2, spec.numChannels);
    // The sweep reaches 7 + 1 ms and one more millisecond is headroom: at 44.1 kHz, 9 x 44.1 =
    // 396.9 rounds up to 397 samples.
    delayLine.prepare ((int) std::ceil ((modulationRangeMs + minimumDelayMs + 1.0f) * samplesPerMs), channels);
    mixer.prepare ({ sampleRate, spec.maximumBlockSize, (juce::uint32) channels });
    lfoBuffer.setSize (2, juce::jmax (1, maxBlock));
    // The targets go in first, so that the reset snaps the ramps to the current settings.
    update();
    reset();
}

void QxVibrato::reset()
{
    delayLine.reset();
    mixer.reset();
    lfo.reset();
    const int steps = (int) std::floor (0.05 * sampleRate);
    for (auto* r : { &leftDelay, &rightDelay, &depthRamp })
        qx::resizeRamp (*r, steps);
    highPass.reset();
    lowPass.reset();
}

void QxVibrato::update() noexcept
{
    lfo.setRate (rateHz);
    qx::setTargetIfChanged (depthRamp, depth * 0.99999f);
    qx::setTargetIfChanged (leftDelay, delayMs);
    qx::setTargetIfChanged (rightDelay, delayMs);
}

void QxVibrato::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    qx::processInChunks (context, maxBlock, [this] (juce::dsp::AudioBlock<float> block) { processChunk (block); });
}

void QxVibrato::processChunk (juce::dsp::AudioBlock<float> block) noexcept
{
    const int n = (int) block.getNumSamples();
    const size_t channels = block.getNumChannels();
    // Taken before the filters work in place, so the dry signal stays unfiltered.
    mixer.pushDrySamples (block);
    highPass.process (block);
    lowPass.process (block);

    juce::dsp::AudioBlock<float> lfoBlock (lfoBuffer);
    lfo.process (lfoBlock, n);
    float* delay[2] = { lfoBuffer.getWritePointer (0), lfoBuffer.getWritePointer (1) };
    sweep.fromPhases (delay, channels, n, shapes[(size_t) shape], depthRamp, leftDelay, rightDelay, samplesPerMs);

    for (size_t ch = 0; ch < channels; ++ch)
    {
        auto* x = block.getChannelPointer (ch);
        for (int i = 0; i < n; ++i)
        {
            delayLine.pushSample (ch, x[i]);
            x[i] = delayLine.readSample (ch, delay[ch][i]);
        }
    }
    mixer.mixWetSamples (block);
}
