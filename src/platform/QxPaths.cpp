/*
 * Composes the settings and preset locations for each platform from a process-wide override root,
 * and holds a separate flag for in-memory settings. The root is read afresh on each call, so
 * changing it affects only paths asked for later. Nothing here creates a folder or file, and the
 * in-memory flag does not alter the paths.
 */
#include "QxPaths.h"

namespace qx
{
namespace
{
    juce::File& overrideRoot()
    {
        static juce::File root;
        return root;
    }

    bool& settingsInMemory()
    {
        static bool inMemory = false;
        return inMemory;
    }

    const char* const vendorFolder = "QX-Plugins";
    const char* const settingsName = "QX-ZELMARfree.ini";
    const char* const productFolder = "QX-ZELMAR free";
} // namespace

void Paths::setOverrideRoot (const juce::File& root) { overrideRoot() = root; }
juce::File Paths::getOverrideRoot() { return overrideRoot(); }

void Paths::setSettingsInMemory (bool inMemory) { settingsInMemory() = inMemory; }
bool Paths::areSettingsInMemory() { return settingsInMemory(); }

juce::File Paths::userHome()
{
    if (overrideRoot() != juce::File())
        return overrideRoot();
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

juce::File Paths::settingsFile()
{
   #if JUCE_MAC
    auto base = userHome().getChildFile ("Library/Application Support");
   #elif JUCE_WINDOWS
    // This branch does not go through userHome(), so it has to test the override itself; with a
    // root R the result is R/QX-Plugins/QX-ZELMARfree.ini.
    auto base = overrideRoot() != juce::File() ? overrideRoot()
                                               : juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
   #else
    auto base = userHome().getChildFile (".config");
   #endif
    return base.getChildFile (vendorFolder).getChildFile (settingsName);
}

juce::File Paths::defaultPresetFolder()
{
   #if JUCE_MAC || JUCE_WINDOWS
    // The real location here is common to all users of the machine, unlike the one below the
    // user's home in the other branch.
    auto base = overrideRoot() != juce::File() ? overrideRoot()
                                               : juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
    return base.getChildFile ("Audio/Presets").getChildFile (vendorFolder).getChildFile (productFolder);
   #else
    return userHome().getChildFile (".local/share").getChildFile (vendorFolder).getChildFile ("Presets").getChildFile (productFolder);
   #endif
}
} // namespace qx
