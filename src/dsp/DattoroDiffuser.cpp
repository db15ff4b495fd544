/*
 * Sets up the diffuser and picks the path for a block. Stereo pairs go through processStereo,
 * while a single channel enters the pre-delay unscaled; both then run the allpasses in place.
 * prepare must come before process, because it allocates the pre-delay line.
 */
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
    // A power of two lets the mask wrap the index: about 22932 samples at 44100 Hz need a line of
    // 32768.
    while (size < (size_t) maxPreDelay + 3)
        size <<= 1;
    preDelayLine.assign (size, 0.0f);
    preDelayMask = size - 1;
    preDelayWrite = 0;

    // Fixed sample counts at every rate (the single-precision product may land one lower).
    const float lengths[4] = { 139.0f, 107.0f, 379.0f, 277.0f };
    for (size_t k = 0; k < 4; ++k)
    {
        // Rate and time must both be set before makeDelayLine, which multiplies them back into a
        // sample count.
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
        // Each pair is read before x[i] is overwritten, and the right channel is written only
        // after the loop.
        const float* y = block.getChannelPointer (1);
        processStereo (x, block.getChannelPointer (1), n, [x, y] (int i, float& l, float& r)
                       {
                           l = x[i];
                           r = y[i];
                       });
        return;
    }
    runFront (x, n, [x] (int i) { return x[i]; });
    runAllpasses (x, n);
}
