#pragma once

#include <memory>

#include <juce_dsp/juce_dsp.h>

#include "QxHalfBandOversampler.h"
#include "QxLatencyRounder.h"

/** The 2x path of the clipper, wavefolder, pulse modulator, overdrive and ladder: the half-band
    oversampler of QxOversampling.h (as QxHalfBandOversampler computes it) followed, on the way
    down, by a rounding of its fractional latency up to whole samples, so the latency reported is the one the signal has. Up to two
    channels are rounded. */
class QxOversampledPath
{
public:
    /** May allocate: builds the oversampler for numChannels channels and blocks of up to
        maximumBlockSize samples. */
    void prepare (size_t numChannels, size_t maximumBlockSize);

    /** Clears the oversampler's filters and the rounding delay. */
    void reset() noexcept;

    /** Clears the rounding delay only; the oversampler's filters keep their state. */
    void resetRounding() noexcept { latencyRounder.reset(); }

    bool isPrepared() const noexcept { return oversampler.isPrepared(); }

    /** Latency of the path in whole samples (0 before prepare). */
    int getLatencySamples() const noexcept { return oversampler.isPrepared() ? latencyRounder.getLatencySamples() : 0; }

    /** The input at twice the rate (after prepare only). */
    juce::dsp::AudioBlock<float> processUp (const juce::dsp::AudioBlock<const float>& input) noexcept
    {
        return oversampler.processUp (input);
    }

    /** The doubled block back down into output, delayed to the whole-sample latency (after
        prepare only). */
    void processDown (juce::dsp::AudioBlock<float>& output) noexcept
    {
        oversampler.processDown (output);
        latencyRounder.process (output);
    }

    /** A processor's block: passed through unchanged when the context is bypassed or the path is
        not prepared; otherwise shaped at twice the rate by shape (which receives the doubled
        block) and brought back down into the output. */
    template <typename Shape>
    void process (const juce::dsp::ProcessContextReplacing<float>& context, Shape&& shape) noexcept
    {
        auto& input = context.getInputBlock();
        auto& output = context.getOutputBlock();
        if (context.isBypassed || ! oversampler.isPrepared())
        {
            if (context.usesSeparateInputAndOutputBlocks())
                output.copyFrom (input);
            return;
        }
        auto up = processUp (input);
        shape (up);
        processDown (output);
    }

private:
    QxHalfBandOversampler oversampler;
    QxLatencyRounder latencyRounder;
};
