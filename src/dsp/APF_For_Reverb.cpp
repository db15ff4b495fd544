#include "APF_For_Reverb.h"

#include "platform/QxMath.h"

void APF_For_Reverb::prepare (const juce::dsp::ProcessSpec& spec)
{
    if (! qx::approxEqual ((float) spec.sampleRate, sampleRate))
    {
        sampleRate = (float) spec.sampleRate;
        makeDelayLine();
    }
    reset();
}

void APF_For_Reverb::makeDelayLine()
{
    length = juce::jmax (1, (int) (sampleRate * delayTime));
    ring.allocate (length);
    reset();
}

void APF_For_Reverb::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    if (context.usesSeparateInputAndOutputBlocks())
        block.copyFrom (context.getInputBlock());
    if (context.isBypassed || block.getNumChannels() == 0)
        return;
    auto* x = block.getChannelPointer (0);
    for (size_t i = 0; i < block.getNumSamples(); ++i)
        x[i] = processSample (x[i]);
}
