#pragma once

#include <algorithm>

#include "gui/EditorTestSupport.h"
#include "core/PluginProcessor.h"

// Audio through the processor for the source-panel tests: blocks of silence, with the message
// loop pumped between them, so that the rack's saved order reaches the modulation host and the
// host's rebuilt source list reaches the audio side.
namespace qxtest
{
/** Runs one block of silence. */
inline void runBlock (AudioPluginAudioProcessor& p)
{
    juce::AudioBuffer<float> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels(), 2), 512);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
}

/** Runs blocks and pumps messages until the source runs on the audio side; whether it does. */
inline bool runUntilSourceRuns (AudioPluginAudioProcessor& p, int sourceId, int timeoutMs = 3000)
{
    auto& mods = p.getEngine().getModEngine();
    return pumpUntil (
        [&] {
            runBlock (p);
            const auto ids = mods.activeSourceIds();
            return std::find (ids.begin(), ids.end(), sourceId) != ids.end();
        },
        timeoutMs);
}
} // namespace qxtest
