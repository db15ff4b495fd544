/*
 * Checks how settings that arrive as a name and a number are decoded into modulation source
 * records. A name starts with a letter for the field; a digit after it picks the base, a source or
 * a depth of a MyParam, and a number from 10 picks a step. ModSrcData expects an underscore, a
 * kind letter and an instance on top, as in a_A3, and routes the setting to that record. Changes
 * are announced through flags, which take reads and clears while isRaised only looks.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/MasterData.h"

namespace
{
struct RecordsFixture : ::testing::Test
{
    // The rack is given a reference to the undo manager, so the manager has to be declared first
    // and outlive it.
    juce::UndoManager undo;
    ModSrcData rack { undo };
};

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
} // namespace

//==============================================================================
TEST (ModulatableParameter, BaseChangesLeaveTheModulatedFlag)
{
    MyParam<float> p (0.3f);
    // The same digits work behind f, g and h: 0 is the base, 1, 3 and 5 are the sources, and 2, 4
    // and 6 their depths. Depths arrive in percent, so 50 is stored as 0.5.
    p.handleParamVals ("f0", 0.7f);
    EXPECT_EQ (p.base.load(), 0.7f);
    EXPECT_FALSE (p.modulated);
    p.handleParamVals ("f1", 10100.0f);
    EXPECT_FALSE (p.modulated); // a source without a depth does nothing yet
    p.handleParamVals ("f2", 50.0f);
    EXPECT_EQ (p.src1.load(), 10100);
    EXPECT_FLOAT_EQ (p.depth1.load(), 0.5f);
    EXPECT_TRUE (p.modulated);
    p.handleParamVals ("f0", 0.1f);
    EXPECT_TRUE (p.modulated);
    // A slot counts as active only with both a source and a depth, so a depth of 0 drops the flag
    // although no call has cleared the source.
    p.handleParamVals ("f2", 0.0f);
    EXPECT_FALSE (p.modulated);
}

TEST (ModulatableParameter, ClearingTheSourceClearsTheFlagWhenNoOtherSlotIsActive)
{
    MyParam<float> p;
    p.handleParamVals ("g1", 13100.0f);
    p.handleParamVals ("g2", 50.0f);
    p.handleParamVals ("g3", 10101.0f);
    p.handleParamVals ("g4", -20.0f);
    // Neither depth is reset, so it is the missing source that switches a slot off. The depth of
    // -20 also shows that a negative depth counts as active.
    p.handleParamVals ("g1", 0.0f);
    EXPECT_TRUE (p.modulated) << "slot 2 is still active";
    p.handleParamVals ("g3", 0.0f);
    EXPECT_FALSE (p.modulated);
}

TEST (ModulatableParameter, SourceIdsAreTruncatedAndOtherSlotsIgnored)
{
    MyParam<float> p;
    p.handleParamVals ("h5", 13100.9f);
    EXPECT_EQ (p.src3.load(), 13100);
    // Truncation goes towards zero: -10100.9 becomes -10100, where rounding down would give
    // -10101.
    p.handleParamVals ("h5", -10100.9f);
    EXPECT_EQ (p.src3.load(), -10100);
    p.handleParamVals ("h6", 100.0f);
    EXPECT_FALSE (p.modulated) << "a negative id is no source";
    for (const char* slot : { "h7", "h8", "h9" })
        p.handleParamVals (slot, 0.9f);
    EXPECT_EQ (p.base.load(), 0.0f);
    p.handleParamVals ("h0", notANumber);
    EXPECT_EQ (p.base.load(), 0.0f);
}

//==============================================================================
TEST_F (RecordsFixture, RecordsStartFromTheirDefaults)
{
    LfoData lfo (rack);
    EXPECT_TRUE (lfo.power);
    EXPECT_FALSE (lfo.sync);
    EXPECT_FALSE (lfo.bipolar);
    EXPECT_EQ (lfo.shape1.load(), 0);
    EXPECT_FLOAT_EQ (lfo.rate.base.load(), 0.3f);
    EXPECT_FLOAT_EQ (lfo.morph.base.load(), 0.0f);
    EXPECT_FLOAT_EQ (lfo.level.base.load(), 1.0f);

    RndData rnd (rack);
    EXPECT_FLOAT_EQ (rnd.rate.base.load(), 0.3f);
    EXPECT_FALSE (rnd.linear);

    EnvfData envf;
    EXPECT_FLOAT_EQ (envf.inGain.base.load(), 0.5f);
    EXPECT_FLOAT_EQ (envf.fall.base.load(), 0.3f);
    EXPECT_FLOAT_EQ (envf.freq.base.load(), 0.5f);
    EXPECT_FLOAT_EQ (envf.threshold.base.load(), 0.8728f);

    XyData xy;
    EXPECT_FLOAT_EQ (xy.x.base.load(), 0.5f);
    EXPECT_FLOAT_EQ (xy.y.base.load(), 0.5f);

    StepSeqData seq (rack);
    EXPECT_TRUE (seq.sync);
    EXPECT_EQ (seq.firstStep.load(), 0);
    EXPECT_EQ (seq.lastStep.load(), 15);
    EXPECT_FLOAT_EQ (seq.rate.base.load(), 0.5f);
    EXPECT_FLOAT_EQ (seq.gate.base.load(), 1.0f);

    GateSeqData gate;
    EXPECT_TRUE (gate.sync);
    EXPECT_FLOAT_EQ (gate.probability.base.load(), 1.0f);
    EXPECT_EQ (gate.spare.load(), -1);

    ShaperData shaper (rack);
    EXPECT_FLOAT_EQ (shaper.rate.base.load(), 0.5f);
    EXPECT_FLOAT_EQ (shaper.level.base.load(), 1.0f);

    TwodLfoData twod;
    EXPECT_FLOAT_EQ (twod.rate.base.load(), 0.3f);
    EXPECT_FLOAT_EQ (twod.size.base.load(), 1.0f);
}

TEST_F (RecordsFixture, LettersReachTheirFieldsAndSlots)
{
    LfoData lfo (rack);
    lfo.setParamVal ("b", 0.6f);
    lfo.setParamVal ("f1", 10100.0f);
    lfo.setParamVal ("f2", 50.0f);
    lfo.setParamVal ("h0", 0.25f);
    lfo.setParamVal ("i", 0.75f);
    lfo.setParamVal ("j", -1.5f);
    EXPECT_TRUE (lfo.sync);
    EXPECT_EQ (lfo.rate.src1.load(), 10100);
    EXPECT_TRUE (lfo.rate.modulated);
    EXPECT_FLOAT_EQ (lfo.level.base.load(), 0.25f);
    EXPECT_FLOAT_EQ (lfo.phaseOffset1.load(), 0.75f);
    EXPECT_FLOAT_EQ (lfo.phaseOffset2.load(), -1.5f);
    lfo.setParamVal ("b", 0.5f); // a switch is on only above 0.5
    EXPECT_FALSE (lfo.sync);

    // Letters a record does not have, empty names and non-finite values change nothing.
    lfo.setParamVal ("k", 1.0f);
    lfo.setParamVal ("", 1.0f);
    // Read as a switch, NaN would turn the power off, since any "greater than" comparison with it
    // is false, so it has to be dropped before that.
    lfo.setParamVal ("a", notANumber);
    lfo.setParamVal ("Z", 0.0f);
    EXPECT_TRUE (lfo.power);

    XyData xy;
    xy.setParamVal ("c0", 0.9f);
    xy.setParamVal ("c3", 15100.0f);
    xy.setParamVal ("d0", 0.1f);
    EXPECT_FLOAT_EQ (xy.y.base.load(), 0.9f);
    EXPECT_EQ (xy.y.src2.load(), 15100);
    EXPECT_FLOAT_EQ (xy.x.base.load(), 0.5f);
}

TEST_F (RecordsFixture, BipolarSwitchRaisesTheSettingsSignalWhateverItsValue)
{
    LfoData lfo (rack);
    RndData rnd (rack);
    StepSeqData seq (rack);
    ShaperData shaper (rack);
    auto check = [this] (auto& record, bool expectedSwitch, float value) {
        // Clears whatever an earlier record or the construction left raised, as the four records
        // share one rack.
        rack.settingsChanged.take();
        record.setParamVal ("a", 1.0f);
        EXPECT_FALSE (rack.settingsChanged.isRaised()) << "only the bipolar switch signals";
        record.setParamVal ("c", value);
        EXPECT_TRUE (rack.settingsChanged.take());
        EXPECT_EQ (record.bipolar.load(), expectedSwitch);
    };
    for (float v : { 1.0f, 0.0f })
    {
        check (lfo, v > 0.5f, v);
        check (rnd, v > 0.5f, v);
        check (seq, v > 0.5f, v);
        check (shaper, v > 0.5f, v);
    }
}

struct ChoiceCase
{
    const char* name;
    float value;
    int expected;
};

class RecordChoices : public ::testing::TestWithParam<ChoiceCase>
{
protected:
    juce::UndoManager undo;
    ModSrcData rack { undo };
};

/** Every count a state can set is truncated and held to its range where it is decoded. */
TEST_P (RecordChoices, AreTruncatedAndHeldToTheirRange)
{
    const auto c = GetParam();
    const juce::String name (c.name);
    const auto kind = name.upToFirstOccurrenceOf (":", false, false);
    const auto prop = name.fromFirstOccurrenceOf (":", false, false);
    // No case expects this value, so a kind missing from the chain below fails instead of passing
    // by chance.
    int actual = -999;
    if (kind == "lfo")
    {
        LfoData r (rack);
        r.setParamVal (prop, c.value);
        actual = prop == "d" ? r.shape1.load() : r.shape2.load();
    }
    else if (kind == "twod")
    {
        TwodLfoData r;
        r.setParamVal (prop, c.value);
        actual = r.figure;
    }
    else if (kind == "envf")
    {
        EnvfData r;
        r.setParamVal (prop, c.value);
        actual = r.filterType;
    }
    else if (kind == "gate")
    {
        GateSeqData r;
        r.setParamVal (prop, c.value);
        actual = prop == "d" ? r.playOrder.load() : r.size.load();
    }
    else if (kind == "seq")
    {
        StepSeqData r (rack);
        r.setParamVal (prop, c.value);
        actual = r.stepShapes[(size_t) prop.getTrailingIntValue() - 10];
    }
    EXPECT_EQ (actual, c.expected) << c.name << " = " << c.value;
}

// Values are cut, not rounded: 3.99 gives 3, and so does 4, which is held to the top of its range.
// The range of gate:h0 starts at 1, so 0 becomes 1, while lfo:d goes down to 0.
INSTANTIATE_TEST_SUITE_P (Records, RecordChoices,
                          ::testing::Values (ChoiceCase { "lfo:d", 12.7f, 12 }, ChoiceCase { "lfo:d", -5.0f, 0 }, ChoiceCase { "lfo:e", 1.0e9f, 40 },
                                             ChoiceCase { "lfo:e", 41.0f, 40 }, ChoiceCase { "twod:c", 9.0f, 6 }, ChoiceCase { "twod:c", -0.9f, 0 },
                                             ChoiceCase { "envf:i", 3.99f, 3 }, ChoiceCase { "envf:i", 4.0f, 3 }, ChoiceCase { "gate:d", 11.0f, 10 },
                                             ChoiceCase { "gate:h0", 16.0f, 15 }, ChoiceCase { "gate:h0", 0.0f, 1 }, ChoiceCase { "gate:h0", 7.5f, 7 },
                                             ChoiceCase { "seq:i12", 8.0f, 6 }, ChoiceCase { "seq:i25", -1.0f, 0 }, ChoiceCase { "seq:i10", 3.2f, 3 }));

TEST_F (RecordsFixture, StepSequencerKeepsTheFirstStepAtOrBelowTheLast)
{
    StepSeqData seq (rack);
    seq.setParamVal ("l", 8.0f);
    // The step written last wins and pulls the other along: first 12 lifts last from 8 to 12, then
    // last 3 brings first down to 3. Both are also held to 0 to 15.
    seq.setParamVal ("k", 12.0f);
    EXPECT_EQ (seq.firstStep.load(), 12);
    EXPECT_EQ (seq.lastStep.load(), 12);
    seq.setParamVal ("l", 3.0f);
    EXPECT_EQ (seq.firstStep.load(), 3);
    EXPECT_EQ (seq.lastStep.load(), 3);
    seq.setParamVal ("k", 1.0e9f);
    EXPECT_EQ (seq.firstStep.load(), 15);
    EXPECT_EQ (seq.lastStep.load(), 15);
    seq.setParamVal ("l", -4.0f);
    EXPECT_EQ (seq.firstStep.load(), 0);
    EXPECT_EQ (seq.lastStep.load(), 0);
}

TEST_F (RecordsFixture, PerStepPropertiesNeedAStepNumberFrom10To25)
{
    StepSeqData seq (rack);
    seq.setParamVal ("h25", 0.8f);
    seq.setParamVal ("h10", 0.2f);
    seq.setParamVal ("j13", 1.0f);
    EXPECT_FLOAT_EQ (seq.stepValues[15].load(), 0.8f);
    EXPECT_FLOAT_EQ (seq.stepValues[0].load(), 0.2f);
    EXPECT_TRUE (seq.ties[3]);
    // These four are refused: 26 and 9 lie outside the range, 09 is 9 with a leading zero, and x5
    // is no number. Steps 0 and 15 were set above, so the loop looks at those between.
    seq.setParamVal ("h26", 0.5f);
    seq.setParamVal ("h9", 0.5f);
    seq.setParamVal ("h09", 0.5f);
    seq.setParamVal ("hx5", 0.5f);
    for (size_t i = 1; i < 15; ++i)
        EXPECT_EQ (seq.stepValues[i].load(), 0.0f) << i;

    GateSeqData gate;
    gate.setParamVal ("g17", 1.0f);
    gate.setParamVal ("g7", 1.0f);
    EXPECT_TRUE (gate.stepOn[7]);
    // g17 means index 17 - 10 = 7, and the count proves that no other step is on.
    int on = 0;
    for (auto& s : gate.stepOn)
        on += s ? 1 : 0;
    EXPECT_EQ (on, 1);
}

TEST_F (RecordsFixture, ShaperChangeSignalIsAnyNameStartingWithZ)
{
    ShaperData shaper (rack);
    EXPECT_TRUE (shaper.reloadPoints.take()) << "a new record asks for its curve";
    shaper.setParamVal ("S1", 0.5f); // point texts reach the record and are ignored
    EXPECT_FALSE (shaper.reloadPoints.isRaised());
    shaper.setParamVal ("Z", 0.0f);
    EXPECT_TRUE (shaper.reloadPoints.take());
    // The name alone raises the signal, so even NaN does, although other settings ignore such a
    // value.
    shaper.setParamVal ("Zanything", notANumber);
    EXPECT_TRUE (shaper.reloadPoints.take());
}

//==============================================================================
TEST_F (RecordsFixture, RackRoutesASettingByKindAndInstance)
{
    rack.setParamVal ("a_A3", 0.0f);
    EXPECT_FALSE (rack.lfoRecs[3].power);
    EXPECT_TRUE (rack.lfoRecs[2].power);
    rack.setParamVal ("d_C7", 1.0f);
    EXPECT_TRUE (rack.rndRecs[7].linear);
    rack.setParamVal ("a_H2", 0.0f);
    EXPECT_FALSE (rack.shaperRecs[2].power);
    rack.setParamVal ("a_I1", 0.0f);
    EXPECT_FALSE (rack.kindIRecs[1].power);
    rack.setParamVal ("e_I0", 0.4f);
    EXPECT_FLOAT_EQ (rack.kindIRecs[0].params[3].base.load(), 0.4f);

    // Instances past a kind's records, negative ones and unknown kinds change nothing.
    rack.setParamVal ("a_A8", 0.0f);
    rack.setParamVal ("a_A-1", 0.0f);
    rack.setParamVal ("a_E4", 0.0f);
    rack.setParamVal ("a_J0", 0.0f);
    rack.setParamVal ("a_", 0.0f);
    // Only instance 3 was switched off above. If 8 or -1 were clamped to a valid instance, the
    // last or first LFO would be off too.
    for (size_t i = 0; i < rack.lfoRecs.size(); ++i)
        EXPECT_EQ (rack.lfoRecs[i].power.load(), i != 3) << i;
    for (auto& r : rack.xyRecs)
        EXPECT_TRUE (r.power);
}

TEST_F (RecordsFixture, DisplayCodesPickARecordAndAnOutput)
{
    // A code is kind * 1000 + instance * 10 + output, so 4023 is kind 4, instance 2, output 3.
    // Numbers a little past the end are held to the last entry: 9095 asks for instance 9 and
    // output 5 and reads gateSeqRecs[3].display[1]. Each display gets its own value, so a wrong
    // pick shows.
    rack.lfoRecs[0].display[0] = 0.11f;
    rack.lfoRecs[7].display[2] = 0.12f;
    rack.rndRecs[3].display[0] = 0.21f;
    rack.xyRecs[2].display[1] = 0.41f;
    rack.gateSeqRecs[3].display[1] = 0.91f;
    rack.kindIRecs[1].display[3] = 0.81f;
    rack.envfRecs[1].display[3] = 0.31f;
    EXPECT_FLOAT_EQ (rack.getModDispVal (1000), 0.11f);
    EXPECT_FLOAT_EQ (rack.getModDispVal (1079), 0.12f) << "the output is held to the record's displays";
    EXPECT_FLOAT_EQ (rack.getModDispVal (2050), 0.21f) << "random instances past 3 read the fourth record";
    EXPECT_FLOAT_EQ (rack.getModDispVal (4023), 0.41f) << "an XY output above 0 reads its second display";
    EXPECT_FLOAT_EQ (rack.getModDispVal (9095), 0.91f);
    EXPECT_FLOAT_EQ (rack.getModDispVal (8093), 0.81f);
    EXPECT_FLOAT_EQ (rack.getModDispVal (3013), 0.31f);
    // These three codes pick no record and read 0 instead of being held to the nearest one.
    EXPECT_EQ (rack.getModDispVal (8512), 0.0f);
    EXPECT_EQ (rack.getModDispVal (-1000), 0.0f);
    EXPECT_EQ (rack.getModDispVal (999), 0.0f);
}

TEST_F (RecordsFixture, RebuildRequestRaisesTheFlagsAndCallsTheHost)
{
    int calls = 0;
    rack.onRebuildRequest = [&calls] { ++calls; };
    // The callback runs inside the call, with no message loop needed, so the count can be checked
    // at once. The argument decides whether the states are to be reloaded too.
    rack.requestRebuild (false);
    EXPECT_EQ (calls, 1);
    EXPECT_TRUE (rack.listChanged.take());
    EXPECT_FALSE (rack.reloadStates.isRaised());
    rack.requestRebuild (true);
    EXPECT_EQ (calls, 2);
    EXPECT_TRUE (rack.listChanged.take());
    EXPECT_TRUE (rack.reloadStates.take());

    // A new order asks the host once, 100 ms after the last change.
    juce::ValueTree tree ("mastertree");
    rack.setValueTreeToCashedVt (tree);
    // The order is text in the tree: a MOD: prefix, then source ids with spaces between. The rack
    // was handed the tree before this change and still has to see it.
    tree.setProperty ("Z_b", "MOD:10100 13101", nullptr);
    // Two requests in a row must end in one call, taking the count from 2 to 3. The 250 ms of
    // message loop leave room for the delay to run out.
    rack.updateModOrder();
    rack.updateModOrder();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (250);
    EXPECT_EQ (calls, 3);
    EXPECT_TRUE (rack.listChangedGui.take());
    EXPECT_EQ (rack.getModIds(), (std::vector<int> { 10100, 13101 }));
}
