/*
 * Reduces each block to one absolute peak per channel, converts it to dB and moves that channel's
 * held level up at once or down by a share of the gap; an empty block reads as the floor, so the
 * level falls.
 */
#include "LevTracker.h"

#include <cmath>

#include "platform/QxMath.h"

void LevTracker::trackBlock (juce::dsp::AudioBlock<const float> block) noexcept
{
    const auto numChannels = juce::jmin ((size_t) 2, block.getNumChannels());
    const auto numSamples = (int) block.getNumSamples();
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        float peak = 0.0f;
        if (numSamples > 0)
        {
            const auto range = juce::FloatVectorOperations::findMinAndMax (block.getChannelPointer (ch), numSamples);
            peak = juce::jmax (std::abs (range.getStart()), std::abs (range.getEnd()));
        }
        // A non-finite peak would poison the held level for good: read it as the floor.
        const float reading = (peak > 0.0f && std::isfinite (peak)) ? juce::jmax (floorDb, 20.0f * std::log10 (peak)) : floorDb;
        const float held = levels[ch].load();
        if (qx::approxEqual (reading, held))
            continue;
        // From -20 dB held, a reading of -60 gives about -21.6.
        levels[ch] = reading > held ? reading : held + (reading - held) * fallCoefficient;
    }
}

void LevTracker::trackBuffer (juce::AudioBuffer<float>& buffer) noexcept
{
    trackBlock (juce::dsp::AudioBlock<const float> (buffer));
}
