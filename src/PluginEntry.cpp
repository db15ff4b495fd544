#include "core/PluginProcessor.h"

// The framework's VST3 client asks for a new instance through this function.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new AudioPluginAudioProcessor();
}
