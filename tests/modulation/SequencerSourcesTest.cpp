#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "ModRig.h"
#include "SourceHarness.h"
#include "modulation/GateSeqDirShapeHelper.h"
#include "modulation/QxGateSeqEngine.h"
#include "modulation/QxSequencerClock.h"
#include "modulation/QxStepSeqEngine.h"

using namespace qxtest;

namespace
{
constexpr int stepId = 17100, gateId = 18100;

// Synced to 1/16 bar at 120 bpm: 8 steps per second, 6000 samples per step at 48 kHz. The clock
// starts from rest and reaches its rate over 5 ms, so every step begins 120 samples late.
const float sixteenth = noteValue (21);
constexpr int stepLength = 6000, startLag = 120;

/** Sample index at a fraction of step s. */
size_t at (int s, double fraction) { return (size_t) (s * stepLength + startLag + (int) (fraction * stepLength)); }

/** Renders numSamples in blocks; returns every output sample. */
std::vector<float> renderOutput (SourceHarness& h, int numSamples, int blockSize = 0, int channel = 0)
{
    blockSize = blockSize > 0 ? blockSize : h.maxBlock;
    std::vector<float> out;
    for (int done = 0; done < numSamples; done += blockSize)
    {
        const int n = std::min (blockSize, numSamples - done);
        h.block (n);
        out.insert (out.end(), h.output (channel), h.output (channel) + n);
    }
    return out;
}

/** Renders numSamples in blocks and returns the display value `subKey` after each block. */
std::vector<float> renderDisplay (SourceHarness& h, int numSamples, int subKey, int blockSize = 0)
{
    blockSize = blockSize > 0 ? blockSize : h.maxBlock;
    std::vector<float> values;
    for (int done = 0; done < numSamples; done += blockSize)
    {
        h.block (std::min (blockSize, numSamples - done));
        values.push_back (h.display (subKey));
    }
    return values;
}

/** The distinct values of a sequence in the order they appear, each run counted once. */
std::vector<float> runs (const std::vector<float>& v)
{
    std::vector<float> r;
    for (float x : v)
        if (r.empty() || r.back() != x)
            r.push_back (x);
    return r;
}

/** Renders a block of zero samples. */
void emptyBlock (SourceHarness& h)
{
    juce::dsp::AudioBlock<float> b (h.audio);
    auto none = b.getSubBlock (0, 0);
    h.source->process (juce::dsp::ProcessContextReplacing<float> (none));
}

void setStep (SourceHarness& h, char letter, int step, juce::var value)
{
    h.set ((juce::String::charToString (letter) + juce::String (10 + step)).toRawUTF8(), value);
}

/** Step value x of the free step-rate curve for r steps per second (0.01 + 63.99 (300^x - 1) / 299). */
float stepRateValue (double r) { return (float) (std::log (1.0 + (r - 0.01) * 299.0 / 63.99) / std::log (300.0)); }
} // namespace

//==============================================================================
TEST (StepSequencer, StepValuesPlayInTurnOverTheLoopRange)
{
    SourceHarness h (stepId, { { "d0", sixteenth }, { "k", 0 }, { "l", 3 } });
    const float values[] = { 0.1f, 0.3f, 0.6f, 0.9f };
    for (int s = 0; s < 4; ++s)
        setStep (h, 'h', s, values[s]);
    setStep (h, 'h', 4, 0.5f); // outside the range: never played
    const auto out = renderOutput (h, 11 * stepLength);
    for (int s = 0; s < 10; ++s)
        EXPECT_NEAR (out[at (s, 0.75)], values[s % 4], 1.0e-5f) << "step " << s;
}

TEST (StepSequencer, AFiveStepLoopRunsOnAcrossCycles)
{
    // Steps 3..7 play 3, 4, 5, 6, 7, 3, ... also past the end of the 16-step cycle (16 mod 5 = 1
    // is carried by the cycle count).
    SourceHarness h (stepId, { { "d0", sixteenth }, { "k", 3 }, { "l", 7 } });
    for (int s = 0; s < 16; ++s)
        setStep (h, 'h', s, s / 16.0f);
    const auto out = renderOutput (h, 36 * stepLength);
    for (int s = 0; s < 35; ++s)
        ASSERT_NEAR (out[at (s, 0.75)], (3 + s % 5) / 16.0f, 1.0e-5f) << "step " << s;
}

TEST (StepSequencer, AOneStepLoopRestartsItsStepAtEveryStep)
{
    // Step 5 alone, a rise of value 0.8: every phase step restarts it.
    SourceHarness h (stepId, { { "d0", sixteenth }, { "k", 5 }, { "l", 5 } });
    setStep (h, 'h', 5, 0.8f);
    setStep (h, 'i', 5, 4);
    const auto out = renderOutput (h, 7 * stepLength);
    for (int s = 1; s < 6; ++s)
    {
        EXPECT_NEAR (out[at (s, 0.25)], 0.8f * 0.25f, 0.01f) << s;
        EXPECT_NEAR (out[at (s, 0.9)], 0.8f * 0.9f, 0.01f) << s;
    }
    EXPECT_EQ (dynamic_cast<QxStepSeqEngine&> (*h.source).getCurrentStep(), 5);
}

TEST (StepSequencer, TiedStepsFormOneLongerStepReportedByItsFirst)
{
    // Tie 0 joins steps 0 and 1: step 0's rise spans both; step 2 is a flat 0.2.
    SourceHarness h (stepId, { { "d0", sixteenth }, { "k", 0 }, { "l", 2 } });
    setStep (h, 'h', 0, 1.0f);
    setStep (h, 'i', 0, 4);
    setStep (h, 'h', 1, 0.1f); // a continued step's own value is not played
    setStep (h, 'h', 2, 0.2f);
    setStep (h, 'j', 0, 1);
    std::vector<float> out, shown;
    for (int b = 0; b < 7 * stepLength / 128; ++b)
    {
        h.block();
        out.insert (out.end(), h.output(), h.output() + 128);
        shown.push_back (h.display (50));
    }
    for (int run = 0; run < 2; ++run)
    {
        const int s = 3 * run;
        EXPECT_NEAR (out[at (s, 0.5)], 0.25f, 0.01f) << run;
        EXPECT_NEAR (out[at (s, 0.99)], 0.5f, 0.01f) << run;
        EXPECT_NEAR (out[at (s + 1, 0.5)], 0.75f, 0.01f) << run;
        EXPECT_NEAR (out[at (s + 2, 0.5)], 0.2f, 1.0e-4f) << run;
        EXPECT_EQ (shown[at (s + 1, 0.5) / 128], 0.0f) << "the run is shown as its first step";
        EXPECT_EQ (shown[at (s + 2, 0.5) / 128], 2.0f);
    }
}

TEST (StepSequencer, AllStepsTiedMakeOneRunOfTheWholeSequence)
{
    // A rise from step 0 over all 16 steps; with gate 0.5 it spans 75 % of them, then 0.
    for (float gate : { 1.0f, 0.5f })
    {
        SourceHarness h (stepId, { { "d0", sixteenth }, { "f0", gate } });
        setStep (h, 'h', 0, 1.0f);
        setStep (h, 'i', 0, 4);
        for (int t = 0; t < 15; ++t)
            setStep (h, 'j', t, 1);
        const auto out = renderOutput (h, 17 * stepLength);
        const float span = 0.5f + 0.5f * juce::jmin (gate, 0.9999999f);
        for (int s : { 2, 6, 10, 15 })
        {
            const float p = (s + 0.5f) / 16.0f / span;
            EXPECT_NEAR (out[at (s, 0.5)], p < 1.0f ? p : 0.0f, 0.01f) << "gate " << gate << " step " << s;
        }
    }
}

TEST (StepSequencer, MinimumGateSoundsHalfOfEachStep)
{
    SourceHarness h (stepId, { { "d0", sixteenth }, { "f0", 0.0f }, { "k", 0 }, { "l", 1 } });
    setStep (h, 'h', 0, 0.8f);
    setStep (h, 'h', 1, 0.4f);
    const auto out = renderOutput (h, 5 * stepLength);
    for (int s = 0; s < 4; ++s)
    {
        EXPECT_NEAR (out[at (s, 0.4)], s % 2 == 0 ? 0.8f : 0.4f, 1.0e-4f) << s;
        EXPECT_NEAR (out[at (s, 0.75)], 0.0f, 1.0e-4f) << s;
    }
}

TEST (StepSequencer, JitterOffsetsEachStepOnlyWhenSet)
{
    // Jitter 1: each step moves by up to +-0.5 (j^2 (r - 0.5)), then 0..1; jitter 0: no offset.
    for (float jitter : { 0.0f, 1.0f })
    {
        SourceHarness h (stepId, { { "d0", sixteenth }, { "e0", jitter } });
        for (int s = 0; s < 16; ++s)
            setStep (h, 'h', s, 0.5f);
        const auto out = renderOutput (h, 41 * stepLength);
        std::set<float> levels;
        float lo = 1.0f, hi = 0.0f;
        for (int s = 0; s < 40; ++s)
        {
            const float v = out[at (s, 0.75)];
            levels.insert (v);
            lo = std::min (lo, v);
            hi = std::max (hi, v);
        }
        if (jitter == 0.0f)
        {
            EXPECT_EQ (levels.size(), 1u);
            EXPECT_NEAR (lo, 0.5f, 1.0e-5f);
        }
        else
        {
            EXPECT_GT (levels.size(), 30u) << "a new offset for every step";
            EXPECT_GT (hi - lo, 0.5f);
            EXPECT_GE (lo, 0.0f);
            EXPECT_LE (hi, 1.0f);
        }
    }
}

TEST (StepSequencer, BipolarStepsAreCentredOnZero)
{
    // (value - 0.5) x curve: 0.5 gives 0 whatever the shape, 1 gives +0.5 and 0 gives -0.5.
    SourceHarness h (stepId, { { "d0", sixteenth }, { "c", 1 }, { "k", 0 }, { "l", 3 } });
    const float values[] = { 0.5f, 0.5f, 1.0f, 0.0f };
    const int shapes[] = { 4, 2, 0, 0 };
    for (int s = 0; s < 4; ++s)
    {
        setStep (h, 'h', s, values[s]);
        setStep (h, 'i', s, shapes[s]);
    }
    const auto out = renderOutput (h, 5 * stepLength);
    EXPECT_EQ (h.flag(), 1);
    EXPECT_NEAR (out[at (0, 0.75)], 0.0f, 1.0e-6f);
    EXPECT_NEAR (out[at (1, 0.75)], 0.0f, 1.0e-6f);
    EXPECT_NEAR (out[at (2, 0.75)], 0.5f, 1.0e-5f);
    EXPECT_NEAR (out[at (3, 0.75)], -0.5f, 1.0e-5f);
    h.set ("c", 0);
    h.block();
    EXPECT_EQ (h.flag(), 0);
}

struct StepRateCase
{
    float x;
    double stepsPerSecond;
};

class StepRate : public ::testing::TestWithParam<StepRateCase>
{
};

TEST_P (StepRate, FreeRateFollowsTheStepRateCurve)
{
    // Steps counted by the step number the source reports as each step starts.
    const auto c = GetParam();
    SourceHarness h (stepId, { { "b", 0 }, { "d0", c.x } });
    const double seconds = 40.0 / c.stepsPerSecond;
    const auto shown = renderDisplay (h, (int) (seconds * 48000.0), 50, 64);
    int changes = 0;
    for (size_t i = 1; i < shown.size(); ++i)
        changes += shown[i] != shown[i - 1] ? 1 : 0;
    EXPECT_NEAR (changes, 40.0, 1.0);
}

INSTANTIATE_TEST_SUITE_P (StepSequencer, StepRate,
                          ::testing::Values (StepRateCase { 1.0f, 64.0 }, StepRateCase { 0.5f, 0.01 + 63.99 * (std::sqrt (300.0) - 1.0) / 299.0 },
                                             StepRateCase { stepRateValue (20.0), 20.0 }));

TEST (StepSequencer, SyncedRateIsANoteValueAndTempoBelow10CountsAs10)
{
    // 1/4 bar at 120 bpm: 2 steps per second; at 5 bpm as at 10 bpm: 1/4 bar = 6 s.
    for (auto [bpm, stepsPerSecond] : { std::pair { 120.0f, 2.0 }, { 10.0f, 1.0 / 6.0 }, { 5.0f, 1.0 / 6.0 } })
    {
        SourceHarness h (stepId, { { "d0", noteValue (16) } }, 48000.0, 512);
        h.data.bpm = bpm;
        const auto shown = renderDisplay (h, (int) (12.0 / stepsPerSecond * 48000.0), 50);
        int changes = 0;
        for (size_t i = 1; i < shown.size(); ++i)
            changes += shown[i] != shown[i - 1] ? 1 : 0;
        EXPECT_NEAR (changes, 12.0, 1.0) << bpm;
    }
}

TEST (StepSequencer, SampleRatesBelow1000HzRunTheClockAsIfAt1000Hz)
{
    // 64 steps per second counted at 1000 Hz: 500 samples hold 32 steps.
    SourceHarness h (stepId, { { "b", 0 }, { "d0", 1.0f } }, 500.0, 1);
    const auto shown = renderDisplay (h, 500 + 8, 50, 1);
    int changes = 0;
    for (size_t i = 1; i < shown.size(); ++i)
        changes += shown[i] != shown[i - 1] ? 1 : 0;
    EXPECT_NEAR (changes, 32.0, 1.0);
}

TEST (StepSequencer, PowerOffPublishesZeroAndResumesWhereItStopped)
{
    SourceHarness h (stepId, { { "d0", sixteenth } });
    for (int s = 0; s < 16; ++s)
        setStep (h, 'h', s, (s + 1) / 20.0f);
    renderOutput (h, stepLength + startLag + stepLength / 2); // half way through step 1
    h.set ("a", 0);
    const auto off = renderOutput (h, 3 * stepLength);
    for (float v : off)
        ASSERT_EQ (v, 0.0f);
    EXPECT_EQ (h.value(), 0.0f);
    h.set ("a", 1);
    // The clock stood still: step 1 goes on for half a step, then step 2 starts.
    const auto on = renderOutput (h, stepLength);
    EXPECT_NEAR (on[stepLength / 4], 2.0f / 20.0f, 1.0e-3f);
    EXPECT_NEAR (on[stepLength - 100], 3.0f / 20.0f, 1.0e-3f);
}

TEST (StepSequencer, ABlockOfZeroSamplesChangesNothing)
{
    SourceHarness h (stepId, { { "d0", sixteenth }, { "h10", 0.4f } });
    renderOutput (h, 1000);
    const float published = h.value();
    const std::vector<float> before (h.output(), h.output() + 128);
    emptyBlock (h);
    EXPECT_EQ (h.value(), published);
    EXPECT_EQ (std::vector<float> (h.output(), h.output() + 128), before);
    const auto next = renderOutput (h, 128);
    EXPECT_NEAR (next.back(), 0.4f, 1.0e-4f);
}

TEST (StepSequencer, LoopBackRestartsTheSequenceAtItsFirstStep)
{
    // A five-step loop stopped on its third step; after the host jumps back it plays step 0 again.
    SourceHarness h (stepId, { { "d0", sixteenth }, { "k", 0 }, { "l", 4 } });
    for (int s = 0; s < 16; ++s)
        setStep (h, 'h', s, (s + 1) / 20.0f);
    renderOutput (h, 17 * stepLength + stepLength / 2); // step 17 of the loop: step 2
    ASSERT_NEAR (h.output()[127], 3.0f / 20.0f, 1.0e-3f);
    h.source->loopBackToStart();
    const auto out = renderOutput (h, 3 * stepLength);
    EXPECT_NEAR (out[stepLength / 2], 1.0f / 20.0f, 1.0e-3f);
    EXPECT_NEAR (out[stepLength + stepLength / 2], 2.0f / 20.0f, 1.0e-3f);
}

TEST (GateSequencer, LoopBackInTheFirstPhaseStepOpensTheFirstStepAtOnce)
{
    // Stopped half way through phase step 0 of the second cycle, on a disabled step; after the
    // jump back, grid step 0 (enabled) sounds from the next block, not a whole step later.
    SourceHarness h (gateId, { { "e0", sixteenth }, { "d", 2 }, { "g13", 1 } }); // order 2 plays 3 first
    renderOutput (h, 16 * stepLength + startLag + stepLength / 2);
    ASSERT_EQ (h.display (50), 3.0f);
    ASSERT_EQ (h.value(), 1.0f);
    h.set ("d", 0);
    h.set ("g13", 0);
    h.set ("g10", 1);
    h.source->loopBackToStart();
    renderOutput (h, 128);
    EXPECT_EQ (h.display (50), 0.0f);
    EXPECT_EQ (h.value(), 1.0f);
}

namespace
{
/** Sample indices where v crosses level (either way). */
std::vector<int> crossings (const std::vector<float>& v, float level)
{
    std::vector<int> at;
    for (size_t i = 1; i < v.size(); ++i)
        if ((v[i - 1] < level) != (v[i] < level))
            at.push_back ((int) i);
    return at;
}
} // namespace

TEST (SequencerSources, StepsChangeCleanlyWhenBlocksAreShorterThanAStep)
{
    // 64 steps per second (750 samples) in blocks of 700: most blocks hold a step change, and
    // the samples before each change carry the step that was playing, so each step's output is
    // one unbroken stretch of 750 samples.
    SourceHarness steps (stepId, { { "b", 0 }, { "d0", 1.0f }, { "k", 0 }, { "l", 1 }, { "h10", 0.2f }, { "h11", 0.8f } }, 48000.0, 700);
    SourceHarness gate (gateId, { { "b", 0 }, { "e0", 1.0f } }, 48000.0, 700);
    for (int s = 0; s < 16; s += 2)
        setStep (gate, 'g', s, 1);
    for (auto* h : { &steps, &gate })
    {
        const auto at = crossings (renderOutput (*h, 60 * 750), 0.5f);
        ASSERT_GE (at.size(), 55u);
        for (size_t i = 2; i < at.size(); ++i)
            ASSERT_NEAR (at[i] - at[i - 1], 750, 2) << "crossing " << i << (h == &gate ? " (gate)" : " (steps)");
    }
}

TEST (StepSequencer, IndicesFromAStateOutsideTheirRangesAreIgnoredOrClamped)
{
    // "k" 99 is the last step (and raises "l" to it): only step 15 plays. Step numbers outside
    // 10..25 write nothing.
    SourceHarness h (stepId, { { "d0", sixteenth }, { "k", 99 }, { "h25", 0.9f }, { "h26", 0.3f }, { "h9", 0.3f }, { "h110", 0.3f },
                               { "h-1", 0.3f }, { "i99", 5 }, { "j1000", 1 }, { "i25", 99 } });
    const auto out = renderOutput (h, 4 * stepLength);
    for (int s = 0; s < 3; ++s)
        EXPECT_NEAR (out[at (s, 0.9)], 0.9f * (1.0f - std::exp2 (-5.3f * 0.9f)) / 0.9746171f, 0.01f) << "shape 99 is held to 6";
    auto& data = dynamic_cast<QxStepSeqEngine&> (*h.source).getData();
    EXPECT_EQ (data.firstStep.load(), 15);
    EXPECT_EQ (data.lastStep.load(), 15);
    for (int s = 0; s < 15; ++s)
        EXPECT_EQ (data.stepValues[(size_t) s].load(), 0.0f) << s;

    // "l" below 0 is step 0 and lowers "k" to it.
    h.set ("l", -5);
    EXPECT_EQ (data.firstStep.load(), 0);
    EXPECT_EQ (data.lastStep.load(), 0);
    const auto after = renderOutput (h, 2 * stepLength);
    EXPECT_NEAR (after.back(), 0.0f, 1.0e-4f) << "step 0 holds 0";
}

TEST (StepSequencer, HostileSettingsKeepTheMapsFinite)
{
    const float huge = 1.0e38f;
    SourceHarness h (stepId, { { "b", 0 }, { "d0", huge }, { "d1", stepId }, { "d2", 1e9f }, { "e0", -huge }, { "f0", huge }, { "g0", -huge },
                               { "h10", huge }, { "h11", -huge }, { "k", -1e30f }, { "l", 1e30f } },
                     96000.0, 1);
    for (int s = 0; s < 16; ++s)
        setStep (h, 'i', s, s % 7);
    for (int b = 0; b < 20000; ++b)
    {
        h.block (1);
        ASSERT_TRUE (std::isfinite (h.value()));
        ASSERT_GE (h.value(), 0.0f);
        ASSERT_LE (h.value(), 1.0f);
    }
    for (int sub = 0; sub < 60; ++sub)
        EXPECT_TRUE (std::isfinite (h.display (sub))) << sub;
}

TEST (SequencerClock, KeepsAdvancingAtItsSlowestRateAnywhereInTheCycle)
{
    // 0.01 steps per second at 192 kHz: 3.3e-9 of a cycle per sample, from half way round.
    QxSequencerClock clock;
    clock.prepare (192000.0, 512);
    clock.setRateHz (0.01f / 16.0f);
    clock.reset();
    clock.setPhase (0.6);
    for (int b = 0; b < 2000; ++b)
        clock.advance (512);
    const double expected = 0.6 + 2000.0 * 512.0 * (0.01 / 16.0) / 192000.0;
    EXPECT_NEAR (clock.getPhase(), expected, 1.0e-7);
}

//==============================================================================
struct OrderCase
{
    int order;
    std::vector<int> steps; // grid steps of positions 0, 1, 2, ...
};

class GatePlayOrder : public ::testing::TestWithParam<OrderCase>
{
};

TEST_P (GatePlayOrder, PositionsMapToGridSteps)
{
    const auto c = GetParam();
    for (size_t position = 0; position < c.steps.size(); ++position)
        EXPECT_EQ (GateSeqDirShapeHelper::gridStep (c.order, (int) position), c.steps[position]) << "position " << position;
}

INSTANTIATE_TEST_SUITE_P (
    GateSequencer, GatePlayOrder,
    ::testing::Values (OrderCase { 0, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 } },
                       OrderCase { 1, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 } },
                       OrderCase { 2, { 3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12 } },
                       OrderCase { 3, { 0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15 } },
                       OrderCase { 4, { 3, 7, 11, 15, 2, 6, 10, 14, 1, 5, 9, 13, 0, 4, 8, 12 } },
                       OrderCase { 5, { 0, 1, 2, 3, 7, 6, 5, 4, 8, 9, 10, 11, 15, 14, 13, 12 } },
                       OrderCase { 6, { 3, 2, 1, 0, 4, 5, 6, 7, 11, 10, 9, 8, 12, 13, 14, 15 } },
                       OrderCase { 7, { 0, 1, 2, 3, 7, 11, 15, 14, 13, 12, 8, 4, 5, 6, 10, 9 } },
                       OrderCase { 8, { 3, 2, 1, 0, 4, 8, 12, 13, 14, 15, 11, 7, 6, 5, 9, 10 } },
                       OrderCase { 9, { 0, 4, 8, 12, 13, 14, 15, 11, 7, 3, 2, 1, 5, 9, 10, 6 } },
                       OrderCase { 10, { 3, 7, 11, 15, 14, 13, 12, 8, 4, 0, 1, 2, 6, 10, 9, 5 } },
                       OrderCase { 11, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 } },
                       OrderCase { -4, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 } }));

TEST (GateSequencer, EverySpiralVisitsEachGridStepOnce)
{
    for (int m = 0; m < GateSeqDirShapeHelper::numSpirals; ++m)
    {
        const auto& order = GateSeqDirShapeHelper::spiral (m);
        EXPECT_EQ (std::set<int> (order.begin(), order.end()).size(), 16u) << m;
    }
}

namespace
{
/** The grid step shown at the middle of each of numSteps steps. */
std::vector<int> playedSteps (SourceHarness& h, int numSteps)
{
    const auto shown = renderDisplay (h, numSteps * stepLength + startLag, 50, 120);
    std::vector<int> steps;
    for (int s = 0; s < numSteps; ++s)
        steps.push_back ((int) shown[at (s, 0.5) / 120]);
    return steps;
}
} // namespace

TEST (GateSequencer, ColumnOrderVisitsItsLoopAndRepeats)
{
    // Play order 3: size 15 runs 0, 4, 8, 12, 1, 5, ...; size 7 runs 0, 4, 8, 12, 1, 5, 9, 13 and
    // repeats.
    {
        SourceHarness h (gateId, { { "e0", sixteenth }, { "d", 3 }, { "h0", 15 } });
        EXPECT_EQ (playedSteps (h, 18), (std::vector<int> { 0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4 }));
    }
    {
        SourceHarness h (gateId, { { "e0", sixteenth }, { "d", 3 }, { "h0", 7 } });
        EXPECT_EQ (playedSteps (h, 20), (std::vector<int> { 0, 4, 8, 12, 1, 5, 9, 13, 0, 4, 8, 12, 1, 5, 9, 13, 0, 4, 8, 12 }));
    }
}

TEST (GateSequencer, EnabledStepsOpenTheGateInPlayOrder)
{
    // Steps 0, 2, 3 and 9 enabled, row by row, size 15: 1 0 1 1 0 0 0 0 0 1 0 ...
    SourceHarness h (gateId, { { "e0", sixteenth }, { "g10", 1 }, { "g12", 1 }, { "g13", 1 }, { "g19", 1 } });
    const auto out = renderOutput (h, 18 * stepLength);
    for (int s = 0; s < 17; ++s)
    {
        const int grid = s % 16;
        const float expected = (grid == 0 || grid == 2 || grid == 3 || grid == 9) ? 1.0f : 0.0f;
        EXPECT_EQ (out[at (s, 0.05)], expected) << s;
        EXPECT_EQ (out[at (s, 0.95)], expected) << s;
    }
}

TEST (GateSequencer, ProbabilityDecidesHowManyEnabledStepsOpen)
{
    // 64 steps per second (750 samples), all steps enabled.
    for (auto [probability, lo, hi] : { std::tuple { 1.0f, 1.0, 1.0 }, { 5.0f, 1.0, 1.0 }, { 0.0f, 0.0, 0.0 }, { 0.5f, 0.4, 0.6 } })
    {
        SourceHarness h (gateId, { { "b", 0 }, { "e0", 1.0f }, { "f0", probability } }, 48000.0, 50);
        for (int s = 0; s < 16; ++s)
            setStep (h, 'g', s, 1);
        const auto out = renderOutput (h, 400 * 750, 50);
        int open = 0;
        for (int s = 1; s < 399; ++s)
            open += out[(size_t) (s * 750 + 375)] > 0.5f ? 1 : 0;
        const double share = open / 398.0;
        EXPECT_GE (share, lo) << probability;
        EXPECT_LE (share, hi) << probability;
    }
}

TEST (GateSequencer, AllStepsDisabledGiveZeroWhateverTheProbability)
{
    SourceHarness h (gateId, { { "b", 0 }, { "e0", 1.0f }, { "f0", 1.0f } });
    for (float v : renderOutput (h, 48000))
        ASSERT_EQ (v, 0.0f);
    EXPECT_EQ (h.value(), 0.0f);
}

TEST (GateSequencer, PowerOffGivesZeroAndNoStep)
{
    SourceHarness h (gateId, { { "e0", sixteenth }, { "g10", 1 }, { "g11", 1 } });
    renderOutput (h, stepLength);
    ASSERT_EQ (h.value(), 1.0f);
    ASSERT_EQ (h.display (50), 0.0f);
    h.set ("a", 0);
    for (float v : renderOutput (h, stepLength))
        ASSERT_EQ (v, 0.0f);
    EXPECT_EQ (h.value(), 0.0f);
    EXPECT_EQ (h.display (50), -1.0f);
}

TEST (GateSequencer, ABlockWithoutAStepChangeHoldsTheGate)
{
    SourceHarness h (gateId, { { "e0", sixteenth }, { "g10", 1 } }, 48000.0, 1000);
    int changes = 0;
    for (int b = 0; b < 30; ++b)
    {
        h.block();
        const float* out = h.output();
        for (int i = 1; i < 1000; ++i)
            changes += out[i] != out[i - 1] ? 1 : 0;
    }
    // Over 30000 samples (five steps) the gate opens for step 0 and closes for step 1 only.
    EXPECT_EQ (changes, 1);
    emptyBlock (h);
    EXPECT_EQ (h.value(), 0.0f) << "a block of zero samples changes nothing";
}

TEST (GateSequencer, SizeAndStepNumbersOutOfRangeAreHeldOrIgnored)
{
    // Size 99 counts as 15, -3 as 1 (positions 0 and 1); "g" numbers outside 10..25 enable nothing.
    SourceHarness big (gateId, { { "e0", sixteenth }, { "h0", 99 }, { "g26", 1 }, { "g9", 1 }, { "g100", 1 } });
    auto& data = dynamic_cast<QxGateSeqEngine&> (*big.source).getData();
    EXPECT_EQ (data.size.load(), 15);
    for (int s = 0; s < 16; ++s)
        EXPECT_FALSE (data.stepOn[(size_t) s]) << s;
    EXPECT_EQ (playedSteps (big, 17).back(), 0);

    SourceHarness small (gateId, { { "e0", sixteenth }, { "h0", -3 }, { "d", 1e9f } });
    // A play order of 1e9 is held to 10, the last spiral (3, 7, ...).
    EXPECT_EQ (playedSteps (small, 6), (std::vector<int> { 3, 7, 3, 7, 3, 7 }));
}

//==============================================================================
TEST (SequencerSources, EachModulatesAUnitParameterThroughTheProcessor)
{
    // Step values 0.2 / 0.8 alternating and a gate open on every other step, each assigned at
    // depth 50 to a probe: the probe's offset is half the source's published value and follows
    // the steps.
    ModRig rig;
    rig.addSource (stepId, { { "d0", sixteenth }, { "k", 0 }, { "l", 1 }, { "h10", 0.2f }, { "h11", 0.8f } });
    rig.addSource (gateId, { { "e0", sixteenth }, { "g10", 1 }, { "g12", 1 }, { "g14", 1 } });
    auto stepProbe = rig.makeProbe (stepId, 50.0f, 48100);
    auto gateProbe = rig.makeProbe (gateId, 50.0f, 48101);
    rig.setRack ({ stepId, gateId });
    ASSERT_EQ (rig.host().activeSourceIds(), (std::vector<int> { stepId, gateId }));

    std::set<float> stepOffsets, gateOffsets;
    for (int b = 0; b < 4 * stepLength / 128; ++b)
    {
        rig.block();
        ASSERT_NEAR (stepProbe->offset(), 0.5f * rig.value (stepId), 1.0e-6f);
        ASSERT_NEAR (gateProbe->offset(), 0.5f * rig.value (gateId), 1.0e-6f);
        stepOffsets.insert (std::round (stepProbe->offset() * 100.0f) / 100.0f);
        gateOffsets.insert (gateProbe->offset());
    }
    EXPECT_TRUE (stepOffsets.count (0.1f) && stepOffsets.count (0.4f));
    EXPECT_EQ (gateOffsets, (std::set<float> { 0.0f, 0.5f }));
}
