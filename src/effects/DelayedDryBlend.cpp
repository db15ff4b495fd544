/*
 * Prepares the mixer first, then lends it dry storage and sets latency.
 */
#include "DelayedDryBlend.h"

void DelayedDryBlend::prepare (const juce::dsp::ProcessSpec& spec, juce::dsp::AudioBlock<float>& dryStorage, int wetLatency)
{
    mixer.prepare (spec);
    mixer.setDryStorage (dryStorage);
    mixer.setWetLatency ((float) wetLatency);
}
