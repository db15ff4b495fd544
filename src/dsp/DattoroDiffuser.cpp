#include "DattoroDiffuser.h"

#include <cmath>

DattoroDiffuser::DattoroDiffuser()
{
    const float gains[4] = { 0.75f, 0.75f, 0.625f, 0.625f };
    for (size_t k = 0; k < 4; ++k)
        allpasses[k].setGain (gains[k]);
}

void DattoroDiffuser::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    inputLowPass.prepare (spec.sampleRate);
    inputLowPass.setCutoffHz (12000.0f);

    maxPreDelay = (int) (0.52f * sampleRate);
    size_t size = 4;
    while (size < (size_t) maxPreDelay + 3)
        size <<= 1;
    preDelayLine.assign (size, 0.0f);
    preDelayMask = size - 1;
    preDelayWrite = 0;

    // Fixed sample counts at every rate (the single-precision product may land one lower).
    const float lengths[4] = { 139.0f, 107.0f, 379.0f, 277.0f };
    for (size_t k = 0; k < 4; ++k)
    {
        allpasses[k].setSampleRate (sampleRate);
        allpasses[k].setDelayTime (lengths[k] / sampleRate);
        allpasses[k].makeDelayLine();
    }
    reset();
}

void DattoroDiffuser::reset()
{
    inputLowPass.reset();
    for (auto& a : allpasses)
        a.reset();
    preDelay.reset ((int) std::floor (0.03f * sampleRate));
    preDelay.setCurrentAndTargetValue (preDelay.getTargetValue());
}

void DattoroDiffuser::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    if (context.usesSeparateInputAndOutputBlocks())
        block.copyFrom (context.getInputBlock());
    if (context.isBypassed || block.getNumChannels() == 0)
        return;
    const int n = (int) block.getNumSamples();
    auto* x = block.getChannelPointer (0);
    if (block.getNumChannels() > 1)
    {
        juce::FloatVectorOperations::add (x, block.getChannelPointer (1), n);
        juce::FloatVectorOperations::multiply (x, 0.707f, n);
    }

    const float top = (float) juce::jmax (0, maxPreDelay - 2);
    auto delayNow = [top] (float d) { return d >= 0.0f ? (d <= top ? d : top) : 0.0f; };
    float d = delayNow (preDelay.getTargetValue());
    const bool ramping = preDelay.isSmoothing();
    for (int i = 0; i < n; ++i)
    {
        preDelayLine[preDelayWrite] = x[i];
        if (ramping)
            d = delayNow (preDelay.getNextValue());
        const auto whole = (size_t) d;
        const float frac = d - (float) whole;
        const float a = preDelayLine[(preDelayWrite - whole) & preDelayMask];
        const float b = preDelayLine[(preDelayWrite - whole - 1) & preDelayMask];
        preDelayWrite = (preDelayWrite + 1) & preDelayMask;
        x[i] = inputLowPass.processSample (0, a + frac * (b - a));
    }
    inputLowPass.flushTinyStates();
    // Each allpass in turn over the block (each stage's state is its own, so the order of the
    // samples through the chain is what a loop over the samples gives).
    for (auto& ap : allpasses)
        ap.processBlock (x, n);

    if (block.getNumChannels() > 1)
        juce::FloatVectorOperations::copy (block.getChannelPointer (1), x, n);
}
