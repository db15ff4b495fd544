// Feeds arbitrary bytes to the host-state loader and to preset loading, then checks that the
// processor still processes audio and saves a state that loads again unchanged.

#include <cstdint>
#include <cstdlib>

#include "core/PluginProcessor.h"
#include "platform/QxXml.h"

namespace
{
struct FuzzEnvironment
{
    FuzzEnvironment()
    {
        for (auto* p : { &processor, &checker })
            p->prepareToPlay (48000.0, 256);
    }

    juce::ScopedJuceInitialiser_GUI juceInit;
    AudioPluginAudioProcessor processor, checker;
    juce::AudioBuffer<float> buffer { 3, 256 };
    juce::MidiBuffer midi;
};

void check (bool condition)
{
    if (! condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static FuzzEnvironment env;
    auto& p = env.processor;

    // As a host state blob, and as the text of a preset file.
    p.setStateInformation (data, (int) size);
    if (auto xml = qx::parseXmlFromBytes (data, size))
        p.loadStateFromXML (xml.get(), false, "fuzz");

    // What the refresh after a load does: every lane rebuilds and reloads from the tree.
    for (auto& lane : p.masterData.fxData)
        lane.requestRebuild (true);

    for (int block = 0; block < 10; ++block) // past the lanes' 30 ms fade, so rebuilt chains run too
    {
        for (int ch = 0; ch < 3; ++ch)
            for (int i = 0; i < 256; ++i)
                env.buffer.setSample (ch, i, 0.5f * std::sin (0.05f * (float) (i + 256 * block)));
        p.processBlock (env.buffer, env.midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                check (std::isfinite (env.buffer.getSample (ch, i)) && std::abs (env.buffer.getSample (ch, i)) <= 20.0f);
    }
    p.getEngine().collectGarbage();

    // Whatever was loaded saves a state that loads again and saves the same.
    juce::MemoryBlock saved, again;
    p.getStateInformation (saved);
    env.checker.setStateInformation (saved.getData(), (int) saved.getSize());
    env.checker.getStateInformation (again);
    check (saved == again);
    env.checker.getEngine().collectGarbage();
    return 0;
}
