#pragma once

#include <juce_core/juce_core.h>

namespace qx
{
/** Opens a folder or a web page with the desktop's handler (xdg-open on Linux, open on macOS),
    started with an argument list and never through a shell, so the target cannot change what
    runs. Returns false when the handler could not be started. */
bool openWithSystem (const juce::String& folderOrUrl);
} // namespace qx
