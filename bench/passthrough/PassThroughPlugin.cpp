// The pass-through processor as a VST3 plug-in. The hosted benchmarks load it beside our bundle:
// what a host pays for one call of a plug-in through the VST3 wrapper, the floor the empty
// paths are compared with.

#include "PassThroughPlugin.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PassThroughPlugin();
}
