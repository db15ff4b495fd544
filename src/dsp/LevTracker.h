#pragma once

#include <juce_dsp/juce_dsp.h>

#include "platform/QxAtomic.h"

/** Turns blocks of a one- or two-channel signal into one held peak level per channel in dB for the
    meters: a louder reading is taken at once, a quieter one is approached by a fixed share of the
    distance per block (1 - e^(-1/24)), counted in blocks, not time. Written on the audio thread,
    read by the meters on the message thread. */
class LevTracker
{
public:
    /** Updates the levels from one block (at most two channels are tracked). */
    void trackBlock (juce::dsp::AudioBlock<const float> block) noexcept;

    /** Same, for a whole buffer. */
    void trackBuffer (juce::AudioBuffer<float>& buffer) noexcept;

    /** Held level of a channel (0 or 1) in dB, -100 .. no upper limit. */
    float getLevelDb (int channel) const noexcept { return levels[(size_t) juce::jlimit (0, 1, channel)].load(); }

    static constexpr float floorDb = -100.0f;
    static constexpr float fallCoefficient = 0.040810525f;

private:
    std::array<qx::Relaxed<float>, 2> levels { floorDb, floorDb };
};
