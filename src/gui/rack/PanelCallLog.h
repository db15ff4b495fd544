#pragma once

#include <juce_core/juce_core.h>

/** A log of the panel operations the editor asks for, in order (for example
    "FX_MainPanel::setCurFocusedBandIdx 1"), so that tests of the editor can see which operations
    ran and in which order. Message thread only. */
namespace qx::calllog
{
/** Appends one call (the log keeps the latest maxCalls). */
void record (const juce::String& call);

/** The calls recorded so far. */
const juce::StringArray& calls();

/** Empties the log. */
void clear();

constexpr int maxCalls = 10000;
} // namespace qx::calllog
