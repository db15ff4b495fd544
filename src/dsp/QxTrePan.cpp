/*
 * Modulates a block's level with table-shaped LFO gains and blends the result with the dry input.
 * The LFO writes its phases into a two-channel scratch buffer, where a wave table and then gainFor
 * turn them into gains in place before they multiply the audio. prepare sizes that buffer, so it
 * must run before process. The rate and offset ramps move once per chunk, and the LFO's own ramps
 * smooth those steps per sample.
 */
#include "QxTrePan.h"

#include <cmath>

#include "PhasorCommon.h"
#include "QxChunkedProcess.h"

QxTrePan::QxTrePan()
{
    using qx::phasor::fmodWrap;
    waves[0].initialise ([] (float x) { return std::sin (juce::MathConstants<float>::twoPi * x); }, 0.0f, 1.0f, 256);
    waves[1].initialise ([] (float x) { return 1.0f - 4.0f * std::abs (x - 0.5f); }, 0.0f, 1.0f, 256);
    // The shift by 126/127 of a cycle puts the saw's jump just after phase 0 instead of on the
    // wrap, so both ends of the table hold about -0.98.
    waves[2].initialise ([] (float x) { return 1.0f - 2.0f * fmodWrap (x + 126.0f / 127.0f); }, 0.0f, 1.0f, 256);
    waves[3].initialise ([] (float x) { return 1.0f - 2.0f * fmodWrap (1.0f - x + 126.0f / 127.0f); }, 0.0f, 1.0f, 256);
    depthTable.initialise ([] (float x) { return std::pow (x, 0.75f); }, 0.0f, 1.0f, 128);
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
    outputGain.setGainLinear (1.0f);
    outputGain.setRampDurationSeconds (0.0);
}

void QxTrePan::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    maxBlock = (int) spec.maximumBlockSize;
    const auto channels = juce::jlimit<juce::uint32> (1, 2, spec.numChannels);
    lfoBuffer.setSize (2, juce::jmax (1, maxBlock));
    lfoBuffer.clear();
    lfo.prepare (sampleRate);
    mixer.prepare ({ sampleRate, spec.maximumBlockSize, channels });
    outputGain.prepare ({ sampleRate, spec.maximumBlockSize, channels });
    reset();
}

void QxTrePan::reset()
{
    mixer.reset();
    lfo.setRate (rate.getTargetValue()); // so that the LFO restarts at the rate in force, not from a ramp
    lfo.reset();
    outputGain.reset();
    lfoBuffer.clear();
    // These lengths are computed as samples, but process takes one rate and one offset step per
    // chunk: at 48 kHz the offset ramp is floor (4.8) = 4 chunks long.
    qx::resizeRamp (rate, (int) std::floor (sampleRate * 0.001));
    qx::resizeRamp (shape, (int) std::floor (sampleRate * 0.03));
    qx::resizeRamp (lrOffset, (int) std::floor (sampleRate * 0.0001));
}

void QxTrePan::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    qx::processInChunks (context, maxBlock, [this] (juce::dsp::AudioBlock<float> block)
    {
        const size_t channels = block.getNumChannels();
        const int n = (int) block.getNumSamples();
        // The dry copy has to be taken here, because the block is overwritten in place below.
        mixer.pushDrySamples (block);

        lfo.setRate (rate.getNextValue());
        const float offset = lrOffset.getNextValue();
        lfo.setStereoOffset (offset);

        juce::dsp::AudioBlock<float> lfoBlock (lfoBuffer);
        lfo.process (lfoBlock, n);

        // The shape's target applies at once: a new squareness takes effect on the next block.
        const float k = juce::jlimit (0.0f, 0.99f, shape.getTargetValue());
        const auto& wave = waves[(size_t) waveIndex];
        const size_t shaped = (channels == 2 && offset != 0.0f) ? 2 : 1;
        for (size_t ch = 0; ch < shaped; ++ch)
        {
            // Phases become gains in the same buffer. With k at most 0.99, gainFor's denominator
            // stays at 0.01 or more where the wave crosses zero. For y = 0.5, k = 0.5 gives 0.875
            // where the plain wave gives 0.75.
            auto* g = lfoBuffer.getWritePointer ((int) ch);
            for (int i = 0; i < n; ++i)
                g[i] = gainFor (wave.processSample (g[i]), k);
        }
        if (channels == 2 && shaped == 1)
            lfoBuffer.copyFrom (1, 0, lfoBuffer, 0, 0, n);

        for (size_t ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::multiply (block.getChannelPointer (ch), lfoBuffer.getReadPointer ((int) ch), n);
        // Applied before the mix, so the output gain scales the wet signal only.
        outputGain.process (juce::dsp::ProcessContextReplacing<float> (block));
        mixer.mixWetSamples (block);
    });
}
