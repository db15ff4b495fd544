/*
 * Opens a folder or URL by starting the platform's opener as a child process, and keeps each
 * process object in a static list until a later call finds that it has exited.
 */
#include "QxLauncher.h"

#include <memory>
#include <vector>

namespace qx
{
bool openWithSystem (const juce::String& folderOrUrl)
{
    if (folderOrUrl.isEmpty())
        return false;
   #if JUCE_LINUX || JUCE_BSD
    const juce::StringArray command { "xdg-open", folderOrUrl };
   #elif JUCE_MAC
    const juce::StringArray command { "open", folderOrUrl };
   #else
    const juce::StringArray command { "explorer", folderOrUrl };
   #endif
    // The handlers started earlier are reaped here once they have exited (message thread).
    static std::vector<std::unique_ptr<juce::ChildProcess>> launched;
    launched.erase (std::remove_if (launched.begin(), launched.end(), [] (auto& p) { return ! p->isRunning(); }), launched.end());
    auto process = std::make_unique<juce::ChildProcess>();
    // The zero flags capture no output. Success means that the handler started, not that it opened
    // the target.
    if (! process->start (command, 0))
        return false;
    launched.push_back (std::move (process));
    return true;
}
} // namespace qx
