/*
 * Checks the parameter table from two sides: the static functions that turn values into display
 * text, and the parameter list a host gets from a constructed processor. The host side is compared
 * index by index with the processor's own profile arrays, so ids, names and defaults must keep the
 * same order in both.
 */
#include <gtest/gtest.h>

#include "core/PluginProcessor.h"
#include "core/QxZELMAR_PrmProf.h"

TEST (ParameterTable, ValueTextsMatchTheTable)
{
    using P = QxZELMAR_PrmProf;
    struct Row { juce::String (*f) (float, int); float v; const char* text; };
    // Frequencies fit 20 * 1000^v cut to a whole number: 0.5 gives 632.4 and reads 632, and the
    // top reads 19999. Percentages are cut as well, which is why 0.29f, stored slightly below
    // 0.29, reads 28%. Lane gain maps 0..1 to -12..12 dB, while decibelText takes decibels
    // directly.
    const Row rows[] = {
        { P::frequencyText, 0.0f, "20" },    { P::frequencyText, 0.3333f, "199" }, { P::frequencyText, 0.6666f, "1999" },
        { P::frequencyText, 0.5f, "632" },   { P::frequencyText, 1.0f, "19999" },  { P::switchText, 0.5f, "ON" },
        { P::switchText, 0.49f, "OFF" },     { P::laneGainText, 0.0f, "-12.0dB" }, { P::laneGainText, 0.5f, "0.0dB" },
        { P::laneGainText, 1.0f, "12.0dB" }, { P::decibelText, -60.0f, "-60.0dB" }, { P::decibelText, 6.0f, "6.0dB" },
        { P::percentText, 1.0f, "100%" },    { P::percentText, 0.005f, "0%" },     { P::percentText, 0.29f, "28%" },
        { P::numberText, 1.0f, "100" },      { P::numberText, 0.0f, "0" },
    };
    for (const auto& r : rows)
        EXPECT_EQ (r.f (r.v, 0), r.text) << r.v;
}

TEST (ParameterTable, HostSeesTwentyNineParametersInOneGroupInIndexOrder)
{
    AudioPluginAudioProcessor p;
    const auto& params = p.getParameters();
    ASSERT_EQ (params.size(), 29);
    const auto& prof = p.paramProfiles;
    for (int i = 0; i < 29; ++i)
    {
        auto* rp = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (rp, nullptr);
        EXPECT_EQ (rp->getParameterID(), prof.paramIds[(size_t) i]);
        EXPECT_EQ (rp->getName (64), prof.paramNames[(size_t) i]);
        EXPECT_TRUE (rp->isAutomatable());
        EXPECT_FALSE (rp->isMetaParameter());
        // The host's default is normalised to 0..1, the table's is a plain value, so it is
        // converted before comparing.
        EXPECT_FLOAT_EQ (rp->convertFrom0to1 (rp->getDefaultValue()), prof.paramDefaults[(size_t) i]) << i;
    }
    // Literal ids pin both ends of the order; the loop alone would accept a reordering made in the
    // table and the parameters together.
    EXPECT_EQ (dynamic_cast<juce::RangedAudioParameter*> (params[0])->getParameterID(), "Z_d");
    EXPECT_EQ (dynamic_cast<juce::RangedAudioParameter*> (params[28])->getParameterID(), "Z_q");
    const auto& tree = p.getParameterTree();
    ASSERT_EQ (tree.getSubgroups (false).size(), 1);
    EXPECT_EQ (tree.getSubgroups (false)[0]->getID(), "global");
    EXPECT_EQ (tree.getSubgroups (false)[0]->getName(), "Global");
    EXPECT_EQ (params[0]->getText (params[0]->getDefaultValue(), 64), "199");
}

TEST (ParameterTable, SwitchesAndGainsAreDiscrete)
{
    AudioPluginAudioProcessor p;
    const auto& params = p.getParameters();
    for (int i = 0; i < 29; ++i)
    {
        const bool isSwitch = i == 2 || i == 3 || i == 4 || i == 6 || i == 7 || i == 8 || i == 10 || i == 11 || i == 12 || i == 28;
        const bool isGain = i == 14 || i == 15;
        // Tested for each index, so a continuous parameter that turns discrete fails too.
        EXPECT_EQ (params[i]->isDiscrete(), isSwitch || isGain) << i;
        if (isSwitch)
            EXPECT_EQ (params[i]->getNumSteps(), 2) << i;
        // The count includes both ends, so 529 steps are 528 intervals; over a span of 66 dB that
        // is 0.125 dB each.
        if (isGain)
            EXPECT_EQ (params[i]->getNumSteps(), 529) << i;
    }
}
