#pragma once

#include <juce_dsp/juce_dsp.h>

namespace qx
{
/** The outer loop of a block processor that works on at most maxBlock samples and two channels
    at a time: a bypassed context passes through (copied when its input and output blocks are
    separate); otherwise the output block is handed to processChunk in pieces of at most maxBlock
    samples, each limited to its first two channels. */
template <typename ChunkFunction>
void processInChunks (const juce::dsp::ProcessContextReplacing<float>& context, int maxBlock, ChunkFunction&& processChunk)
{
    auto& out = context.getOutputBlock();
    if (context.isBypassed)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            out.copyFrom (context.getInputBlock());
        return;
    }
    jassert (maxBlock > 0);
    const auto n = out.getNumSamples();
    for (size_t start = 0; start < n; start += (size_t) maxBlock)
        processChunk (out.getSubBlock (start, juce::jmin ((size_t) maxBlock, n - start)).getSubsetChannelBlock (0, juce::jmin ((size_t) 2, out.getNumChannels())));
}

/** Runs a one-channel sample processor over channel 0 of a context in place (after copying the
    input over when the blocks are separate); a bypassed context or one without channels is left
    as copied. */
template <typename SampleFunction>
void processFirstChannel (const juce::dsp::ProcessContextReplacing<float>& context, SampleFunction&& processSample)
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

/** Gives a linear ramp a new length in steps and puts it at its target at once. */
template <typename Ramp>
void resizeRamp (Ramp& ramp, int steps) noexcept
{
    const float target = ramp.getTargetValue();
    ramp.reset (steps);
    ramp.setCurrentAndTargetValue (target);
}
} // namespace qx
