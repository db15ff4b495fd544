/*
 * Renders modulation sources block by block through SourceHarness and checks what they publish:
 * LFO, random, XY pad and MIDI sources, after direct checks of the wave tables they can play. A
 * test sets properties on the source's tree child or host fields such as bpm, ppqPos and lastNote
 * in the data model, renders, then reads value, display or flag. Several parameters glide to a new
 * setting, so many tests render a settling stretch before they measure. Display sub-key 50 carries
 * the phase for the LFO and random sources, but the published value for the note and controller
 * sources.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "SourceHarness.h"
#include "TestSignals.h"
#include "modulation/QxRndEngine.h"
#include "modulation/WaveTables.h"

using namespace qxtest;

namespace
{
// The pad publishes its second output at its id + 1000, which the tests reach by passing 1000 as
// the offset to value and flag.
constexpr int lfoId = 10100, rndId = 13100, xyId = 15100;
constexpr int noteId = 21100, veloId = 22100, ccId = 23100, wheelId = 24100;

/** Cycles the source's phase display advanced over numSamples (blocks of blockSize), counted
    after a settling stretch so that the start-up glide of the rate is left out. */
double measureCycles (SourceHarness& h, int numSamples, int blockSize, int settleSamples)
{
    h.run (settleSamples, blockSize);
    double cycles = 0.0;
    float last = h.display (50);
    for (int done = 0; done < numSamples; done += blockSize)
    {
        h.block (std::min (blockSize, numSamples - done));
        const float p = h.display (50);
        // A phase below the last one means the cycle wrapped: from 0.9 to 0.1 adds 0.1 + 1 - 0.9 =
        // 0.2. Only one wrap per block can be seen, so a block must be shorter than a cycle; at 20
        // Hz and 44100 Hz that is 2205 samples against blocks of 512.
        cycles += p >= last ? p - last : p + 1.0f - last;
        last = p;
    }
    return cycles;
}

// The keys are full keys of the value map, while the display map is scanned by sub-key, 0 to 59,
// for the harness's own source only.
bool mapsAreFinite (const SourceHarness& h, std::initializer_list<int> keys)
{
    for (int k : keys)
        if (! std::isfinite (h.data.modVals.get (k)))
            return false;
    for (int sub = 0; sub < 60; ++sub)
        if (! std::isfinite (h.display (sub)))
            return false;
    return true;
}
} // namespace

//==============================================================================
TEST (WaveTables, RampsReadTheirEndPointsAtTheEdgesOfTheCycle)
{
    juce::SharedResourcePointer<WaveTables> tables;
    EXPECT_FLOAT_EQ (tables->valueAt (13, 0.0f), 0.0f);
    // The end of the cycle must read the last table point and not wrap to the first, which would
    // give 0 here.
    EXPECT_FLOAT_EQ (tables->valueAt (13, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ (tables->valueAt (14, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ (tables->valueAt (14, 1.0f), 0.0f);
    // The input is clamped to one cycle.
    EXPECT_FLOAT_EQ (tables->valueAt (13, 1.7f), 1.0f);
    EXPECT_FLOAT_EQ (tables->valueAt (13, -0.3f), 0.0f);
}

TEST (WaveTables, EveryShapeStaysWithinZeroToOne)
{
    juce::SharedResourcePointer<WaveTables> tables;
    for (int s = 1; s <= WaveTables::numShapes; ++s)
        for (int i = 0; i <= 1000; ++i)
        {
            // These positions mostly fall between table points, so interpolated values are checked
            // as well as stored ones.
            const float v = tables->valueAt (s, (float) i / 1000.0f);
            ASSERT_GE (v, -1.0e-6f) << "shape " << s;
            ASSERT_LE (v, 1.0f + 1.0e-6f) << "shape " << s;
        }
}

TEST (WaveTables, UpDownUpShapeIsContinuousAtItsCorners)
{
    // Shape 15 meets at 0.65 around p = 0.35 and at 0.35 around p = 0.65; shape 16 mirrors it.
    for (float p : { 0.35f, 0.65f })
    {
        const float expected15 = p < 0.5f ? 0.65f : 0.35f;
        // Calls the shape function itself: a table lookup would spread a jump over one interval
        // and could make a broken corner look continuous.
        EXPECT_NEAR (WaveTables::shapeFunction (15, p - 1.0e-4f), expected15, 1.0e-3f);
        EXPECT_NEAR (WaveTables::shapeFunction (15, p + 1.0e-4f), expected15, 1.0e-3f);
        EXPECT_NEAR (WaveTables::shapeFunction (16, p - 1.0e-4f), 1.0f - expected15, 1.0e-3f);
        EXPECT_NEAR (WaveTables::shapeFunction (16, p + 1.0e-4f), 1.0f - expected15, 1.0e-3f);
    }
}

TEST (WaveTables, SquareStepIsSpreadOverOneTableInterval)
{
    juce::SharedResourcePointer<WaveTables> tables;
    // Table points lie 1 / 127 apart, and 0.5 is 63.5 / 127, midway between these two neighbours,
    // so interpolation reads half of the step there.
    const float below = 63.0f / 127.0f, above = 64.0f / 127.0f;
    EXPECT_FLOAT_EQ (tables->valueAt (17, below), 0.0f);
    EXPECT_FLOAT_EQ (tables->valueAt (17, above), 1.0f);
    EXPECT_NEAR (tables->valueAt (17, 0.5f), 0.5f, 1.0e-4f);
    EXPECT_NEAR (tables->valueAt (18, 0.5f), 0.5f, 1.0e-4f);
}

TEST (WaveTables, CosinePowerShapesEndWhereTheirCurveLeavesThem)
{
    // sin (pi cos (1)^k) at the end of the cycle for k = 2, 4, 8, 16.
    juce::SharedResourcePointer<WaveTables> tables;
    // For k = 2: cos (1) = 0.5403, squared 0.2919, times pi 0.917, whose sine is 0.794. The
    // tolerances shrink along with the values, so that the small ones are still tested.
    EXPECT_NEAR (tables->valueAt (36, 1.0f), 0.794f, 2.0e-3f);
    EXPECT_NEAR (tables->valueAt (37, 1.0f), 0.265f, 2.0e-3f);
    EXPECT_NEAR (tables->valueAt (38, 1.0f), 0.0228f, 2.0e-4f);
    EXPECT_NEAR (tables->valueAt (39, 1.0f), 0.000166f, 2.0e-5f);
    EXPECT_NEAR (tables->valueAt (36, 0.0f), 0.0f, 1.0e-6f);
}

TEST (WaveTables, RepeatedShapesHaveTheirOwnEqualTables)
{
    juce::SharedResourcePointer<WaveTables> tables;
    for (auto [a, b] : { std::pair { 26, 29 }, { 11, 34 }, { 10, 35 }, { 13, 40 } })
        for (int i = 0; i <= 100; ++i)
            EXPECT_FLOAT_EQ (tables->valueAt (a, i / 100.0f), tables->valueAt (b, i / 100.0f));
    // Equal values are not enough here: the addresses must differ, so neither shape is an alias of
    // the other.
    EXPECT_NE (&tables->shape (13), &tables->shape (40));
}

//==============================================================================
struct RateCase
{
    double sampleRate;
    int blockSize;
    double hz;
};

class LfoRate : public ::testing::TestWithParam<RateCase>
{
};

TEST_P (LfoRate, FreeRateFollowsTheRateCurve)
{
    const auto c = GetParam();
    SourceHarness h (lfoId, { { "f0", lfoRateValue (c.hz) } }, c.sampleRate, c.blockSize);
    const int seconds = 4;
    // Fractions of a cycle are summed, not whole wraps, so even 0.1 Hz can be measured in four
    // seconds, from 0.4 of a cycle. At 20 Hz the sum must be 80 within 0.4.
    const double cycles = measureCycles (h, seconds * (int) c.sampleRate, c.blockSize, (int) (0.1 * c.sampleRate));
    EXPECT_NEAR (cycles / seconds, c.hz, c.hz * 0.005);
}

// The block sizes include a single sample and 37, which does not divide the 88200 samples of its
// run, so that run ends with a shorter block.
INSTANTIATE_TEST_SUITE_P (Sources, LfoRate,
                          ::testing::Values (RateCase { 48000.0, 128, 1.0 }, RateCase { 22050.0, 37, 1.0 }, RateCase { 44100.0, 512, 20.0 },
                                             RateCase { 96000.0, 1, 5.0 }, RateCase { 192000.0, 64, 0.5 }, RateCase { 48000.0, 128, 0.1 }));

TEST (Lfo, SyncedRateIsANoteValueOfTheHostTempo)
{
    // Note-length index 10 is one bar: 0.5 Hz at 120 bpm, 1 Hz at 240 bpm; index 5 is six bars.
    for (auto [index, bpm, hz] : { std::tuple { 10, 120.0f, 0.5 }, { 10, 240.0f, 1.0 }, { 5, 120.0f, 1.0 / 12.0 }, { 16, 90.0f, 1.5 } })
    {
        // Property "b" at 1 turns sync on, and "f0" then picks a note length instead of a rate in
        // Hz. Index 16 at 90 bpm gives 90 / 60 = 1.5 Hz, one cycle per beat; index 5 lasts six
        // bars of 2 s at 120 bpm, so 1 / 12 Hz.
        SourceHarness h (lfoId, { { "b", 1 }, { "f0", noteValue (index) } });
        h.data.bpm = bpm;
        const double cycles = measureCycles (h, 4 * 48000, 128, 4800);
        EXPECT_NEAR (cycles / 4.0, hz, hz * 0.005) << "index " << index << " at " << bpm;
    }
}

TEST (Lfo, SyncedUnmodulatedRateFollowsTheHostPositionWhilePlaying)
{
    // One bar per cycle at 120 bpm: song position 2 quarters is half a cycle.
    SourceHarness h (lfoId, { { "b", 1 }, { "f0", noteValue (10) } });
    h.data.isPlaying = true;
    h.run (4800); // let the rate reach its target
    h.data.ppqPos = 2.0f;
    // A block of one sample moves the phase only 0.5 / 48000, about 1e-5 of a cycle, past the
    // aligned position. A full block would add more than the tolerance allows.
    h.block (1);
    EXPECT_NEAR (h.display (50), 0.5f + 0.125f / 24000.0f, 1.0e-4f);
    h.data.ppqPos = 7.0f; // a jump: 1.75 cycles
    h.block (1);
    EXPECT_NEAR (h.display (50), 0.75f, 1.0e-4f);
    // Stopped, it runs on from where it was.
    h.data.isPlaying = false;
    // A position of 0 would put the phase at 0 if it were still followed, so staying at 0.75 shows
    // that it is ignored while stopped.
    h.data.ppqPos = 0.0f;
    h.block (1);
    EXPECT_NEAR (h.display (50), 0.75f, 1.0e-4f);
}

TEST (Lfo, SyncedModulatedRateIsNeverRealignedAfterTheFirstBlock)
{
    // A slot with a source id and a depth makes the rate modulated, whatever the source's value.
    SourceHarness h (lfoId, { { "b", 1 }, { "f0", noteValue (10) }, { "f1", 10101 }, { "f2", 50 } });
    h.data.isPlaying = true;
    h.run (4800);
    const float before = h.display (50);
    // This position pulls an unmodulated synced LFO to half a cycle. Here the phase may only move
    // on by one sample at 0.5 Hz.
    h.data.ppqPos = 2.0f;
    h.block (1);
    EXPECT_NEAR (h.display (50), before + 0.5f / 48000.0f, 1.0e-5f);
}

TEST (Lfo, FreeRateIsPlacedOnceFromTheHostPosition)
{
    // First block: phase = frac ((ppq + 0.05) x cycles per beat); 1 Hz at 120 bpm is 0.5 cycles per beat.
    for (auto [ppq, expected] : { std::pair { 3.0f, 0.525f }, { 0.0f, 0.025f }, { -2.0f, 0.0f } })
    {
        // For ppq 3 the product is 3.05 x 0.5 = 1.525, so the phase is 0.525. For ppq -2 it is
        // -0.975, and a negative result starts the cycle at 0 instead of wrapping to 0.025.
        SourceHarness h (lfoId, { { "f0", lfoRateValue (1.0) } }, 48000.0, 1);
        h.data.ppqPos = ppq;
        h.block (1);
        // The tolerance covers the rate table's interpolation (about 3e-4 Hz at 1 Hz).
        EXPECT_NEAR (h.display (50), expected, 1.0e-3f) << "ppq " << ppq;
        h.data.ppqPos = ppq + 8.0f; // later positions do not move a free LFO
        h.block (1);
        EXPECT_NEAR (h.display (50), expected, 1.0e-3f);
    }
}

TEST (Lfo, LevelRisesFromZeroOver512SamplesAfterPrepare)
{
    // Shape 18 is 1 for the first half cycle; a slow LFO stays there for this test.
    SourceHarness h (lfoId, { { "d", 18 }, { "f0", 0.0f }, { "h0", 1.0f } }, 48000.0, 32);
    for (int k = 1; k <= 20; ++k)
    {
        h.block (32);
        // Blocks of 32 publish their last sample, so block k shows the level after 32 k samples:
        // block 8 gives 256 / 512 = 0.5, and from block 16 on it stays at the top of 0.9999999.
        const float expected = juce::jmin (1.0f, 32.0f * (float) k / 512.0f) * 0.9999999f;
        EXPECT_NEAR (h.value(), expected, 2.0e-3f) << "block " << k;
    }
}

TEST (Lfo, LevelAtZeroIsNeverQuiteSilent)
{
    SourceHarness h (lfoId, { { "d", 18 }, { "f0", 0.0f }, { "h0", 0.0f } });
    // 2048 samples take the level past its 512-sample glide. Shape 18 is 1 here, so the published
    // value is the level itself, held at its lower limit of 1e-7.
    h.run (2048);
    EXPECT_NEAR (h.value(), 1.0e-7f, 1.0e-9f);
}

TEST (Lfo, MorphCrossFadesTheTwoWaves)
{
    // Wave 1 a rising ramp (13), wave 2 a falling ramp (14): at morph m the output is
    // (1 - m) p + m (1 - p); at the ends the other wave keeps a share of 1e-7.
    for (float morph : { 0.0f, 0.25f, 1.0f })
    {
        SourceHarness h (lfoId, { { "d", 13 }, { "e", 14 }, { "g0", morph }, { "f0", lfoRateValue (3.0) } });
        h.run (4096);
        const float m = juce::jlimit (1.0e-7f, 0.9999999f, morph);
        const float* out = h.output();
        // The displayed phase belongs to the last sample of the block, so it must be paired with
        // out[127]. With m = 0.25 and p = 0.2 the mix is 0.75 x 0.2 + 0.25 x 0.8 = 0.35.
        const float p = h.display (50);
        const float expected = (1.0f - m) * p + m * (1.0f - p);
        EXPECT_NEAR (out[127] / 0.9999999f, expected, 2.0e-4f) << "morph " << morph;
    }
}

TEST (Lfo, ShapeZeroPlaysShapeOneAndPhaseOffsetsWrap)
{
    // Each call builds a new source, so two renders can be compared value for value, 375 blocks
    // each, without state left over from the other.
    auto render = [] (std::initializer_list<std::pair<const char*, juce::var>> props) {
        SourceHarness h (lfoId, props);
        return h.run (48000);
    };
    EXPECT_EQ (render ({ { "d", 0 } }), render ({ { "d", 1 } }));
    // The offsets 0.25, 1.25 and -0.75 are exact in binary, so wrapping them to one cycle loses
    // nothing and the results can be compared for equality.
    const auto quarter = render ({ { "d", 13 }, { "i", 0.25 } });
    EXPECT_EQ (quarter, render ({ { "d", 13 }, { "i", 1.25 } }));
    EXPECT_EQ (quarter, render ({ { "d", 13 }, { "i", -0.75 } }));
    EXPECT_NE (quarter, render ({ { "d", 13 } }));
    EXPECT_EQ (render ({ { "d", 13 }, { "i", 2 } }), render ({ { "d", 13 } }));
}

TEST (Lfo, BipolarOutputStaysWithinHalfAroundZero)
{
    SourceHarness h (lfoId, { { "c", 1 }, { "d", 5 }, { "f0", lfoRateValue (7.0) } });
    float lo = 1.0f, hi = -1.0f;
    for (float v : h.run (48000))
    {
        lo = std::min (lo, v);
        hi = std::max (hi, v);
        const float shown = h.display (51);
        ASSERT_GE (shown, 0.0f);
        ASSERT_LE (shown, 1.0f);
    }
    // The inner limits show that the wave uses nearly its whole swing, the outer ones that it
    // never leaves it; a source stuck at 0 would pass the outer pair alone.
    EXPECT_LT (lo, -0.45f);
    EXPECT_GT (hi, 0.45f);
    EXPECT_GE (lo, -0.5f);
    EXPECT_LE (hi, 0.5f);
    EXPECT_EQ (h.flag(), 1);
    EXPECT_EQ (h.display (52), 1.0f);
}

TEST (Lfo, PublishesSample35OrTheLastOfAShorterBlock)
{
    SourceHarness h (lfoId, { { "d", 13 }, { "f0", lfoRateValue (2.0) } });
    h.run (2048);
    for (int n : { 1, 20, 36, 37, 128 })
    {
        const float v = h.block (n);
        // output() shows the block rendered last, so it has to be read after block(). For n = 20
        // the index is 19; for 36, 37 and 128 it is 35.
        EXPECT_EQ (v, h.output()[std::min (n, 36) - 1]) << n;
    }
}

TEST (Lfo, PowerOffPublishesZeroAndHoldsThePhase)
{
    SourceHarness h (lfoId, { { "d", 13 }, { "f0", lfoRateValue (2.0) } });
    h.run (4800);
    ASSERT_GT (h.value(), 0.0f);
    h.set ("a", 0);
    h.block();
    // Read after one block with the power off, so the comparison further down covers only blocks
    // in which the phase has to stand still.
    const float phase = h.display (50);
    EXPECT_EQ (h.value(), 0.0f);
    EXPECT_EQ (h.output()[0], 0.0f);
    h.run (4800);
    EXPECT_EQ (h.display (50), phase);
    h.set ("a", 1);
    h.block();
    // The 4800 samples at 2 Hz carried the ramp on by 0.2 of a cycle, and the held phase lets the
    // output return above 0 in the first block.
    EXPECT_GT (h.value(), 0.0f);
}

TEST (Lfo, ModulatedParameterReadsOtherSourcesAndPublishesItsOffset)
{
    // Morph "g" modulated by source 13100 at depth 50: offset 0.5 x the source's value.
    SourceHarness h (lfoId, { { "d", 13 }, { "e", 14 }, { "g0", 0.0f }, { "g1", 13100 }, { "g2", 50 } });
    // Writing to the map stands in for another source publishing its value. Depth 50 counts as
    // 0.5, so 0.6 gives an offset of 0.3, and 5.0 would give 2.5 if it were not held to 1.
    h.data.modVals.set (13100, 0.6f);
    h.block();
    EXPECT_NEAR (h.display (1), 0.3f, 1.0e-6f);
    EXPECT_EQ (h.display (0), 0.0f);
    h.data.modVals.set (13100, 5.0f); // the offset is held to -1..1
    h.block();
    EXPECT_NEAR (h.display (1), 1.0f, 1.0e-6f);
}

TEST (Lfo, HostileSettingsKeepEveryValueFinite)
{
    SourceHarness h (lfoId, { { "d", 1e9 }, { "e", -7 }, { "f0", 1e30 }, { "g0", -1e30 }, { "h0", 1e20 }, { "i", 1e30 }, { "j", -1e30 } });
    // One source goes through these tempos in turn, with an ordinary 10 bpm after the NaN, so a
    // NaN that stuck in its state would still show in the last round.
    for (float bpm : { 0.0f, 1.0e9f, std::numeric_limits<float>::quiet_NaN(), 10.0f })
    {
        h.data.bpm = bpm;
        h.data.isPlaying = true;
        h.data.ppqPos = 1.0e12f;
        h.set ("b", 1);
        h.run (1024);
        h.set ("b", 0);
        h.run (1024);
        ASSERT_TRUE (mapsAreFinite (h, { lfoId }));
        ASSERT_TRUE (allFinite (h.output(), 128));
    }
    // The source is in free mode at this point, so the NaN goes through the rate curve and not
    // through the choice of a note length.
    h.set ("f0", std::numeric_limits<double>::quiet_NaN());
    h.run (1024);
    EXPECT_TRUE (mapsAreFinite (h, { lfoId }));
}

TEST (Sources, RatesAtBothEndsAndWildTemposKeepRandomAndXyFinite)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    SourceHarness rnd (rndId, { { "d", 1 }, { "e0", 1e30 }, { "f0", -1e30 }, { "g0", 1e30 } }, 22050.0, 512);
    SourceHarness xy (xyId, { { "b0", 1e30 }, { "c0", -1e30 } }, 192000.0, 7);
    for (auto* h : { &rnd, &xy })
        for (float bpm : { 0.0f, 1.0e9f, nan, 120.0f })
            for (float rate : { 0.0f, 1.0f })
            {
                h->data.bpm = bpm;
                h->data.isPlaying = true;
                // The ordinary tempo is paired with a position before the start of the song, the
                // wild tempos with a huge one.
                h->data.ppqPos = bpm == 120.0f ? -3.0f : 1.0e12f;
                h->set ("b", 1);
                h->set ("e0", rate);
                h->run (4096);
                h->set ("b", 0);
                h->run (4096);
                ASSERT_TRUE (mapsAreFinite (*h, { h->id, h->id + 1000 }));
            }
    // Being finite is not enough: positions and a level of 1e30 must also have been held to their
    // ranges, or these outputs would be far larger.
    EXPECT_LE (std::abs (xy.value()), 0.5f);
    EXPECT_LE (std::abs (rnd.value()), 1.0f);
}

//==============================================================================
namespace
{
/** Sample positions (counted from the first rendered sample) at which the published value changed. */
std::vector<int> changePositions (SourceHarness& h, int numSamples, int blockSize)
{
    std::vector<int> at;
    float last = h.value();
    for (int done = 0; done < numSamples; done += blockSize)
    {
        const float v = h.block (blockSize);
        // The resolution is one block: a change is noted at the first sample of the block that
        // published it, so distances between entries are multiples of blockSize.
        if (v != last)
            at.push_back (done);
        last = v;
    }
    return at;
}
} // namespace

TEST (Random, SteppedModeDrawsOnceAPeriod)
{
    SourceHarness h (rndId, { { "e0", lfoRateValue (1.0) } });
    const auto at = changePositions (h, 6 * 48000, 128);
    // Six seconds at 1 Hz hold about six draws; asking for five leaves room for where the first
    // one falls. The spacing may be off by 256 samples, which is two blocks.
    ASSERT_GE (at.size(), 5u);
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_NEAR (at[i] - at[i - 1], 48000, 256);
    // Between draws the value holds.
    std::set<float> seen;
    // 100 blocks are 12800 samples, little more than a quarter of the period, so at most one draw
    // can fall among them and at most two values appear.
    for (int b = 0; b < 100; ++b)
        seen.insert (h.block());
    EXPECT_LE (seen.size(), 2u);
}

TEST (Random, LinearModeGlidesOverOneWholeCycle)
{
    // At 2 Hz each glide lasts 24000 samples: the output moves at a constant slope from one draw to
    // the next and reaches each value just when the next one is drawn (no jump at a draw).
    SourceHarness h (rndId, { { "d", 1 }, { "e0", lfoRateValue (2.0) } }, 48000.0, 64);
    // The cast is needed for getHoldoff, which the tests read from the concrete engine. The
    // hold-off rises only when a value is drawn and otherwise counts down, so comparing it before
    // and after a block finds the draws.
    auto* rnd = dynamic_cast<QxRndEngine*> (h.source.get());
    ASSERT_NE (rnd, nullptr);
    h.run (30000, 64);
    std::vector<float> v;
    std::vector<bool> drawn;
    for (int b = 0; b < 4 * 48000 / 64; ++b)
    {
        const int holdoffBefore = rnd->getHoldoff();
        v.push_back (h.block (64));
        drawn.push_back (rnd->getHoldoff() > holdoffBefore);
    }
    int draws = 0;
    for (size_t i = 1; i + 1 < v.size(); ++i)
    {
        if (drawn[i])
        {
            ++draws;
            // A glide over the full range moves at most 64 / 24000 = 0.0027 per block, so the
            // tolerance lets an ordinary step pass but not a jump.
            EXPECT_NEAR (v[i], v[i - 1], 4.0e-3f) << "the glide had reached its value";
        }
        // The slope changes at a draw, so only three blocks in a row without one can be expected
        // to lie on a straight line.
        if (! drawn[i - 1] && ! drawn[i] && ! drawn[i + 1])
            EXPECT_NEAR (v[i + 1] - v[i], v[i] - v[i - 1], 2.0e-5f) << "block " << i;
    }
    EXPECT_GE (draws, 7);
}

TEST (Random, ShortCyclesDrawAtMostOncePer512SamplesAndOncePerBlock)
{
    // 1/64 bar at 999 bpm is a cycle of about 180 samples.
    for (int blockSize : { 64, 700 })
    {
        SourceHarness h (rndId, { { "b", 1 }, { "e0", noteValue (25) } }, 48000.0, blockSize);
        h.data.bpm = 999.0f;
        h.run (2048, blockSize); // past the level's glide
        const auto at = changePositions (h, 48000, blockSize);
        ASSERT_GE (at.size(), 40u);
        // The greater limit decides: with blocks of 64 it is the 512-sample hold-off, and with
        // blocks of 700 it is the block, which may draw only once.
        for (size_t i = 1; i < at.size(); ++i)
            EXPECT_GE (at[i] - at[i - 1], juce::jmax (512, blockSize)) << "block " << blockSize;
    }
}

TEST (Random, HoldOffCountsDownToZeroAndStaysThere)
{
    SourceHarness h (rndId, { { "a", 0 } });
    auto* rnd = dynamic_cast<QxRndEngine*> (h.source.get());
    ASSERT_NE (rnd, nullptr);
    // Ten seconds with the power off are far longer than the hold-off, so a counter that did not
    // stop at 0 would be well below it by now.
    h.run (10 * 48000);
    EXPECT_EQ (rnd->getHoldoff(), 0);
    h.set ("a", 1);
    h.set ("e0", 1.0f);
    h.run (48000);
    EXPECT_GE (rnd->getHoldoff(), 0);
    EXPECT_LE (rnd->getHoldoff(), QxRndEngine::holdoffSamples);
}

TEST (Random, BipolarValuesLieAroundZero)
{
    SourceHarness h (rndId, { { "c", 1 }, { "e0", 1.0f } });
    float lo = 1.0f, hi = -1.0f;
    // 20 seconds at 20 Hz bring about 400 draws, enough to expect values beyond 0.3 on both sides
    // of zero.
    for (float v : h.run (20 * 48000, 512))
    {
        lo = std::min (lo, v);
        hi = std::max (hi, v);
    }
    EXPECT_GE (lo, -0.5f);
    // The upper limit is strict and the lower one is not, since the range is half-open: -0.5 may
    // be drawn, 0.5 may not.
    EXPECT_LT (hi, 0.5f);
    EXPECT_LT (lo, -0.3f);
    EXPECT_GT (hi, 0.3f);
    EXPECT_EQ (h.flag(), 1);
}

TEST (Random, SmoothingAtItsTopFollowsAStepWithTheCurvesTimeConstant)
{
    // "f" at 1 is t = 0.38 s in b = exp (-2 pi / (t fs)): a time constant of t / (2 pi) = 60.5 ms.
    SourceHarness h (rndId, { { "e0", lfoRateValue (1.0) }, { "f0", 1.0f } }, 48000.0, 1);
    std::vector<float> v;
    for (int i = 0; i < 7 * 48000; ++i)
        v.push_back (h.block (1));
    // This is 0.0605 x 48000, about 2903 samples. The block size of 1 makes every sample a
    // published value, so the curve can be read at exactly this distance.
    const int tau = (int) std::lround (0.38 / (2.0 * pi) * 48000.0);
    int measured = 0;
    for (size_t i = 60000; i + 40000 < v.size() && measured == 0; ++i)
    {
        // A draw after the output had settled: the first sample that moves again.
        if (! (std::abs (v[i + 1] - v[i]) > 1.0e-6f && std::abs (v[i] - v[i - 1]) < 1.0e-9f))
            continue;
        // 40000 samples are nearly 14 time constants, so the output has settled, yet they end
        // before the next draw 48000 samples on. After one time constant 1 / e of the step, about
        // 0.368, must be left.
        const double start = v[i], end = v[i + 40000];
        if (std::abs (end - start) < 0.05)
            continue; // two draws too close together to measure well
        EXPECT_NEAR ((v[i + (size_t) tau] - end) / (start - end), std::exp (-1.0), 0.01);
        ++measured;
    }
    // The search stops at its first usable step, so this fails only when no step was large enough
    // to measure.
    EXPECT_EQ (measured, 1);
}

TEST (Random, NoSmoothingAtZero)
{
    SourceHarness h (rndId, { { "e0", 1.0f }, { "f0", 0.0f } }, 48000.0, 1);
    // Gets past the level's glide, which would otherwise change the output at each sample and be
    // counted as jumps.
    h.run (4096, 1);
    int jumps = 0;
    float last = h.value();
    for (int i = 0; i < 3 * 48000; ++i)
    {
        const float v = h.block (1);
        if (v != last)
            ++jumps;
        last = v;
    }
    // Three seconds at 20 Hz give about 60 draws. A smoothed output would change on thousands of
    // samples instead.
    EXPECT_GE (jumps, 50);
    EXPECT_LE (jumps, 64); // one jump per draw: no glide between
}

TEST (Random, TwoSourcesDrawDifferentSequences)
{
    // Both sources have the same id and settings, so a generator seeded from these alone would
    // give equal runs.
    SourceHarness a (rndId, { { "e0", 1.0f } }), b (rndId, { { "e0", 1.0f } });
    EXPECT_NE (a.run (5 * 48000), b.run (5 * 48000));
}

TEST (Random, ResetRestartsTheCycleButKeepsTheHeldValue)
{
    SourceHarness h (rndId, { { "e0", lfoRateValue (1.0) } });
    h.run (4096);
    float last = h.value();
    // Renders until a new value is drawn. The limit of 1000 blocks is 128000 samples, more than
    // two periods at 1 Hz, and keeps a source that never draws from looping forever.
    for (int b = 0; b < 1000 && h.block() == last; ++b)
    {
    }
    ASSERT_NE (h.value(), last) << "no value was drawn";
    const float held = h.value();
    h.source->reset();
    // The draw's hold-off outlasts the next block, so the restarted cycle cannot draw at once.
    EXPECT_EQ (h.block(), held);
    // The cycle restarted at 0 and one block of 128 samples at 1 Hz brings it to about 0.0027;
    // without the restart it would be ahead by whatever had passed since the draw.
    EXPECT_NEAR (h.display (50), 128.0f / 48000.0f, 1.0e-4f);
}

//==============================================================================
TEST (XyPad, CentreGivesZeroAndCornersStayJustInside)
{
    SourceHarness centre (xyId, { { "b0", 0.5f }, { "c0", 0.5f } });
    centre.run (2048);
    EXPECT_NEAR (centre.value(), 0.0f, 1.0e-6f);
    EXPECT_NEAR (centre.value (1000), 0.0f, 1.0e-6f);
    EXPECT_NEAR (centre.display (50), 0.5f, 1.0e-6f);
    EXPECT_NEAR (centre.display (51), 0.5f, 1.0e-6f);

    SourceHarness corner (xyId, { { "b0", 0.0f }, { "c0", 1.0f } });
    corner.run (2048);
    // Positions are held between 1e-7 and 0.9999999 before 0.5 is taken off, so the ends are
    // 0.4999999 away from zero and never quite 0.5.
    EXPECT_NEAR (corner.value(), -0.4999999f, 1.0e-7f);
    EXPECT_NEAR (corner.value (1000), 0.4999999f, 1.0e-7f);
    EXPECT_GT (corner.value(), -0.5f);
    EXPECT_LT (corner.value (1000), 0.5f);
}

TEST (XyPad, GlidesLinearlyToANewPositionOver512Samples)
{
    // The glide is counted in samples and not in time, so both sample rates must give the same
    // steps.
    for (double rate : { 44100.0, 48000.0 })
    {
        SourceHarness h (xyId, { { "b0", 0.5f }, { "c0", 0.5f } }, rate, 32);
        h.run (2048, 32);
        h.set ("b0", 1.0f);
        for (int k = 1; k <= 20; ++k)
        {
            h.block (32);
            // Block 8 is halfway, 256 / 512, and so gives 0.25; from block 16 on the value stays
            // at its target. The other axis must not move meanwhile.
            EXPECT_NEAR (h.value(), 0.5f * 0.9999998f * juce::jmin (1.0f, 32.0f * k / 512.0f), 1.0e-4f) << "block " << k;
            EXPECT_NEAR (h.value (1000), 0.0f, 1.0e-6f);
        }
    }
}

TEST (XyPad, FirstBlocksGlideFromAQuarter)
{
    SourceHarness h (xyId, { { "b0", 0.5f }, { "c0", 1.0f } }, 48000.0, 32);
    h.block (1);
    // One step of this glide is about 0.25 / 512 = 0.0005, so after a single sample the value is
    // still within the tolerance of its starting point.
    EXPECT_NEAR (h.value(), 0.25f, 1.0e-3f);
    h.run (1024, 32);
    EXPECT_NEAR (h.value(), 0.0f, 1.0e-6f);
    EXPECT_NEAR (h.value (1000), 0.4999999f, 1.0e-6f);
}

TEST (XyPad, PowerOffGivesZeroAndKeepsTheBipolarFlags)
{
    SourceHarness h (xyId, { { "b0", 0.9f }, { "c0", 0.1f } });
    h.run (2048);
    h.set ("a", 0);
    h.block();
    EXPECT_EQ (h.value(), 0.0f);
    EXPECT_EQ (h.value (1000), 0.0f);
    EXPECT_EQ (h.flag(), 1);
    EXPECT_EQ (h.flag (1000), 1);
}

//==============================================================================
TEST (MidiSources, ControllerSourceReadsItsControllerAsValueOver128)
{
    SourceHarness uni (ccId, { { "c", 7 } }), bi (ccId, { { "b", 1 }, { "c", 7 } });
    uni.block();
    EXPECT_EQ (uni.value(), 0.0f); // nothing received yet
    for (auto* h : { &uni, &bi })
        h->data.setCcVal (7, 127.0f / 128.0f);
    // The data model already holds the controller value divided by 128: 127 / 128 = 0.9921875, and
    // the bipolar source takes 0.5 off it.
    EXPECT_FLOAT_EQ (uni.block(), 0.9921875f);
    EXPECT_FLOAT_EQ (bi.block(), 0.4921875f);
    EXPECT_FLOAT_EQ (uni.display (50), 0.9921875f);
    EXPECT_EQ (uni.flag(), 0);
    EXPECT_EQ (bi.flag(), 1);
    uni.set ("c", 500); // held to 127
    uni.data.setCcVal (127, 0.25f);
    EXPECT_FLOAT_EQ (uni.block(), 0.25f);
}

// Until its controller has sent a message the source publishes 0 in both modes (no jump to -0.5
// when bipolar); from the first message on, even a value of 0, it follows the controller. A
// reset of the MIDI state makes every controller unheard again.
TEST (MidiSources, ControllerSourceIsZeroUntilItsFirstMessage)
{
    struct Case
    {
        bool bipolar;
        // Expected outputs after controller values of 0 and 64 / 128; the bipolar ones are lower
        // by 0.5.
        float afterZero, afterHalf;
    };
    for (const auto& c : { Case { false, 0.0f, 0.5f }, Case { true, -0.5f, 0.0f } })
    {
        SourceHarness h (ccId, { { "b", c.bipolar ? 1 : 0 }, { "c", 7 } });
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ (h.block(), 0.0f) << c.bipolar;
        EXPECT_EQ (h.display (50), 0.0f) << c.bipolar;

        // Whether a controller has been heard is tracked for each number, so a message on 8 must
        // not wake a source that listens to 7.
        h.data.setCcVal (8, 1.0f); // another controller
        EXPECT_EQ (h.block(), 0.0f) << c.bipolar;

        h.data.setCcVal (7, 0.0f);
        EXPECT_EQ (h.block(), c.afterZero) << c.bipolar;
        EXPECT_EQ (h.display (50), c.afterZero) << c.bipolar;
        h.data.setCcVal (7, 64.0f / 128.0f);
        EXPECT_EQ (h.block(), c.afterHalf) << c.bipolar;

        // Switching the mode before the first message still publishes 0.
        h.data.zeroCcVals();
        EXPECT_EQ (h.block(), 0.0f) << c.bipolar;
        h.set ("b", c.bipolar ? 0 : 1);
        EXPECT_EQ (h.block(), 0.0f) << c.bipolar;
        h.data.setCcVal (7, 0.0f);
        // The mode was switched above, so the expected values are the other way round from
        // c.afterZero.
        EXPECT_EQ (h.block(), c.bipolar ? 0.0f : -0.5f) << c.bipolar;
    }
}

struct NoteCase
{
    int note;
    bool bipolar;
    // Width of the span in octaves less one: 2 spans 36 semitones.
    int range;
    float expected;
};

class MidiNote : public ::testing::TestWithParam<NoteCase>
{
};

TEST_P (MidiNote, DistanceFromTheRootOverTheSpan)
{
    const auto c = GetParam();
    SourceHarness h (noteId, { { "b", c.bipolar ? 1 : 0 }, { "c", 60 }, { "d", c.range } });
    h.data.lastNote = c.note;
    // Unipolar note 72 with range 2 gives 12 / 36 = 0.333. Bipolar halves the quotient, so note 42
    // gives -18 / 36 x 0.5 = -0.25. Results past the ends are held: bipolar note 0 would be -0.83
    // and gives -0.5.
    EXPECT_NEAR (h.block(), c.expected, 1.0e-6f);
    EXPECT_NEAR (h.display (50), c.expected, 1.0e-6f);
    EXPECT_EQ (h.flag(), c.bipolar ? 1 : 0);
}

// Root 60; range r spans 12 (r + 1) semitones. A range of -1 or below is held to 0 (one octave)
// instead of dividing by zero.
INSTANTIATE_TEST_SUITE_P (Sources, MidiNote,
                          ::testing::Values (NoteCase { 96, false, 2, 1.0f }, NoteCase { 72, false, 2, 0.3333333f }, NoteCase { 59, false, 2, 0.0f },
                                             NoteCase { 60, false, 2, 0.0f }, NoteCase { 96, true, 2, 0.5f }, NoteCase { 24, true, 2, -0.5f },
                                             NoteCase { 42, true, 2, -0.25f }, NoteCase { 60, true, 2, 0.0f }, NoteCase { 66, false, 0, 0.5f },
                                             NoteCase { 72, false, 0, 1.0f }, NoteCase { 66, false, -1, 0.5f }, NoteCase { 66, true, -40, 0.25f },
                                             NoteCase { 0, true, 2, -0.5f }));

TEST (MidiSources, NoteSourceBeforeAnyNote)
{
    SourceHarness uni (noteId), bi (noteId, { { "b", 1 } });
    EXPECT_EQ (uni.block(), 0.0f);
    // Before the first note the bipolar source rests at the bottom of its range, unlike the
    // controller source, which publishes 0 until its first message.
    EXPECT_EQ (bi.block(), -0.5f);
}

TEST (MidiSources, VelocityIsTheLastNoteOnOver127)
{
    SourceHarness h (veloId);
    for (auto [velocity, expected] : { std::pair { 127, 1.0f }, { 64, 0.503937f }, { 1, 0.007874f } })
    {
        // The data model holds the velocity already divided by 127 and the source passes it on
        // unchanged.
        h.data.lastVelo = (float) velocity / 127.0f;
        EXPECT_NEAR (h.block(), expected, 1.0e-6f);
    }
}

TEST (MidiSources, ModWheelFollowsController1FromZeroAtRest)
{
    SourceHarness h (wheelId);
    EXPECT_EQ (h.block(), 0.0f);
    EXPECT_EQ (h.flag(), 1);
    h.data.setCcVal (1, 127.0f / 128.0f);
    // The wheel source is flagged bipolar but only halves the controller value and takes nothing
    // off: 127 / 128 / 2 = 0.49609375. Its output therefore runs upwards from 0.
    EXPECT_FLOAT_EQ (h.block(), 0.49609375f);
    h.data.setCcVal (1, 64.0f / 128.0f);
    EXPECT_FLOAT_EQ (h.block(), 0.25f);
}

TEST (MidiSources, PowerOffGivesZeroAtOnceAndOnRestoresTheValue)
{
    for (int id : { noteId, veloId, ccId, wheelId })
    {
        // Property "c" is the controller number for one source and the root note for another; 7
        // gives both a value other than 0 with the inputs set below.
        SourceHarness h (id, { { "c", 7 } });
        h.data.lastNote = 84;
        h.data.lastVelo = 0.5f;
        h.data.setCcVal (7, 0.5f);
        h.data.setCcVal (1, 0.5f);
        const float on = h.block();
        ASSERT_NE (on, 0.0f) << id;
        h.set ("a", 0);
        EXPECT_EQ (h.block(), 0.0f) << id;
        EXPECT_EQ (h.display (50), 0.0f) << id;
        h.set ("a", 1);
        // Equality after a single block shows that the value comes back without a glide.
        EXPECT_EQ (h.block(), on) << id;
    }
}

TEST (MidiSources, BipolarSwitchRaisesTheSettingsSignal)
{
    for (int id : { noteId, ccId })
    {
        SourceHarness h (id);
        // Clears a signal that building the source may have raised, so the checks below see only
        // the changes made here.
        h.data.modSrcData.settingsChanged.take();
        h.set ("c", 3);
        EXPECT_FALSE (h.data.modSrcData.settingsChanged.isRaised());
        h.set ("b", 1);
        EXPECT_TRUE (h.data.modSrcData.settingsChanged.take()) << id;
    }
}
