#pragma once

#include <array>

#include <juce_core/juce_core.h>

/** Names of the modulation source outputs, shared by the interface: the display name of each
    output in 64 slots (53 used, the rest empty) and, for each used slot, an internal name made of
    a kind prefix and a number counted from 1 within the kind. Two-output sources (XY pads and
    2-D LFOs) take two consecutive slots per instance, X before Y, and their internal names count
    outputs. Fixed at construction; held through juce::SharedResourcePointer. */
class ModSrcHandler
{
public:
    ModSrcHandler();

    static constexpr int numSlots = 64;
    static constexpr int numUsedSlots = 53;

    /** Display name of a slot ("LFO1", "X1", "MACRO8"...); empty for an unused or out-of-range slot. */
    juce::String getDisplayName (int slot) const { return slot >= 0 && slot < numSlots ? displayNames[(size_t) slot] : juce::String(); }

    /** Internal name of a used slot ("LFO1", "XY2", "TDLFO8"...); empty otherwise. */
    juce::String getInternalName (int slot) const { return internalNames[slot]; }

    std::array<juce::String, numSlots> displayNames;
    juce::Array<juce::String> internalNames;

    JUCE_DECLARE_NON_COPYABLE (ModSrcHandler)
};
