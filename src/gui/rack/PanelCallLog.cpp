/*
 * Keeps one shared list of recorded calls, oldest first, and drops the oldest ones so it never
 * exceeds maxCalls.
 */
#include "PanelCallLog.h"

namespace
{
juce::StringArray& log()
{
    static juce::StringArray calls;
    return calls;
}
} // namespace

namespace qx::calllog
{
void record (const juce::String& call)
{
    auto& l = log();
    // At 10000 entries one is removed, making room for the new call.
    if (l.size() >= maxCalls)
        l.removeRange (0, l.size() - maxCalls + 1);
    l.add (call);
}

const juce::StringArray& calls() { return log(); }
void clear() { log().clear(); }
} // namespace qx::calllog
