#pragma once

#include <juce_core/juce_core.h>

namespace qx
{
/** Where the plug-in keeps its files on this OS. Tests redirect everything below a folder of
    their own with setOverrideRoot. */
class Paths
{
public:
    /** The per-user settings file ("QX-ZELMARfree.ini" in the vendor's settings folder). */
    static juce::File settingsFile();

    /** The preset folder used until the user picks another one. */
    static juce::File defaultPresetFolder();

    /** Redirects the settings file and the default preset folder below root (tests only);
        an invalid File restores the real locations. */
    static void setOverrideRoot (const juce::File& root);

private:
    static juce::File userHome();
};
} // namespace qx
