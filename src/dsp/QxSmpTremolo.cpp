/*
 * Each chunk takes one path: the rate ramp sets the phasor's increment, the phasor writes phases
 * into `lfoBuffer`, the table turns them into gains in place, and the gains multiply the audio.
 * All channels share that one run of gains, so they rise and fall together. `prepare` must precede
 * `process`, as it sizes the buffer and sets the chunk length.
 */
#include "QxSmpTremolo.h"

#include <cmath>

#include "QxChunkedProcess.h"

QxSmpTremolo::QxSmpTremolo()
{
    wave.initialise ([] (float x) { return 0.5f + 0.5f * std::sin (juce::MathConstants<float>::twoPi * (x + 0.25f)); }, 0.0f, 1.0f, 256);
}

void QxSmpTremolo::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    maxBlock = (int) spec.maximumBlockSize;
    lfoRate = (float) juce::jmax (1000.0, sampleRate);
    lfo.prepare (lfoRate, 0.005f);
    mixer.prepare ({ sampleRate, spec.maximumBlockSize, juce::jlimit<juce::uint32> (1, 2, spec.numChannels) });
    lfoBuffer.setSize (1, juce::jmax (1, maxBlock));
    lfoBuffer.clear();
    reset();
}

void QxSmpTremolo::reset()
{
    mixer.reset();
    lfo.reset();
    lfoBuffer.clear();
    // At 44100 Hz this gives 22 steps; `process` takes one per chunk, so a rate change spreads
    // over 22 chunks.
    rate.reset ((int) std::floor (sampleRate * 0.0005));
    rate.setCurrentAndTargetValue (rate.getTargetValue());
    depth.reset ((int) std::floor (sampleRate * 0.005));
    depth.setCurrentAndTargetValue (depth.getTargetValue());
}

void QxSmpTremolo::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    qx::processInChunks (context, maxBlock, [this] (juce::dsp::AudioBlock<float> block)
    {
        const size_t channels = block.getNumChannels();
        const int n = (int) block.getNumSamples();
        // Taken before the multiplication, which overwrites the block in place.
        mixer.pushDrySamples (block);
        lfo.setIncrement (std::abs (rate.getNextValue()) / lfoRate);
        auto* g = lfoBuffer.getWritePointer (0);
        lfo.process (g, n);
        for (int i = 0; i < n; ++i)
            g[i] = wave.processSample (g[i]);
        for (size_t ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::multiply (block.getChannelPointer (ch), g, n);
        mixer.mixWetSamples (block);
    });
}
