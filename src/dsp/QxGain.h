#pragma once

#include <juce_dsp/juce_dsp.h>

/** juce::dsp::Gain<float> that leaves a block as it is while the gain rests at exactly 1 (0 dB,
    where most output, input and lane gains sit): x times 1 is x, so the output is the
    framework's to the bit, without a pass over the block. Everything else is the framework's. */
class QxGain : public juce::dsp::Gain<float>
{
public:
    template <typename ProcessContext>
    void process (const ProcessContext& context) noexcept
    {
        if (! isSmoothing() && getGainLinear() == 1.0f)
        {
            if (context.usesSeparateInputAndOutputBlocks())
                context.getOutputBlock().copyFrom (context.getInputBlock());
            return;
        }
        juce::dsp::Gain<float>::process (context);
    }
};
