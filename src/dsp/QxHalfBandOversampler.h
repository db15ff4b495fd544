#pragma once

#include <vector>

#include <juce_dsp/juce_dsp.h>

#include "QxFloat4.h"

/** The 2x oversampler of QxOversampling.h (one stage of half-band polyphase IIR filters: two
    cascades of first-order allpasses, a direct and a delayed one, for each direction), computing
    what juce::dsp::Oversampling computes with that stage, sample for sample, but with the four
    cascades of a channel pair (each channel's direct and delayed one) side by side in the lanes
    of one vector, where the framework runs them one after another. Its latency is the
    framework's. Only prepare allocates. */
class QxHalfBandOversampler
{
public:
    /** Designs the filters and sizes the buffers for numChannels channels and blocks of up to
        maximumBlockSize samples; clears the state. May allocate. */
    void prepare (size_t numChannels, size_t maximumBlockSize);

    /** Clears the filters. */
    void reset() noexcept;

    bool isPrepared() const noexcept { return prepared; }

    /** The stage's latency in samples at the base rate (about 2.34; not a whole number). */
    static double getLatencyInSamples();

    /** The input at twice the rate, in the oversampler's own buffer (every prepared channel;
        channels past the input's are left as they were). */
    juce::dsp::AudioBlock<float> processUp (const juce::dsp::AudioBlock<const float>& input) noexcept;

    /** The doubled buffer filtered and brought back down into output (its channels and length). */
    void processDown (juce::dsp::AudioBlock<float>& output) noexcept;

private:
    /** The allpass cascades of one direction, lane by lane: lanes 0 and 2 run the direct path,
        lanes 1 and 3 the delayed one. A path with fewer stages passes its last ones unchanged
        (coefficient 1 and a state that stays 0). */
    struct Cascade
    {
        std::vector<qx::Float4> coefficients;
        int numStages = 0;
    };

    static Cascade design (float transitionWidth, float stopbandDb);

    Cascade up, down;
    size_t channels = 0, maxBlock = 0;
    bool prepared = false;
    juce::AudioBuffer<float> buffer;
    std::vector<qx::Float4> upStates, downStates; // numStages per channel pair
    std::vector<float> downDelays;                // the delayed path's last output per channel
    std::vector<float> spare;                     // the unused lanes' output for a lone channel
};
