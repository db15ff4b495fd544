/*
 * Fills two parallel name lists, one for display and one for internal use, in which the same index
 * means the same modulation slot. Both have to follow one kind order, so a new kind must be added
 * at the same place in each.
 */
#include "ModSrcHandler.h"

namespace
{
struct Kind
{
    const char* internalPrefix;
    // Counts slots, not instances: the four XY pads take 8 because X and Y each have their own.
    int numOutputs;
};

// In slot order: the kind prefix of the internal names and how many slots the kind takes.
constexpr Kind kinds[] = { { "LFO", 8 }, { "RND", 4 }, { "ENV", 4 }, { "XY", 8 }, { "STPSQ", 4 }, { "SHAPER", 4 },
                           { "TDLFO", 8 }, { "MACRO", 8 }, { "GATESQ", 4 }, { "NOTEPAD", 1 } };
} // namespace

ModSrcHandler::ModSrcHandler()
{
    int slot = 0;
    auto put = [this, &slot] (const juce::String& name) { displayNames[(size_t) slot++] = name; };

    for (int i = 1; i <= 8; ++i)
        put ("LFO" + juce::String (i));
    for (int i = 1; i <= 4; ++i)
        put ("RND" + juce::String (i));
    for (int i = 1; i <= 4; ++i)
        put ("ENV" + juce::String (i));
    for (int i = 1; i <= 4; ++i)
    {
        put ("X" + juce::String (i));
        put ("Y" + juce::String (i));
    }
    for (int i = 1; i <= 4; ++i)
        put ("STPSQ" + juce::String (i));
    for (int i = 1; i <= 4; ++i)
        put ("SHAPER" + juce::String (i));
    for (int i = 1; i <= 4; ++i)
    {
        put ("2DLFO" + juce::String (i) + "-X");
        put ("2DLFO" + juce::String (i) + "-Y");
    }
    for (int i = 1; i <= 8; ++i)
        put ("MACRO" + juce::String (i));
    for (int i = 1; i <= 4; ++i)
        put ("GATESQ" + juce::String (i));
    put ("NOTEPAD");
    jassert (slot == numUsedSlots);

    // Internal names number the outputs straight through, unlike the display pairs. Slot 18 shows
    // "X2" but is "XY3" here, and the last slot shows "NOTEPAD" but is "NOTEPAD1".
    for (const auto& kind : kinds)
        for (int i = 1; i <= kind.numOutputs; ++i)
            internalNames.add (kind.internalPrefix + juce::String (i));
    jassert (internalNames.size() == numUsedSlots);
}
