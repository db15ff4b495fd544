/*
 * Checks the engine's tempo-synced rates, interpolated curves, note names and S-curves against
 * values worked out by hand. The tests share no object: each one builds the tables it reads or
 * calls functions that need none. Inputs at the ends of a range, between table points, outside the
 * range and NaN fix what a caller gets in each case.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/CalcUtils.h"
#include "engine/Scurve.h"
#include "engine/SharedTable.h"

TEST (CalcUtils, SyncedRatesFollowTheNoteTable)
{
    // The expected rate is one over the length in seconds. A bar lasts 240 / bpm, so 2 s at 120
    // bpm gives 0.5 Hz, and 64 bars last 128 s, which gives 0.0078125 Hz. The rows that expect 1
    // Hz at 120 bpm hold the fallback for x out of range or NaN.
    struct Row { float x, bpm, hz; };
    const Row rows[] = {
        { 10.0f / 25.5f, 120.0f, 0.5f },        // one bar at 120 bpm
        { 1.0f, 120.0f, 32.0f },                // 1/64 bar
        { 0.0f, 120.0f, 0.0078125f },           // 64 bars
        { 0.98f, 120.0f, 1.0f / (2.0f * 0.020833f) }, // still 1/48
        { 5.0f / 25.5f, 120.0f, 1.0f / 12.0f }, // six bars
        { 10.0f / 25.5f, 0.0f, 10.0f / 240.0f },  // tempo 0 counts as 10 bpm
        { 10.0f / 25.5f, 5.0f, 10.0f / 240.0f },
        { -0.01f, 120.0f, 0.0078125f },         // slightly below 0: still 64 bars
        { -1.0f / 25.5f, 120.0f, 1.0f },        // out of range
        { 1.01f, 120.0f, 32.0f },
        { 1.02f, 120.0f, 1.0f },
        { std::nanf (""), 120.0f, 1.0f },
    };
    // The tolerance scales with the expected rate: the rows span 0.0078 to 32 Hz, and one fixed
    // margin could not suit both ends.
    for (const auto& r : rows)
        EXPECT_NEAR (CalcUtils::getSyncedRateHz2 (r.x, r.bpm), r.hz, r.hz * 1e-4f) << r.x << " at " << r.bpm;
}

TEST (SharedTable, CurvesHitTheirEndsAndClampTheirInput)
{
    SharedTable t;
    EXPECT_NEAR (SharedTable::lookup (t.rateTo20, 0.0f), 0.01f, 1e-6f);
    EXPECT_NEAR (SharedTable::lookup (t.rateTo20, 1.0f), 20.0f, 1e-4f);
    // Half way lies the geometric mean of the ends, sqrt (20 * 1000) = 141.42.
    EXPECT_NEAR (SharedTable::lookup (t.hz20To1000, 0.5f), 141.42f, 1.5f); // linear between points
    EXPECT_NEAR (SharedTable::lookup (t.bipolarPow095, -2.0f), -1.0f, 1e-6f);
    EXPECT_NEAR (SharedTable::lookup (t.rateTo20, 5.0f), 20.0f, 1e-4f);
    EXPECT_NEAR (SharedTable::lookup (t.vCurve, 0.0f), 1.3333334f, 1e-6f);
    EXPECT_NEAR (SharedTable::lookup (t.vCurve, 1.0f), 1.3333334f, 1e-6f);
    EXPECT_NEAR (SharedTable::lookup (t.vCurve, 0.49f), 0.67f, 0.05f); // the table interpolates between k/127
    EXPECT_NEAR (SharedTable::lookup (t.vCurve, 0.51f), 0.67f, 0.05f);
    EXPECT_NEAR (SharedTable::lookup (t.expDownFast, 1.0f), 0.0f, 1e-5f);
    EXPECT_NEAR (SharedTable::lookup (t.expUpSlow, 1.0f), 1.0f, 1e-5f);
    EXPECT_NEAR (SharedTable::lookup (t.hz50To500, std::nanf ("")), 50.0f, 1e-3f);
}

TEST (SharedTable, NoteNamesDependOnTheHost)
{
    EXPECT_EQ (SharedTable::makeNoteName (60, -2), "C3");
    EXPECT_EQ (SharedTable::makeNoteName (61, -2), "C#3");
    // The octave is note / 12 plus the offset: 11 / 12 - 2 = -2, with its minus sign put before
    // the letter.
    EXPECT_EQ (SharedTable::makeNoteName (11, -2), "-B2");
    EXPECT_EQ (SharedTable::makeNoteName (127, -2), "G8");
    EXPECT_EQ (SharedTable::makeNoteName (60, -1), "C4");
    EXPECT_EQ (SharedTable::makeNoteName (0, 0), "C0");
    EXPECT_EQ (SharedTable::noteOctaveOffset (juce::PluginHostType::Reaper), -1);
    EXPECT_EQ (SharedTable::noteOctaveOffset (juce::PluginHostType::FruityLoops), 0);
    EXPECT_EQ (SharedTable::noteOctaveOffset (juce::PluginHostType::BitwigStudio), -2);
    SharedTable t;
    EXPECT_EQ (t.noteNames[60], "C3"); // the test runner is no known host
}

TEST (Scurve, EveryCurveRunsFromZeroToOne)
{
    Scurve s;
    for (auto* table : { &s.smooth23, &s.cube, &s.quart, &s.smooth16, &s.smooth32, &s.exp256 })
    {
        EXPECT_NEAR (table->processSample (0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR (table->processSample (1.0f), 1.0f, 1e-5f);
    }
    EXPECT_NEAR (s.smooth23d.processSample (1.0), 1.0, 1e-12);
}
