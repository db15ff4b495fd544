/*
 * Thickens a signal with three modulated delay voices: a centre voice fed by the channel sum and
 * heard on both sides, and one voice for each side. One LFO supplies a single run of phases, which
 * three shape tables turn into three different delay curves. Each chunk is copied for the dry
 * path, band-limited, delayed and then mixed. prepare must come first, since it sizes the delay
 * line and the scratch buffers that processChunk writes to.
 */
#include "QxTriChorus.h"

#include <cmath>

#include "QxChunkedProcess.h"

QxTriChorus::QxTriChorus()
{
    using C = juce::MathConstants<float>;
    // Centre: sine from its minimum; left: rounded base with a sharp peak at half a cycle;
    // right: a triangle two thirds of a cycle ahead.
    voiceShapes[0].initialise ([] (float x) { return 0.5f + 0.5f * std::sin (C::twoPi * (x - 0.25f)); }, 0.0f, 1.0f, 128);
    voiceShapes[1].initialise ([] (float x) { return 1.0f - std::abs (std::sin (C::pi * (x + 0.5f))); }, 0.0f, 1.0f, 128);
    // Starts at about 0.67, falls to 0 a third of the way through the cycle and peaks at 1 five
    // sixths through.
    voiceShapes[2].initialise ([] (float x) {
        const float w = qx::phasor::fmodWrap (x + 0.666666f);
        return 1.0f - 2.0f * std::abs (w - 0.5f);
    }, 0.0f, 1.0f, 128);
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
    for (auto& r : voiceDelays)
        r.setCurrentAndTargetValue (baseDelayMs);
}

void QxTriChorus::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    samplesPerMs = (float) (sampleRate / 1000.0);
    maxBlock = (int) spec.maximumBlockSize;
    lfo.prepare (juce::jmax (sampleRate, 1000.0), 0.005f);
    highPass.prepare (sampleRate);
    lowPass.prepare (sampleRate);
    highPass.setCutoffHz (20.0f);
    lowPass.setCutoffHz (20000.0f);
    // Holds the base delay plus the full modulation range, with 1 ms to spare and the right
    // voice's offset. Raising the depth above 1, or the left offset more than 1 ms past the right
    // one, would need a longer line.
    delayLine.prepare ((int) std::ceil ((baseDelayMs + modulationRangeMs + 1.0f) * samplesPerMs + rightOffsetSamples), 3);
    mixer.prepare ({ sampleRate, spec.maximumBlockSize, 2 });
    lfoBuffer.setSize (3, juce::jmax (1, maxBlock));
    monoBuffer.setSize (1, juce::jmax (1, maxBlock));
    monoBuffer.clear();
    // Ramps advance per sample here, so this is 55 ms: 2425 steps at 44.1 kHz.
    const int steps = (int) std::floor (0.055 * sampleRate);
    for (size_t k = 0; k < 3; ++k)
    {
        for (auto* r : { &voiceDelays[k], &voiceDepths[k] })
            qx::resizeRamp (*r, steps);
    }
    stereoRamp.reset (steps);
    stereoRamp.setCurrentAndTargetValue (stereoRamp.getTargetValue());
    // update sets the targets for the new rate first, then reset snaps the ramps to them, so
    // playback starts without a glide.
    update();
    reset();
}

void QxTriChorus::reset()
{
    delayLine.reset();
    mixer.reset();
    lfo.reset();
    for (size_t k = 0; k < 3; ++k)
    {
        voiceDelays[k].setCurrentAndTargetValue (voiceDelays[k].getTargetValue());
        voiceDepths[k].setCurrentAndTargetValue (voiceDepths[k].getTargetValue());
    }
    stereoRamp.setCurrentAndTargetValue (stereoRamp.getTargetValue());
    highPass.reset();
    lowPass.reset();
}

void QxTriChorus::update() noexcept
{
    // Cycles per sample, with the same 1000 Hz floor under the sample rate that prepare gives the
    // LFO.
    lfo.setIncrement (std::abs (rateHz) / juce::jmax (1000.0f, (float) sampleRate));
    for (size_t k = 0; k < 3; ++k)
    {
        qx::setTargetIfChanged (voiceDepths[k], voiceDepth[k]);
        qx::setTargetIfChanged (voiceDelays[k], baseDelayMs);
    }
    // Halved so that a full mix of 1 gives a wet proportion of 0.5 and the dry signal stays
    // present.
    mixer.setWetMixProportion (juce::jlimit (0.0f, 1.0f, mix * 0.5f));
}

void QxTriChorus::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    qx::processInChunks (context, maxBlock, [this] (juce::dsp::AudioBlock<float> block) { processChunk (block); });
}

void QxTriChorus::processChunk (juce::dsp::AudioBlock<float> block) noexcept
{
    const int n = (int) block.getNumSamples();
    const bool stereo = block.getNumChannels() > 1;
    // Taken before the filters, so the dry path keeps its full bandwidth.
    mixer.pushDrySamples (block);
    highPass.process (block);
    lowPass.process (block);

    auto* left = block.getChannelPointer (0);
    auto* right = stereo ? block.getChannelPointer (1) : left; // a mono block feeds both sides
    auto* mono = monoBuffer.getWritePointer (0);
    for (int i = 0; i < n; ++i)
        mono[i] = 0.7f * (left[i] + right[i]);

    auto* phase = lfoBuffer.getWritePointer (0);
    lfo.process (phase, n);
    std::array<float*, 3> delay { phase, lfoBuffer.getWritePointer (1), lfoBuffer.getWritePointer (2) };
    for (size_t k = 3; k-- > 0;) // voice 0 last: its channel holds the phases until then
    {
        const auto& shape = voiceShapes[k];
        auto& depthRamp = voiceDepths[k];
        auto& delayRamp = voiceDelays[k];
        for (int i = 0; i < n; ++i)
        {
            // For voice 0 delay[k] is the phase buffer itself, so phase[i] must be read before the
            // next statement overwrites it. That statement also holds the delay at 1 ms or more
            // before converting it to samples.
            const float lfoValue = shape.processSample (phase[i]) * depthRamp.getNextValue();
            delay[k][i] = juce::jmax (lfoValue * modulationRangeMs + delayRamp.getNextValue(), 1.0f) * samplesPerMs;
        }
    }

    for (int i = 0; i < n; ++i)
    {
        // Each voice pushes its input before reading. mono[i] serves twice: it is the centre input
        // here, then the centre voice's output.
        delayLine.pushSample (0, mono[i]);
        mono[i] = delayLine.readSample (0, delay[0][i]);
        delayLine.pushSample (1, left[i]);
        const float l = delayLine.readSample (1, delay[1][i] + leftOffsetSamples);
        // In a mono block right is left, so this push must come before left[i] is overwritten
        // below.
        delayLine.pushSample (2, right[i]);
        const float r = delayLine.readSample (2, delay[2][i] + rightOffsetSamples);
        left[i] = 0.71f * (l + mono[i]);
        // Without this check a mono block's left output would be replaced by the right voice.
        if (stereo)
            right[i] = 0.71f * (r + mono[i]);
    }
    mixer.mixWetSamples (block);
}
