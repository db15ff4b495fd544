/*
 * Turns one LFO ramp into three staggered delay sweeps and sums the delayed, windowed copies of
 * the input into an endless-sounding flange. The voice buffers first hold the ramps, which give
 * the windows and are then overwritten by delays in samples. The setters for rate, depth, feedback
 * and mix only store values; they take effect when the caller runs update(), which process() does
 * not do. prepare() must come first, as it sizes the buffers that each chunk fills.
 */
#include "QxBbpFlanger.h"

#include <cmath>

#include "PhasorCommon.h"
#include "QxChunkedProcess.h"

QxBbpFlanger::QxBbpFlanger()
{
    // A triangle: 0 at ramp 0 and 1, 1 at 0.5. Three of them a third of a cycle apart sum to
    // between 4/3 and 5/3, so the wet level ripples slightly and is not normalised to 1.
    window.initialise ([] (float x) { return 1.0f - 2.0f * std::abs (x - 0.5f); }, 0.0f, 1.0f, 128);
    feedbackCurve.initialise ([] (float x) {
        const float s = 2.0f * x - 1.0f;
        return (s < 0.0f ? -1.0f : 1.0f) * (0.85f * std::pow (std::abs (s), 0.6f) + 0.1f);
    }, 0.0f, 1.0f, 128);
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
    outputGain.setGainLinear (1.0f);
}

void QxBbpFlanger::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    samplesPerMs = (float) (sampleRate / 1000.0);
    maxBlock = (int) spec.maximumBlockSize;
    const auto channels = (juce::uint32) juce::jlimit<juce::uint32> (1, 2, spec.numChannels);
    highPass.prepare (sampleRate);
    lowPass.prepare (sampleRate);
    highPass.setCutoffHz (180.0f);
    lowPass.setCutoffHz (12000.0f);
    outputGain.prepare ({ sampleRate, spec.maximumBlockSize, channels });
    outputGain.setRampDurationSeconds (0.04);
    lfo.prepare (sampleRate);
    mixer.prepare ({ sampleRate, spec.maximumBlockSize, channels });
    for (auto& v : voices)
    {
        v.delayLine.prepare ((int) (0.1 * sampleRate), (int) channels);
        v.windowBuffer.setSize (2, juce::jmax (1, maxBlock));
        v.delayBuffer.setSize (2, juce::jmax (1, maxBlock));
        v.feedbackState.fill (0.0f);
        v.depth.reset ((int) std::floor (0.05 * sampleRate));
        v.depth.setCurrentAndTargetValue (v.depth.getTargetValue());
    }
    // Loads the stored settings as targets before reset() snaps the depth ramps to them; in the
    // other order the first block would glide from the old depth.
    update();
    lfo.reset(); // start at the set rate: reset() below leaves the LFO running
    reset();
}

void QxBbpFlanger::reset()
{
    for (auto& v : voices)
    {
        v.delayLine.reset();
        v.windowBuffer.clear();
        v.delayBuffer.clear();
        v.feedbackState.fill (0.0f);
        v.depth.setCurrentAndTargetValue (v.depth.getTargetValue());
    }
    mixer.reset();
    // At 44.1 kHz this is 4 steps, and update() draws one value per call, so a new offset arrives
    // over update() calls, not over samples.
    qx::resizeRamp (stereoOffset, (int) std::floor (0.0001 * sampleRate));
    for (auto& r : feedbackRamps)
        qx::resizeRamp (r, (int) std::floor (0.05 * sampleRate));
    highPass.reset();
    lowPass.reset();
    outputGain.reset();
}

void QxBbpFlanger::update() noexcept
{
    // Each voice owns a depth ramp because processChunk() runs the voices one after another; a
    // shared ramp would advance three times per sample.
    for (auto& v : voices)
        qx::setTargetIfChanged (v.depth, depth);
    mixer.setWetMixProportion (mix);
    lfo.setRate (rateHz);
    lfo.setStereoOffset (stereoOffset.getNextValue());
    for (auto& r : feedbackRamps)
        qx::setTargetIfChanged (r, feedback);
}

void QxBbpFlanger::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    qx::processInChunks (context, maxBlock, [this] (juce::dsp::AudioBlock<float> block) { processChunk (block); });
}

void QxBbpFlanger::processChunk (juce::dsp::AudioBlock<float> block) noexcept
{
    using qx::phasor::fmodWrap;
    const int n = (int) block.getNumSamples();
    const size_t channels = block.getNumChannels();
    // The dry signal has to be taken now, since the loops below overwrite the block with the wet
    // sum.
    mixer.pushDrySamples (block);

    // Voice 0's ramp from the LFO, the other two a third and two thirds of a cycle away.
    juce::dsp::AudioBlock<float> ramp0 (voices[0].delayBuffer);
    lfo.process (ramp0, n);
    for (size_t ch = 0; ch < channels; ++ch)
    {
        auto* r0 = voices[0].delayBuffer.getWritePointer ((int) ch);
        auto* r1 = voices[1].delayBuffer.getWritePointer ((int) ch);
        auto* r2 = voices[2].delayBuffer.getWritePointer ((int) ch);
        for (int i = 0; i < n; ++i)
        {
            // Mirrored before the other ramps are derived, so all three voices sweep the same way:
            // 0.25 becomes 0.75, and the others follow at about 0.417 and 0.083.
            if (direction == 0)
                r0[i] = 1.0f - r0[i];
            r1[i] = fmodWrap (r0[i] + 0.6666667f);
            r2[i] = fmodWrap (r0[i] + 0.33333334f);
        }
    }

    // Windows from the ramps; the ramps then become delays in samples.
    for (auto& v : voices)
    {
        auto* w0 = v.windowBuffer.getWritePointer (0);
        auto* w1 = v.windowBuffer.getWritePointer (1);
        auto* d0 = v.delayBuffer.getWritePointer (0);
        auto* d1 = v.delayBuffer.getWritePointer (1);
        for (int i = 0; i < n; ++i)
        {
            // Delay at the top of the ramp: depth 0.25 at 44.1 kHz gives 0.25 * 6 * 44.1 = 66.15
            // samples.
            const float depthNow = v.depth.getNextValue() * sweepMs * samplesPerMs;
            // The window must be read while d0 still holds the ramp; the next line replaces it
            // with the delay.
            w0[i] = window.processSample (d0[i]);
            d0[i] = juce::jmax (d0[i] * depthNow, 0.0f);
            if (channels > 1)
            {
                w1[i] = window.processSample (d1[i]);
                d1[i] = juce::jmax (d1[i] * depthNow, 0.0f);
            }
        }
    }

    // Channel by channel, so each channel's feedback ramp advances once per sample.
    for (size_t ch = 0; ch < channels; ++ch)
    {
        auto* x = block.getChannelPointer (ch);
        // The ramps and feedback states have two entries, so the block may carry at most two
        // channels.
        auto& fbRamp = feedbackRamps[ch];
        const float* w[3] = { voices[0].windowBuffer.getReadPointer ((int) ch), voices[1].windowBuffer.getReadPointer ((int) ch), voices[2].windowBuffer.getReadPointer ((int) ch) };
        const float* d[3] = { voices[0].delayBuffer.getReadPointer ((int) ch), voices[1].delayBuffer.getReadPointer ((int) ch), voices[2].delayBuffer.getReadPointer ((int) ch) };
        float fb[3] = { voices[0].feedbackState[ch], voices[1].feedbackState[ch], voices[2].feedbackState[ch] };
        for (int i = 0; i < n; ++i)
        {
            float y[3];
            for (size_t k = 0; k < 3; ++k)
            {
                // fb comes from the previous sample's output, which adds one sample to each
                // feedback loop.
                voices[k].delayLine.pushSample (ch, x[i] + fb[k]);
                y[k] = voices[k].delayLine.readSample (ch, d[k][i]);
            }
            x[i] = w[0][i] * y[0] + w[1][i] * y[1] + w[2][i] * y[2];
            // Drawn once for all three voices; drawing it inside the loop below would make the
            // ramp run three times too fast.
            const float f = fbRamp.getNextValue();
            for (size_t k = 0; k < 3; ++k)
                fb[k] = std::tanh (y[k] * f);
        }
        for (size_t k = 0; k < 3; ++k)
            voices[k].feedbackState[ch] = QxTptOnePole::flushed (fb[k]);
    }

    // Filters and gain sit outside the feedback loops and act on the wet sum alone; the dry signal
    // joins last.
    highPass.process (block);
    lowPass.process (block);
    outputGain.process (juce::dsp::ProcessContextReplacing<float> (block));
    mixer.mixWetSamples (block);
}
