#pragma once

#include <juce_core/juce_core.h>

namespace qx::test
{
/** Runs a command (program and arguments) to its end and keeps what it printed. Returns its exit
    status, or -1 when it did not start or did not finish within the time (it is then killed). */
inline int runToEnd (const juce::StringArray& command, juce::String& output, int timeoutMs = 60000)
{
    juce::ChildProcess process;
    if (! process.start (command))
        return -1;
    output = process.readAllProcessOutput();
    if (! process.waitForProcessToFinish (timeoutMs))
    {
        process.kill();
        return -1;
    }
    return (int) process.getExitCode();
}
} // namespace qx::test
