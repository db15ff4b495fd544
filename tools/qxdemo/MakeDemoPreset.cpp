// qxmkdemo: writes the example preset that the set-up renders its demo through, with the plug-in's
// own preset writer, so that the file is exactly what the plug-in saves.
//
//   qxmkdemo OUT.qxzelmarfr
//
// Three bands: a ping-pong tape delay and a plate on the highs, a low-pass swept by a synced LFO
// and a chorus on the mids, a compressor into a soft clipper on the lows.

#include <iostream>

#include "core/OrderStrings.h"
#include "core/PluginProcessor.h"
#include "core/QxPresetOperations.h"
#include "engine/FxTypes.h"

namespace
{
using Props = std::initializer_list<std::pair<const char*, juce::var>>;

void addChild (juce::ValueTree& root, const juce::String& type, Props props)
{
    juce::ValueTree child (type);
    for (const auto& [name, value] : props)
        child.setProperty (name, value, nullptr);
    root.appendChild (child, nullptr);
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: qxmkdemo OUT.qxzelmarfr" << std::endl;
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juceInit;
    AudioPluginAudioProcessor processor;
    auto& tree = processor.masterTree;
    using namespace qx::fx;
    constexpr int lfo = 10100;
    constexpr int tape = TapeDl * 1000 + 100, plate = Reverb * 1000 + 100;
    constexpr int sweep = Biquad * 1000 + 100, chorus = Chorus * 1000 + 100;
    constexpr int comp = Comp * 1000 + 100, clip = Clip * 1000 + 100;

    tree.setProperty ("Z_a", 2, nullptr); // three bands

    // Highs: dotted-eighth-ish ping-pong repeats with a little wow, into a short plate.
    addChild (tree, "F" + juce::String (tape), { { "a", 1 }, { "b", 1 }, { "c", 1 }, { "e", 0.45 }, { "h", 0.45 }, { "l", 0.35 } });
    addChild (tree, "F" + juce::String (plate), { { "a", 1 }, { "d", 0.45 }, { "g", 0.22 } });
    // Mids: a resonant low-pass whose cutoff the LFO sweeps, then a wide chorus.
    addChild (tree, "F" + juce::String (sweep), { { "a", 1 }, { "b", 0 }, { "c", 0.62 }, { "d", 0.35 }, { "c1", lfo }, { "c2", 30 } });
    addChild (tree, "F" + juce::String (chorus), { { "a", 1 }, { "h", 0.45 } });
    // Lows: held together by a compressor with make-up gain, then warmed by a soft clipper.
    addChild (tree, "F" + juce::String (comp), { { "a", 1 }, { "b", 0.7 }, { "c", 0.6 }, { "h", 1 } });
    addChild (tree, "F" + juce::String (clip), { { "a", 1 }, { "b", 1 }, { "c", 0.3 } });

    tree.setProperty (qx::order::laneOrderProperty (0), qx::order::writeFx ({ tape, plate }), nullptr);
    tree.setProperty (qx::order::laneOrderProperty (1), qx::order::writeFx ({ sweep, chorus }), nullptr);
    tree.setProperty (qx::order::laneOrderProperty (2), qx::order::writeFx ({ comp, clip }), nullptr);

    // A bipolar LFO synced to the host tempo.
    addChild (tree, "M" + juce::String (lfo), { { "a", 1 }, { "b", 1 }, { "c", 1 }, { "f", 0.35 }, { "h", 1 } });
    tree.setProperty ("Z_b", qx::order::writeMod ({ lfo }), nullptr);

    const juce::File target (juce::File::getCurrentWorkingDirectory().getChildFile (juce::CharPointer_UTF8 (argv[1])));
    processor.setPresetName ("Demo");
    auto xml = processor.getXmlStateForSaveingPreset();
    if (xml == nullptr || ! QxPresetOperations::writePresetFile (*xml, target))
    {
        std::cerr << "qxmkdemo: cannot write " << target.getFullPathName() << std::endl;
        return 1;
    }
    std::cout << "wrote " << target.getFullPathName() << std::endl;
    return 0;
}
