#pragma once

#include <juce_core/juce_core.h>

/** The calls that the interface's stand-in panels received, in order (for example
    "FX_CenterContent::recallModuleState 1"), so that tests of the editor can see which panel
    operations ran and in which order. The stand-ins only record; they draw nothing and write
    nothing. Message thread only. */
namespace qx::standin
{
/** Appends one call (the log keeps the latest maxCalls). */
void record (const juce::String& call);

/** The calls recorded so far. */
const juce::StringArray& calls();

/** Empties the log. */
void clear();

constexpr int maxCalls = 10000;
} // namespace qx::standin
