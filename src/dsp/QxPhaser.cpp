/*
 * Sweeps a chain of first-order all-pass stages with an LFO, feeds the chain's output back into
 * its input and mixes the result with the dry signal. process works in chunks of at most the
 * prepared block size. For each chunk it first turns the LFO into one stage coefficient per four
 * samples, then runs the mono or stereo loop over them. A sample counter, the last coefficients
 * and the filter states carry over between chunks, so chunk borders do not disturb the four-sample
 * grid. prepare must come first, since it sizes the LFO buffer and the mixer.
 */
#include "QxPhaser.h"

#include <cmath>

#include "QxRationalTanh.h"

QxPhaser::QxPhaser()
{
    using C = juce::MathConstants<float>;
    // Both tables take a position of 0..1, start at 0, reach 1 at 0.5 and return to 0; the second
    // comes to a sharp point there.
    shapes[0].initialise ([] (float x) { return 0.5f + 0.5f * std::sin (C::twoPi * (x + 0.75f)); }, 0.0f, 1.0f, 128);
    shapes[1].initialise ([] (float x) { return 1.0f - std::pow (std::abs (std::sin (C::pi * (x + 0.5f))), 0.8f); }, 0.0f, 1.0f, 128);
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
    const float g = coefficientFor (1000.0f);
    stageCoefficient.fill (g);
}

float QxPhaser::flushed (float s) noexcept
{
    // The comparison is false for NaN and the second test drops infinities, so neither stays in a
    // stored state from one block to the next.
    return (std::abs (s) > 1.0e-8f && std::isfinite (s)) ? s : 0.0f;
}

float QxPhaser::coefficientFor (float cutoffHz) const noexcept
{
    // The cutoff must stay below half the sample rate, where the tangent runs to infinity. 1000 Hz
    // at 48 kHz gives t = 0.0655 and a coefficient of 0.0615.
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
    // A chunk of n samples has at most (n - 1) / 4 + 1 control points: 512 samples need 128 of the
    // 129 places.
    lfoBuffer.setSize (2, maxBlock / 4 + 1);
    // The order matters: update sets the ramp targets, and reset then snaps the ramps to them, so
    // processing starts without a glide.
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
    // This ramp moves once per control point: at 48 kHz its 600 steps of four samples last 50 ms.
    // The stereo offset moves once per update call instead.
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
    // A feedback of 0 gives a loop gain of 0.4, and 1 gives 0.975.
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
        // A control point falls on each sample where the counter is 0. With c0 = 3 and n = 10 the
        // first is sample 1, and points = 8 / 4 + 1 = 3 (samples 1, 5 and 9). The run loops read
        // one coefficient per such sample, so this count has to agree with their counter.
        const int first = (4 - c0) % 4;
        const int points = first < n ? (n - 1 - first) / 4 + 1 : 0;

        // The cutoff of every control point of the block, per channel, as a stage coefficient.
        if (points > 0)
        {
            juce::dsp::AudioBlock<float> lfoBlock (lfoBuffer);
            lfoBlock.getSubBlock (0, (size_t) points).clear();
            lfo.process (lfoBlock, points);
            // The buffer is rewritten in place: LFO output, then table value times depth, then
            // stage coefficient.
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
                    // The table values are not negative, so the sweep goes up from the centre:
                    // full depth around 0.3 covers 0.3 to 0.8. The exponential below makes equal
                    // steps of v equal frequency ratios.
                    const float v = juce::jlimit (0.0f, 1.0f, pts[ch][k] + centre[ch].getNextValue());
                    pts[ch][k] = coefficientFor (lowestCutoffHz * std::exp (v * logSpan));
                }
            }
        }

        // The dry copy has to be taken before the stages overwrite the block.
        mixer.pushDrySamples (block);

        if (channels == 2)
            runStereo (block, c0);
        else
            runChannel (block.getChannelPointer (0), 0, n, c0);

        mixer.mixWetSamples (block);
        controlCounter = (c0 + n) % 4;
    }
}

void QxPhaser::runChannel (float* x, size_t ch, int n, int c0) noexcept
{
    const auto* coefficients = lfoBuffer.getReadPointer ((int) ch);
    auto& z = stageState[ch];
    auto& fbRamp = feedbackRamps[ch];
    float fb = feedbackState[ch];
    float G = stageCoefficient[ch];
    int counter = c0, point = 0;
    const int active = stages;
    // The last coefficient of the previous chunk serves the samples before the first control
    // point.
    StageGains g (G);
    for (int s = 0; s < n; ++s)
    {
        if (counter == 0)
        {
            G = coefficients[point++];
            g = StageGains (G);
        }
        // fb comes from the previous sample's chain output, so the loop has one sample of delay.
        float u = x[s] - fb;
        for (int k = 0; k < active; ++k)
            u = g.run (u, z[(size_t) k]);
        x[s] = u;
        fb = qx::rationalTanh (u * fbRamp.getNextValue());
        counter = (counter + 1) & 3;
    }
    stageCoefficient[ch] = G;
    feedbackState[ch] = flushed (fb);
    for (auto& state : z)
        state = flushed (state);
}

void QxPhaser::runStereo (juce::dsp::AudioBlock<float> block, int c0) noexcept
{
    // Both channels in the lanes of one vector: every stage is one vector step for the pair, and
    // each lane is computed exactly as the channel's own chain computes it.
    using qx::Float4;
    const int n = (int) block.getNumSamples();
    float* x0 = block.getChannelPointer (0);
    float* x1 = block.getChannelPointer (1);
    const auto* coefficients0 = lfoBuffer.getReadPointer (0);
    const auto* coefficients1 = lfoBuffer.getReadPointer (1);
    std::array<Float4, maxStages> z;
    for (size_t k = 0; k < (size_t) maxStages; ++k)
        z[k] = Float4::of (stageState[0][k], stageState[1][k], 0.0f, 0.0f);
    Float4 fb = Float4::of (feedbackState[0], feedbackState[1], 0.0f, 0.0f);
    float G0 = stageCoefficient[0], G1 = stageCoefficient[1];
    int counter = c0, point = 0;
    const int active = stages;
    const Float4 one = Float4::broadcast (1.0f), two = Float4::broadcast (2.0f);
    // The StageGains of both channels: a = 2G - 1, b = 1 - a, c = 2G.
    Float4 a, b, c;
    const auto setGains = [&] { const Float4 G = Float4::of (G0, G1, 0.0f, 0.0f); a = two * G - one; b = one - a; c = two * G; };
    setGains();
    for (int s = 0; s < n; ++s)
    {
        if (counter == 0)
        {
            G0 = coefficients0[point];
            G1 = coefficients1[point];
            setGains();
            ++point;
        }
        Float4 u = Float4::of (x0[s], x1[s], 0.0f, 0.0f) - fb;
        for (int k = 0; k < active; ++k)
        {
            auto& state = z[(size_t) k];
            // The output needs the state from before its update. For a steady input the state
            // settles at u and the output equals u; for one alternating in sign each sample the
            // output is -u. The stage thus keeps the level and turns only the phase, and the
            // notches come from mixing with the dry signal.
            const Float4 out = a * u + b * state;
            state = c * u - a * state;
            u = out;
        }
        x0[s] = u[0];
        x1[s] = u[1];
        const float f0 = feedbackRamps[0].getNextValue(), f1 = feedbackRamps[1].getNextValue();
        fb = qx::rationalTanh (u * Float4::of (f0, f1, 0.0f, 0.0f));
        counter = (counter + 1) & 3;
    }
    stageCoefficient = { G0, G1 };
    feedbackState = { flushed (fb[0]), flushed (fb[1]) };
    // All stages are stored, including those beyond the active count, which keep their state until
    // they are used again.
    for (size_t k = 0; k < (size_t) maxStages; ++k)
    {
        stageState[0][k] = flushed (z[k][0]);
        stageState[1][k] = flushed (z[k][1]);
    }
}
