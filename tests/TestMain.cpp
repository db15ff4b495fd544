#include <cstdlib>

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include "platform/QxPaths.h"

namespace
{
/** Points the user's folders of this process, and of every process it starts, below home: the
    plug-in bundle loaded in-process and the commands the tests run find their settings file and
    default preset folder through HOME, not through qx::Paths' override. */
void moveUserFoldersBelow (const juce::File& home)
{
    // An X server reached through the user's authority file is still reached after HOME moves.
    if (std::getenv ("XAUTHORITY") == nullptr)
    {
        const auto authority = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".Xauthority");
        if (authority.existsAsFile())
            setenv ("XAUTHORITY", authority.getFullPathName().toRawUTF8(), 1);
    }
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_DATA_HOME", home.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CACHE_HOME", home.getChildFile (".cache").getFullPathName().toRawUTF8(), 1);
}
} // namespace

// Every test runs with a message manager on the main thread, as the plug-in has in a host, and
// with the settings file and preset folder below a temporary folder of its own: through qx::Paths
// for this process's own code, and through HOME for the bundle it loads and the commands it runs.
int main (int argc, char** argv)
{
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("qx-tests-home-" + juce::Uuid().toString());
    home.createDirectory();
    moveUserFoldersBelow (home);
    qx::Paths::setOverrideRoot (home);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }
    home.deleteRecursively();
    return result;
}
