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
    amountBuffer.setSize (2, juce::jmax (1, maxBlock));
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
    const size_t channels = juce::jmin (block.getNumChannels(), (size_t) 2);
    mixer.pushDrySamples (block);

    juce::dsp::AudioBlock<float> lfoBlock (lfoBuffer);
    lfo.process (lfoBlock, n);
    float* delay[2] = { lfoBuffer.getWritePointer (0), lfoBuffer.getWritePointer (1) };
    sweep.fromPhases (delay, channels, n, shapes[(size_t) shape], depthRamp, leftDelay, rightDelay, samplesPerMs);

    // Which channels' feedback rests at 0 for the whole block; then the feedback amount of every
    // sample (each channel's ramp moves on once per sample), and the delays held to the line once
    // here: the reads below take them as they are.
    bool noFeedback[2] = { false, false };
    for (size_t ch = 0; ch < channels; ++ch)
        noFeedback[ch] = ! feedbackRamps[ch].isSmoothing() && feedbackRamps[ch].getTargetValue() == 0.0f;
    float* amount[2] = { amountBuffer.getWritePointer (0), amountBuffer.getWritePointer (1) };
    const float shortest = delayLine.feedbackAmountsAndHeldDelays (feedbackRamps.data(), amount, delay, channels, n);

    // No read reaches back less than the fixed 31 samples, so a run of up to that many samples
    // reads only what was pushed before the run: the whole run is read, filtered and saturated
    // first, and what goes into the line is pushed after it.
    const int run = shortest >= 1.0f ? juce::jmin ((int) shortest, maxRun) : 1;
    for (int start = 0; start < n; start += run)
    {
        const int len = juce::jmin (run, n - start);
        if (run == 1)
        {
            for (size_t ch = 0; ch < channels; ++ch)
            {
                auto& x = block.getChannelPointer (ch)[start];
                delayLine.pushSample (ch, x + feedbackState[ch]);
                x = lowPass.processSample (ch, highPass.processSample (ch, delayLine.readSample (ch, delay[ch][start])));
                feedbackState[ch] = qx::rationalTanh (x * amount[ch][start]);
            }
            continue;
        }

        float wet[2][maxRun], saturated[2][maxRun];
        for (size_t ch = 0; ch < channels; ++ch)
            delayLine.readRunAheadHeld (ch, delay[ch] + start, wet[ch], len);

        // The high-pass and the low-pass of both channels, their four recursions side by side.
        const QxTptOnePole::ShortStep gh (highPass.getCoefficient()), gl (lowPass.getCoefficient());
        float h0 = highPass.getState (0), l0 = lowPass.getState (0);
        float h1 = highPass.getState (1), l1 = lowPass.getState (1);
        if (channels == 2)
        {
            for (int k = 0; k < len; ++k)
            {
                const float a = wet[0][k], b = wet[1][k];
                wet[0][k] = QxTptOnePole::shortStep (l0, gl, a - QxTptOnePole::shortStep (h0, gh, a));
                wet[1][k] = QxTptOnePole::shortStep (l1, gl, b - QxTptOnePole::shortStep (h1, gh, b));
            }
        }
        else
        {
            for (int k = 0; k < len; ++k)
            {
                const float a = wet[0][k];
                wet[0][k] = QxTptOnePole::shortStep (l0, gl, a - QxTptOnePole::shortStep (h0, gh, a));
            }
        }
        highPass.setState (0, h0);
        highPass.setState (1, h1);
        lowPass.setState (0, l0);
        lowPass.setState (1, l1);
        for (size_t ch = 0; ch < channels; ++ch)
        {
            float* x = block.getChannelPointer (ch) + start;
            if (noFeedback[ch])
            {
                // A feedback of 0 all through the block: what the saturator would give is 0, so
                // the input goes into the line as it is (after what the last block fed back).
                x[0] += feedbackState[ch];
                feedbackState[ch] = 0.0f;
                delayLine.pushRun (ch, x, len);
                std::copy (wet[ch], wet[ch] + len, x);
                continue;
            }

            const float* a = amount[ch] + start;
            for (int k = 0; k < len; ++k)
                saturated[ch][k] = wet[ch][k] * a[k];
            qx::rationalTanh (saturated[ch], saturated[ch], len);

            float in[maxRun];
            in[0] = x[0] + feedbackState[ch];
            for (int k = 1; k < len; ++k)
                in[k] = x[k] + saturated[ch][k - 1];
            feedbackState[ch] = saturated[ch][len - 1];
            delayLine.pushRun (ch, in, len);
            std::copy (wet[ch], wet[ch] + len, x);
        }
    }
    for (size_t ch = 0; ch < channels; ++ch)
        feedbackState[ch] = QxTptOnePole::flushed (feedbackState[ch]);
    highPass.flushTinyStates();
    lowPass.flushTinyStates();
    mixer.mixWetSamples (block);
}
