/*
 * Loads the demo preset into a real processor and holds the engine to the preset's own state tree,
 * which serves as the reference for lanes, units and sources. Tree and engine are compared only
 * after the rebuild has been pumped through. A two-second sine then goes through the same
 * processor to show that the loaded chain is audible.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TestSignals.h"
#include "core/OrderStrings.h"
#include "core/ProcessorHarness.h"
#include "core/QxMainMenuHandler.h"
#include "core/QxPresetOperations.h"
#include "core/ScriptedDialogs.h"

using namespace qxtest;

// The example preset the set-up renders its demo through loads as a user would load it, builds
// every unit and source it names, in the lanes and order it names them, and changes the sound.
TEST (ExamplePreset, LoadsAndBuildsEveryUnitAndSourceItNames)
{
    const juce::File file (juce::String (QX_EXAMPLES_DIR) + "/demo.qxzelmarfr");
    ASSERT_TRUE (file.existsAsFile());

    ProcessorHarness h (48000.0, 256);
    QxMainMenuHandler menus;
    ScriptedDialogs dialogs;
    QxPresetOperations ops (*h.proc, menus, dialogs);
    ASSERT_TRUE (ops.loadPresetWithFile (file));
    h.pumpUntilRebuilt (400);
    h.settle (0.2);

    const auto& tree = h.proc->masterTree;
    EXPECT_EQ ((int) tree.getProperty ("Z_a"), 2) << "three bands";
    int units = 0;
    for (int lane = 0; lane < 3; ++lane)
    {
        const auto named = qx::order::parse (tree.getProperty (qx::order::laneOrderProperty (lane)).toString(), qx::order::fxPrefixLength);
        // Two empty lists would compare equal below, so each lane must name at least two units for
        // the match to mean anything.
        EXPECT_GE (named.size(), 2u) << "lane " << lane;
        EXPECT_EQ (h.proc->getEngine().getLane (lane).activeUnitIds(), named) << "lane " << lane;
        for (int id : named)
            EXPECT_TRUE (tree.getChildWithName ("F" + juce::String (id)).isValid()) << id;
        units += (int) named.size();
    }
    const auto sources = qx::order::parse (tree.getProperty ("Z_b").toString(), qx::order::modPrefixLength);
    ASSERT_FALSE (sources.empty());
    EXPECT_EQ (h.proc->getEngine().getModEngine().activeSourceIds(), sources);

    // Some unit parameter is driven by a source of the preset.
    bool modulated = false;
    for (const auto& child : tree)
        for (int i = 0; i < child.getNumProperties(); ++i)
        {
            const auto name = child.getPropertyName (i).toString();
            // Only two-character property names ending in 1, 3 or 5 count, and only when their
            // value is the id of a source listed above.
            if (name.length() == 2 && (name.getLastCharacter() == '1' || name.getLastCharacter() == '3' || name.getLastCharacter() == '5'))
                modulated = modulated || std::find (sources.begin(), sources.end(), (int) child.getProperty (name)) != sources.end();
        }
    EXPECT_TRUE (modulated);

    const auto x = sine (220.0, 48000.0, 96000, 0.3f);
    const auto out = h.renderMono (x);
    ASSERT_TRUE (allFinite (out[0].data(), 96000) && allFinite (out[1].data(), 96000));
    double diff = 0.0;
    // The first second is skipped, leaving 48000 samples, hence the divisor below. A plain gain of
    // 0.95 would give 0.05 of the input's RMS and fail, while 0.8 would give 0.2 and pass.
    for (size_t i = 48000; i < x.size(); ++i)
        diff += std::pow ((double) out[0][i] - x[i], 2.0);
    EXPECT_GT (std::sqrt (diff / 48000.0), 0.1 * rms (x.data() + 48000, 48000)) << "the preset changes the sound";
    EXPECT_GE (units, 6);
}
