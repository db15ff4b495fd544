#pragma once

#include <juce_core/juce_core.h>

namespace qx
{
/** Where the plug-in keeps its files on this OS. Tests redirect everything below a folder of
    their own with setOverrideRoot, and a tool that must leave the user's settings alone keeps
    them in memory. */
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

    /** The folder set by setOverrideRoot (an invalid File when none is set). */
    static juce::File getOverrideRoot();

    /** Redirects below root for a scope, then restores the root that was set before. */
    class ScopedOverrideRoot
    {
    public:
        explicit ScopedOverrideRoot (const juce::File& root) : previous (getOverrideRoot()) { setOverrideRoot (root); }
        ~ScopedOverrideRoot() { setOverrideRoot (previous); }

    private:
        const juce::File previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedOverrideRoot)
    };

    /** While set, the settings of an instance made from then on live in memory only: nothing is
        read from the settings file or written to it, for the instance's whole life. */
    static void setSettingsInMemory (bool inMemory);
    static bool areSettingsInMemory();

    /** Keeps the settings in memory for a scope, then restores what was set before. */
    class ScopedSettingsInMemory
    {
    public:
        ScopedSettingsInMemory() : previous (areSettingsInMemory()) { setSettingsInMemory (true); }
        ~ScopedSettingsInMemory() { setSettingsInMemory (previous); }

    private:
        const bool previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedSettingsInMemory)
    };

private:
    static juce::File userHome();
};
} // namespace qx
