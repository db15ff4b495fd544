#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

// Every test runs with a message manager on the main thread, as the plug-in has in a host.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
