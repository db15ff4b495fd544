#pragma once

#include <juce_dsp/juce_dsp.h>

// The start of a process call in the blocks that work on their output in place: the dynamics
// cores and the bit crusher.
namespace qx
{
/** Copies the context's input into its output when they are separate blocks, so the output
    holds the input. False when the context is bypassed: there is nothing more to do. */
inline bool inputInPlace (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    if (context.usesSeparateInputAndOutputBlocks())
        context.getOutputBlock().copyFrom (context.getInputBlock());
    return ! context.isBypassed;
}

/** The samples of a block that fit working storage of capacity samples: all of them, as
    prepare sized it. */
inline size_t samplesWithin (const juce::dsp::AudioBlock<float>& block, size_t capacity) noexcept
{
    const size_t n = juce::jmin (block.getNumSamples(), capacity);
    jassert (n == block.getNumSamples());
    return n;
}
} // namespace qx
