/*
 * Drives MasterData, its lanes and its modulation source list the way the program does: a property
 * changes on the state tree, the tree's listener callback runs within the same call, and the test
 * reads the plain value or flag it should have reached. Some tests skip the tree and call the
 * dispatcher or the order parser directly. Flags are lowered by take() and only looked at by
 * isRaised(), so the order of these checks matters. The modulation order alone is delivered late,
 * through a timer, and needs a running message loop.
 */
#include <gtest/gtest.h>

#include "core/MasterData.h"
#include "core/OrderStrings.h"

namespace
{
struct DataFixture : ::testing::Test
{
    juce::UndoManager um;
    // Built from um, so um has to stay declared above it.
    MasterData data { um };
    juce::ValueTree tree { "mastertree" };

    void SetUp() override
    {
        // The data, its source list and each lane get the same tree before the listener goes on,
        // so no change can arrive while one of them is still without it.
        data.setValueTreeToCashedVt (tree);
        data.modSrcData.setValueTreeToCashedVt (tree);
        for (auto& lane : data.fxData)
            lane.setValueTreeToCashedVt (tree);
        tree.addListener (&data);
    }
    void TearDown() override { tree.removeListener (&data); }
};
} // namespace

TEST_F (DataFixture, RootPropertiesReachTheGlobalValues)
{
    tree.setProperty ("Z_a", 1, nullptr);
    EXPECT_EQ (data.bandMode, 1);
    // take() also lowers the flag, so each later check proves that its own property raised it
    // again.
    EXPECT_TRUE (data.checkLatency.take());
    tree.setProperty ("Z_g", 1, nullptr);
    EXPECT_EQ (data.twoBandRoute, 1);
    EXPECT_TRUE (data.checkLatency.take());
    tree.setProperty ("Z_h", 3, nullptr);
    EXPECT_EQ (data.oneBandRoute, 3);
    EXPECT_TRUE (data.checkLatency.take());
    tree.setProperty ("Z_d", 0.25f, nullptr);
    // A crossover move changes a value but must not ask for a latency check; the flag is down here
    // because the three routing checks above took it.
    EXPECT_FALSE (data.checkLatency.isRaised());
    EXPECT_FLOAT_EQ (data.xover1, 0.25f);

    // A removed property reads 0: one band.
    tree.removeProperty ("Z_a", nullptr);
    EXPECT_EQ (data.bandMode, 0);
}

TEST_F (DataFixture, UnitChildrenAndInterfacePropertiesChangeNothing)
{
    juce::ValueTree unit ("F10100");
    tree.appendChild (unit, nullptr);
    unit.setProperty ("a", 0, nullptr);
    // A listener on the root also hears changes in its children. This one carries the name of the
    // band mode property but sits on a unit, so it has to be ignored: the mode stays at 2 instead
    // of going to 0.
    unit.setProperty ("Z_a", 0, nullptr);
    EXPECT_EQ (data.bandMode, 2);
    tree.setProperty ("viewposfactorx", 0.7, nullptr);
    tree.setProperty ("Z_f", 2, nullptr);
    EXPECT_EQ (data.bandMode, 2);
    EXPECT_FALSE (data.checkLatency.isRaised());
}

TEST_F (DataFixture, DispatchTable)
{
    struct Row { const char* id; float value; std::function<bool (MasterData&)> check; };
    // Besides the routing of ids, the rows pin the edges. A switch is on only above one half: 0.5
    // leaves the mute off, 0.51 sets it. Macro letters outside the range end at the nearest macro,
    // so A_z lands on index 7 like A_h, and A_1 on index 0. Gains are held within -60 to 6, so 12
    // becomes 6 and -80 becomes -60. Band mode 7 becomes 2, route -3 becomes 0, crossover 2
    // becomes 1, and a NaN crossover becomes 0.3333.
    const Row rows[] = {
        { "C_d", 0.75f, [] (MasterData& d) { return d.fxData[0].gain == 0.75f; } },
        { "C_n", 0.3f, [] (MasterData& d) { return d.fxData[1].mix == 0.3f; } },
        { "C_a", 0.5f, [] (MasterData& d) { return ! d.fxData[0].mute; } },
        { "C_i", 0.51f, [] (MasterData& d) { return d.fxData[2].mute.load(); } },
        { "C_k", 1.0f, [] (MasterData& d) { return d.fxData[2].bypass.load(); } },
        { "C_f", 1.0f, [] (MasterData& d) { return d.fxData[1].solo.load(); } },
        { "A_h", 0.4f, [] (MasterData& d) { return d.macroVals[7] == 0.4f; } },
        { "A_z", 0.6f, [] (MasterData& d) { return d.macroVals[7] == 0.6f; } },
        { "A_1", 0.2f, [] (MasterData& d) { return d.macroVals[0] == 0.2f; } },
        { "Z_p", 0.4f, [] (MasterData& d) { return d.masterMix == 0.4f; } },
        { "Z_q", 0.5f, [] (MasterData& d) { return ! d.masterPower; } },
        { "Z_i", 12.0f, [] (MasterData& d) { return d.inGain == 6.0f; } },
        { "Z_j", -80.0f, [] (MasterData& d) { return d.outGain == -60.0f; } },
        { "Z_a", 7.0f, [] (MasterData& d) { return d.bandMode == 2; } },
        { "Z_h", -3.0f, [] (MasterData& d) { return d.oneBandRoute == 0; } },
        { "Z_d", std::nanf (""), [] (MasterData& d) { return d.xover1 == 0.3333f; } },
        { "Z_e", 2.0f, [] (MasterData& d) { return d.xover2 == 1.0f; } },
    };
    for (const auto& r : rows)
    {
        // A new object per row, so that a row cannot pass on a value left by an earlier one. It
        // has no tree attached; setParamVal works from the id and the number.
        MasterData fresh (um);
        fresh.setParamVal (r.id, r.value);
        EXPECT_TRUE (r.check (fresh)) << r.id << " = " << r.value;
    }
}

TEST_F (DataFixture, LaneOrderPropertiesReachTheirLane)
{
    tree.setProperty ("Z_c1", "FX:10100 24101", nullptr);
    EXPECT_EQ (data.fxData[1].getFxOrder(), (std::vector<int> { 10100, 24101 }));
    EXPECT_TRUE (data.fxData[1].orderChanged.take());

    data.setParamVal ("Z_c7", 0.0f); // a digit beyond 2 selects lane 2
    EXPECT_TRUE (data.fxData[2].orderChanged.take());
    data.setParamVal ("Z_cx", 0.0f); // a letter selects lane 0
    EXPECT_TRUE (data.fxData[0].orderChanged.take());

    tree.removeProperty ("Z_c1", nullptr);
    EXPECT_TRUE (data.fxData[1].getFxOrder().empty());
    // Losing the property counts as a change too: the order becomes empty and the flag goes up
    // again after the take() above.
    EXPECT_TRUE (data.fxData[1].orderChanged.isRaised());

    // The published copy matches what the message thread parsed.
    tree.setProperty ("Z_c0", "FX:30100 31100 32100", nullptr);
    int ids[8];
    int n = 0;
    // ids is uninitialised, so the test must stop here if the read fails.
    ASSERT_TRUE (data.fxData[0].getPublishedOrder().tryRead (ids, 8, n));
    EXPECT_EQ (n, 3);
    EXPECT_EQ (ids[2], 32100);
}

TEST (OrderStrings, ParseAndWrite)
{
    using qx::order::parse;
    // The second argument is the number of leading characters to skip, 3 for "FX:" and 4 for
    // "MOD:".
    EXPECT_TRUE (parse ("FX:", 3).empty());
    EXPECT_TRUE (parse ("", 3).empty());
    EXPECT_EQ (parse ("FX:10100 24101", 3), (std::vector<int> { 10100, 24101 }));
    // A doubled space encloses an empty entry, which reads as 0 rather than being dropped.
    EXPECT_EQ (parse ("FX:10100  24101", 3), (std::vector<int> { 10100, 0, 24101 }));
    // The prefix is skipped by length, not compared: without the colon the first digit goes too,
    // and "0100" reads as 100.
    EXPECT_EQ (parse ("FX10100", 3), (std::vector<int> { 100 }));
    // Tabs and line ends separate like spaces, text without digits reads as 0, and a number too
    // large for an int stops at the int maximum.
    EXPECT_EQ (parse ("FX:abc\t-5\n99999999999999", 3), (std::vector<int> { 0, -5, 2147483647 }));
    EXPECT_EQ (parse ("MOD:10100 13101", 4), (std::vector<int> { 10100, 13101 }));
    EXPECT_EQ (qx::order::writeFx ({}), "FX:");
    EXPECT_EQ (qx::order::writeFx ({ 10100, 24101 }), "FX:10100 24101");
    EXPECT_EQ (qx::order::writeMod ({ 10100 }), "MOD:10100");
}

TEST_F (DataFixture, ModulationOrderRaisesItsFlagsOnceAfterABurstOfChanges)
{
    // The flags wait for the order to rest (a 100 ms timer restarted by every change). The
    // framework's timers may fire a few tens of milliseconds early on a loaded machine, so the
    // test checks what the debounce is for: nothing is raised by the change itself, the flags are
    // raised once for the whole burst, with its final order, and not again.
    auto* mm = juce::MessageManager::getInstance();
    tree.setProperty ("Z_b", "MOD:10100", nullptr);
    EXPECT_FALSE (data.modSrcData.listChanged.isRaised());
    // Far shorter than the 100 ms wait, so the next change restarts the timer before it runs out.
    mm->runDispatchLoopUntil (20);
    tree.setProperty ("Z_b", "MOD:10100 13101", nullptr);
    mm->runDispatchLoopUntil (20);
    tree.setProperty ("Z_b", "MOD:10100 13101 11100", nullptr);
    EXPECT_FALSE (data.modSrcData.listChanged.isRaised());

    const double deadline = juce::Time::getMillisecondCounterHiRes() + 2000.0;
    // Short slices end the wait soon after the flag goes up; the deadline keeps a flag that never
    // rises from hanging the test.
    while (! data.modSrcData.listChanged.isRaised() && juce::Time::getMillisecondCounterHiRes() < deadline)
        mm->runDispatchLoopUntil (2);
    EXPECT_TRUE (data.modSrcData.listChanged.take());
    // The second flag is still up after the first was taken, so two readers can each take their
    // own.
    EXPECT_TRUE (data.modSrcData.listChangedGui.take());
    EXPECT_EQ (data.modSrcData.getModIds(), (std::vector<int> { 10100, 13101, 11100 }));
    // More than twice the timer's period, so a timer that kept running would raise the lowered
    // flags again.
    mm->runDispatchLoopUntil (250);
    EXPECT_FALSE (data.modSrcData.listChanged.isRaised());
    EXPECT_FALSE (data.modSrcData.listChangedGui.isRaised());
}

TEST_F (DataFixture, ShaperPointsKeepTheirOrderAndSnapTheFirstX)
{
    // The first x of 0.004 is close enough to the left edge to be stored as 0; the 0.006 used
    // further down is not and stays as given.
    std::vector<std::tuple<float, float, float>> pts { { 0.004f, 0.0f, 0.0f }, { 0.5f, 1.0f, 0.2f }, { 1.0f, 0.0f, 0.0f } };
    data.setModShpList (pts, 18100);
    std::tuple<float, float, float> out[8];
    ASSERT_EQ (data.getModShpList (18100, out, 8), 3);
    EXPECT_EQ (std::get<0> (out[0]), 0.0f);
    EXPECT_EQ (std::get<2> (out[1]), 0.2f);
    pts[0] = { 0.006f, 0.0f, 0.0f };
    data.setModShpList (pts, 18100);
    data.getModShpList (18100, out, 8);
    EXPECT_EQ (std::get<0> (out[0]), 0.006f);
    // An empty list replaces the stored points instead of being ignored.
    std::vector<std::tuple<float, float, float>> none;
    data.setModShpList (none, 18100);
    EXPECT_EQ (data.getModShpList (18100, out, 8), 0);
}
