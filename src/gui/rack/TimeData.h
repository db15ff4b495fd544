#pragma once

#include <array>

#include <juce_core/juce_core.h>

/** The note-value names that the tempo-synced knobs of the unit panels show, one shared record
    (juce::SharedResourcePointer<TimeData>): rate names for rate knobs, delay-time names for
    delay-time knobs and length names for the glitch units' length knobs. Never changed after
    construction. Message thread only. */
struct TimeData
{
    TimeData();

    std::array<juce::String, 26> rateNames;
    std::array<juce::String, 8> delayTimeNames;
    std::array<juce::String, 18> lengthNames;

    /** The entry of a table at an index held to the table. */
    template <size_t N>
    static const juce::String& entry (const std::array<juce::String, N>& names, int index) noexcept
    {
        return names[(size_t) juce::jlimit (0, (int) N - 1, index)];
    }
};
