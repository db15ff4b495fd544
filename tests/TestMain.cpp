#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include "platform/QxPaths.h"

// Every test runs with a message manager on the main thread, as the plug-in has in a host, and
// with the settings file and preset folder redirected below a temporary folder of its own.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("qx-tests-home-" + juce::Uuid().toString());
    home.createDirectory();
    qx::Paths::setOverrideRoot (home);
    ::testing::InitGoogleTest (&argc, argv);
    const int result = RUN_ALL_TESTS();
    home.deleteRecursively();
    return result;
}
