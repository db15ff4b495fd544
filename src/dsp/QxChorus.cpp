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
    amountBuffer.setSize (2, juce::jmax (1, maxBlock));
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
    QxTptOnePole::highThenLowPass (highPass, lowPass, block);

    juce::dsp::AudioBlock<float> lfoBlock (lfoBuffer);
    lfo.process (lfoBlock, n);
    float* delay[2] = { lfoBuffer.getWritePointer (0), lfoBuffer.getWritePointer (1) };
    sweep.fromPhases (delay, channels, n, shapes[(size_t) shape], depthRamp, leftDelay, rightDelay, samplesPerMs);

    // The feedback amount of every sample (each channel's ramp moves on once per sample), and
    // the delays held to the line once here; the reads below take them as they are.
    float* amount[2] = { amountBuffer.getWritePointer (0), amountBuffer.getWritePointer (1) };
    const float shortest = delayLine.feedbackAmountsAndHeldDelays (feedbackRamps.data(), amount, delay, channels, n);

    // A read whose delay's whole part is at least a run's length takes only samples pushed
    // before the run, so each run is read first, its feedback and output worked out from the
    // reads, and what goes into the line pushed after it. Delays of 1 ms or more make runs of
    // some 44 samples and more; a shorter delay falls back to one sample at a time.
    const int run = shortest >= 1.0f ? juce::jmin ((int) shortest, maxRun) : 1;
    for (size_t ch = 0; ch < channels; ++ch)
    {
        auto* x = block.getChannelPointer (ch);
        const float* d = delay[ch];
        const float* a = amount[ch];
        float fb = feedbackState[ch];
        if (run == 1)
        {
            for (int i = 0; i < n; ++i)
            {
                delayLine.pushSample (ch, x[i] - fb);
                const float y = delayLine.readSample (ch, d[i]);
                fb = y * a[i];
                x[i] = 1.1f * (0.15f * x[i] + 1.15f * y);
            }
        }
        else
        {
            for (int start = 0; start < n; start += run)
            {
                const int len = juce::jmin (run, n - start);
                float wet[maxRun], in[maxRun];
                delayLine.readRunAheadHeld (ch, d + start, wet, len);
                float* xs = x + start;
                const float* as = a + start;
                in[0] = xs[0] - fb;
                for (int k = 1; k < len; ++k)
                    in[k] = xs[k] - wet[k - 1] * as[k - 1];
                fb = wet[len - 1] * as[len - 1];
                delayLine.pushRun (ch, in, len);
                for (int k = 0; k < len; ++k)
                    xs[k] = 1.1f * (0.15f * xs[k] + 1.15f * wet[k]);
            }
        }
        feedbackState[ch] = QxTptOnePole::flushed (fb);
    }
    mixer.mixWetSamples (block);
}
