/*
 * Renders units, modulation sources and complete processors through three functions of the same
 * shape: each builds a fresh object, applies a case's settings, prepares it and feeds it testInput
 * in slices cut by blockLength. The result goes with a name made of case and rate to
 * checkAgainstReference, which either compares it with the stored file or writes that file.
 * Because every render starts from a new object and a fixed seed, no case depends on another or on
 * the order of the tests. The seed, block lengths, frame counts and table values all shape the
 * stored samples, so changing one means writing the affected references again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <set>

#include "../../bench/HeavyRack.h"
#include "core/PluginProcessor.h"
#include "effects/UnitHarness.h"
#include "modulation/SourceHarness.h"

using namespace qxtest;

// Every unit type, the modulation sources and whole racks rendered at 44.1 and 96 kHz must stay
// within -100 dB of full scale of the renders stored under tests/data/reference, which were made
// from the code before its audio path was reworked for speed. Each unit case plays stereo noise
// in blocks of irregular length, changes some settings halfway (a mix below 1, a new delay time,
// another mode) and switches the unit off for the last quarter, so that the dry paths, glides
// and ramps are all heard.
//
// QX_WRITE_REFERENCE_RENDERS=1 in the environment writes the files instead of comparing (each
// case is rendered twice first and must come out identical); QX_REFERENCE_REPORT=1 prints how
// far every case is from its reference.

namespace
{
// The limit applies to the absolute difference of each single sample, not to an average, so one
// stray sample is enough to fail a case.
constexpr float tolerance = 1.0e-5f; // -100 dB of full scale

using Props = std::vector<std::pair<const char*, double>>;
using Channels = std::vector<std::vector<float>>;

// Only the exact text "1" turns writing on; an unset variable, "0" or "true" leaves the tests
// comparing.
bool writing()
{
    const char* flag = std::getenv ("QX_WRITE_REFERENCE_RENDERS");
    return flag != nullptr && juce::String (flag) == "1";
}

// The name is the whole key: the unit case SmpDl at 44.1 kHz lives in SmpDl_44100.f32. Renaming a
// case therefore detaches it from its stored render.
juce::File referenceFile (const juce::String& name)
{
    return juce::File (QX_TEST_DATA_DIR).getChildFile ("reference").getChildFile (name + ".f32");
}

/** Two channels of quiet-to-loud noise with a tone, different on each side. */
Channels testInput (int frames, double rate)
{
    // The fixed seed makes each call return the same noise. Each frame draws one number for the
    // left and then one for the right, so swapping or adding draws would change all later samples
    // and with them the references. The peaks stay below full scale: 0.3 + 0.45 = 0.75 on the
    // left, 0.15 + 0.5 = 0.65 on the right.
    Channels x (2, std::vector<float> ((size_t) frames));
    juce::Random random (4242);
    for (int i = 0; i < frames; ++i)
    {
        // The tone is 440 Hz at either rate, while the noise is the same number sequence per frame
        // whatever the rate.
        const float tone = 0.3f * (float) std::sin (2.0 * pi * 440.0 * i / rate);
        x[0][(size_t) i] = tone + 0.45f * (2.0f * random.nextFloat() - 1.0f);
        x[1][(size_t) i] = 0.5f * tone + 0.5f * (2.0f * random.nextFloat() - 1.0f);
    }
    return x;
}

/** Block lengths of up to 256 samples, none a multiple of another, repeated. */
int blockLength (int index)
{
    // No length may exceed 256, the block size the render functions prepare for. The modulo must
    // match the number of entries; one round of the table covers 1204 samples.
    static constexpr int lengths[] = { 128, 61, 256, 17, 200, 90, 1, 131, 256, 64 };
    return lengths[index % 10];
}

/** Writes or compares one render (channels stored one after the other as float32). */
void checkAgainstReference (const juce::String& name, const Channels& out, const std::function<Channels()>& renderAgain)
{
    // The ASSERT macros below return from this function only, so a failed precondition ends the
    // check before the samples are touched.
    const auto file = referenceFile (name);
    if (writing())
    {
        // The second render comes from a newly built object, so state left over from the first
        // cannot hide a difference. The comparison is exact, with no tolerance: a case that uses
        // random or uninitialised values must not become a reference.
        const auto again = renderAgain();
        ASSERT_EQ (again, out) << name << " does not render the same twice: it cannot be a reference";
        file.getParentDirectory().createDirectory();
        // The file has no header: only the samples in the machine's own float format, all of the
        // first channel, then all of the next. Rate, channel count and length are not recorded and
        // must follow from the case.
        juce::MemoryBlock data;
        for (const auto& ch : out)
            data.append (ch.data(), ch.size() * sizeof (float));
        ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize())) << name;
        return;
    }

    juce::MemoryBlock data;
    // A missing file is a failure, not a skip, so a new case needs its reference written before it
    // can pass.
    ASSERT_TRUE (file.loadFileAsData (data)) << "missing reference " << file.getFullPathName();
    const size_t frames = out[0].size();
    // This keeps the loop below from reading past the loaded data. Two channels of 2048 frames
    // must give 2 * 2048 * 4 = 16384 bytes; a case whose frame count has changed stops here.
    ASSERT_EQ (data.getSize(), out.size() * frames * sizeof (float)) << name;
    const auto* ref = static_cast<const float*> (data.getData());
    float worst = 0.0f;
    // Holds the frame within its channel; the message does not tell which channel it was.
    size_t worstAt = 0;
    for (size_t ch = 0; ch < out.size(); ++ch)
        for (size_t i = 0; i < frames; ++i)
        {
            // Channels lie end to end in the file, so with 2048 frames the sample 10 of the second
            // channel is found at index 2058.
            const float d = std::abs (out[ch][i] - ref[ch * frames + i]);
            if (! (d <= worst))
            {
                worst = d;
                worstAt = i;
            }
        }
    // EXPECT rather than ASSERT, so the report line below is printed for failing cases as well.
    EXPECT_LE (worst, tolerance) << name << ": " << toDb (worst) << " dB at frame " << worstAt;
    // An identical render has a worst difference of 0, which has no finite value in decibels; -999
    // is printed in its place.
    if (const char* report = std::getenv ("QX_REFERENCE_REPORT"); report != nullptr && juce::String (report) == "1")
        std::cout << "[ reference ] " << name << ": " << (worst > 0.0f ? toDb (worst) : -999.0) << " dB\n";
}

//==============================================================================
// Units.

struct UnitCase
{
    // Becomes part of both the file name and the test name, so it has to be unique in the table
    // and made of letters, digits and underscores only.
    const char* name;
    // The thousands give the unit type and the rest tells instances apart: 10100 and 10101 are
    // both type 10, rendered with different settings.
    int unitId;
    // The initial settings are in place before the unit loads its state; the halfway ones are set
    // on the running unit and stay for the rest of the render.
    Props initial, halfway;
    // Rows that give no length of their own use this one. It also fixes the size of the stored
    // file.
    int frames = 2048;
};

std::vector<UnitCase> unitCases()
{
    constexpr int longer = 4096; // the delays' first repeats come after 40 to 60 ms
    constexpr int tail = 6144;   // the plate's tail starts after some 2000 samples at any rate
    // Rows with the same type under a second id reach another mode or range of that type. A
    // property that a row does not name keeps whatever value the harness and unit give it.
    return {
        { "SmpDl", 10100, { { "b", 0 }, { "e", 0.1 }, { "c", 1 }, { "m", 0.5 }, { "h", 0.6 } }, { { "e", 0.2 }, { "g", 0.7 }, { "l", 0.6 } }, longer },
        { "SmpDlReverse", 10101, { { "b", 0 }, { "e", 0.05 }, { "d", 1 }, { "h", 0.5 } }, { { "l", 0.7 } }, longer },
        { "GrnDl", 11100, { { "b", 0 }, { "e", 0.1 }, { "p", 0.75 }, { "s", 1 }, { "m", 0.5 } }, { { "p", 0.3 }, { "l", 0.5 } }, longer },
        { "FltDl", 12100, { { "b", 0 }, { "e", 0.08 }, { "p", 0.5 }, { "q", 0.4 } }, { { "e", 0.05 }, { "l", 0.5 } }, longer },
        { "ModDl", 13100, { { "b", 0 }, { "e", 0.12 }, { "q", 0.7 }, { "r", 0.5 }, { "p", 0.5 } }, { { "s", 1 }, { "l", 0.5 } }, longer },
        { "TapeDl", 14100, { { "b", 0 }, { "e", 0.15 }, { "m", 0.5 }, { "q", 0.8 }, { "s", 0.5 } }, { { "e", 0.25 }, { "l", 0.5 } }, longer },
        { "Chorus", 15100, { { "f", 0.7 } }, { { "h", 0.5 } } },
        { "TriChorus", 16100, {}, { { "h", 0.5 } } },
        { "Vibrato", 17100, { { "e", 0.5 } }, { { "d", 0.8 } } },
        { "Flanger", 18100, { { "g", 0.5 }, { "f", 0.95 } }, { { "h", 0.5 }, { "f", 0.1 } } },
        { "BbpFlanger", 19100, { { "f", 0.5 } }, { { "h", 0.3 } } },
        { "Phaser", 20100, { { "i", 4 }, { "f", 0.9 } }, { { "h", 0.5 } } },
        { "PhaserMono", 20101, { { "i", 1 }, { "g", 0.0 }, { "f", 0.1 } }, { { "h", 0.5 } } },
        { "DualComb", 21100, { { "d", 1 } }, { { "j", 0.8 } } },
        { "TrePan", 22100, { { "g", 0.5 }, { "e", 0.5 } }, { { "d", 0.5 } } },
        { "WowFlutter", 23100, { { "d", 0.8 }, { "f", 0.5 } }, { { "c", 0.8 } } },
        { "Biquad", 24100, { { "b", 5 }, { "c", 0.5 }, { "d", 0.4 }, { "e", 0.8 } }, { { "b", 0 }, { "c", 0.3 } } },
        { "Ladder", 25100, { { "c", 0.6 }, { "d", 0.7 }, { "e", 0.5 } }, { { "b", 1 }, { "c", 0.4 } } },
        { "ThrBndEQ", 26100, { { "b", 0.7 }, { "c", 0.3 }, { "d", 0.6 } }, { { "e", 0.3 } } },
        { "Formant", 27100, { { "b", 1 }, { "c", 0.5 } }, { { "f", 0.5 } } },
        { "TiltEq", 28100, { { "c", 0.8 }, { "e", 0.3 }, { "f", 0.7 } }, { { "c", 0.2 } } },
        { "Lofi", 29100, { { "b", 1 }, { "c", 0.4 }, { "d", 0.4 } }, { { "f", 0.5 } } },
        { "Clip", 30100, { { "b", 3 }, { "c", 1.0 } }, { { "e", 0.5 } } },
        { "ClipHard", 30101, { { "b", 0 }, { "c", 0.6 } }, { { "e", 0.3 } } },
        { "OdDist", 31100, { { "b", 0 }, { "c", 0.7 }, { "f", 0.7 } }, { { "e", 0.5 }, { "c", 0.3 } } },
        { "OdDistDist", 31101, { { "b", 1 }, { "c", 0.7 } }, { { "e", 0.5 } } },
        { "OdDistSatu", 31102, { { "b", 2 }, { "c", 0.8 } }, { { "e", 0.6 } } },
        { "Fold", 32100, { { "b", 0.6 } }, { { "d", 0.5 } } },
        { "PlsMd", 33100, { { "b", 2 } }, { { "g", 0.5 } } },
        { "Ring", 34100, { { "b", 0.5 }, { "c", 0.8 } }, { { "d", 0.5 } } },
        { "GrnShftr", 35100, { { "b", 0.65 }, { "d", 0.7 } }, { { "e", 0.5 } } },
        { "FrqShftr", 36100, { { "b", 0.7 }, { "c", 0.6 }, { "d", 0.5 } }, { { "e", 0.5 } } },
        { "Comp", 37100, { { "b", 0.3 }, { "c", 1.0 } }, { { "e", 0.5 } } },
        { "Gate", 38100, { { "b", 0.8 } }, { { "c", 0.2 } } },
        { "EnvShpr", 39100, { { "b", 0.9 }, { "c", 0.8 } }, { { "d", 0.5 } } },
        { "Limiter", 40100, { { "b", 0.0 }, { "c", 1.0 } }, { { "b", 0.5 }, { "d", 0.2 } } },
        { "Reverb", 41100, { { "h", 0.5 } }, { { "g", 0.6 } }, tail },
        { "Modverb", 42100, { { "j", 0.5 } }, { { "g", 0.6 } }, tail },
        { "Tremverb", 43100, { { "j", 0.5 }, { "m", 1 } }, { { "g", 0.6 } }, tail },
        { "TapeStp", 44100, { { "c", 0.2 } }, { { "d", 1 } } },
        { "Reverse", 45100, { { "c", 0.0 }, { "d", 0.7 } }, { { "j", 1 } }, longer },
        { "Repeat", 46100, { { "c", 0.0 }, { "d", 0.7 } }, { { "j", 1 } }, longer },
        { "TrigEnv", 47100, { { "c", 0.1 }, { "d", 0.2 } }, { { "h", 1 } } },
        { "Util", 48100, { { "b", 0.6 }, { "c", 0.4 }, { "d", 0.8 } }, { { "d", 0.2 } } },
        { "Haas", 49100, { { "b", 0.3 } }, { { "b", 0.8 } } },
        { "BassMono", 50100, { { "b", 0.6 }, { "c", 0.7 } }, { { "b", 0.3 } } },
        { "Scope", 51100, {}, {} },
    };
}

// Returns the unit's stereo output for one case. The unit is driven directly, without a lane or
// processor around it, and its settings change only between blocks.
Channels renderUnit (const UnitCase& c, double rate)
{
    // Built the way a lane builds a unit: settings in the tree, then load and prepare.
    UnitHarness h (c.unitId, {}, rate, 256);
    for (const auto& [name, value] : c.initial)
        h.set (name, value);
    h.unit->loadUnitStateFromVt (h.unit->getUnitTree());
    // 256 is the longest block that blockLength hands out, so no later call exceeds what the unit
    // was prepared for.
    h.unit->prepare ({ rate, 256, 2 });
    const auto input = testInput (c.frames, rate);
    // The unit processes in place, so out begins as a copy of the input and each block is
    // overwritten with its result.
    Channels out = input;
    int start = 0;
    for (int b = 0; start < c.frames; ++b)
    {
        // True for one block only: the first that starts at or after the middle, as the block
        // before it started earlier. With 2048 frames the starts run 753, 884, 1140, so the change
        // comes at 1140 and not at 1024. For the first block start is 0, the left side is false,
        // and blockLength is not called with -1.
        if (start >= c.frames / 2 && start - blockLength (b - 1) < c.frames / 2)
            for (const auto& [name, value] : c.halfway)
                h.set (name, value);
        // The same test for the last quarter: with 2048 frames the threshold is 1536 and the
        // blocks start at 1393 and 1649, so the unit is switched off from 1649 on.
        if (start >= 3 * c.frames / 4 && start - blockLength (b - 1) < 3 * c.frames / 4)
            h.set ("a", 0);
        // The last block is cut to what is left: with 2048 frames it starts at 1957 and has 91
        // samples instead of 131.
        const int n = std::min (blockLength (b), c.frames - start);
        float* ch[] = { out[0].data() + start, out[1].data() + start };
        juce::dsp::AudioBlock<float> block (ch, 2, (size_t) n);
        h.unit->process (juce::dsp::ProcessContextReplacing<float> (block));
        h.unit->updateDispSig();
        start += n;
    }
    return out;
}

class UnitReference : public ::testing::TestWithParam<std::tuple<UnitCase, double>>
{
};

TEST_P (UnitReference, MatchesTheStoredRender)
{
    const auto& [c, rate] = GetParam();
    const auto out = renderUnit (c, rate);
    // The lambda runs only when references are being written; a comparison renders once.
    checkAgainstReference (juce::String (c.name) + "_" + juce::String ((int) rate), out, [&] { return renderUnit (c, rate); });
}

std::string unitCaseName (const ::testing::TestParamInfo<std::tuple<UnitCase, double>>& info)
{
    // The cast matters for more than looks: std::to_string of the double would give
    // "44100.000000", and GoogleTest does not accept a dot in a parameter name.
    return std::string (std::get<0> (info.param).name) + "_" + std::to_string ((int) std::get<1> (info.param));
}

INSTANTIATE_TEST_SUITE_P (EveryType, UnitReference, ::testing::Combine (::testing::ValuesIn (unitCases()), ::testing::Values (44100.0, 96000.0)), unitCaseName);

TEST (UnitReferenceTable, CoversEveryUnitType)
{
    // A set, so that several rows of one type still count once. The bounds below are plain
    // numbers: a type added beyond 51 is only demanded here once the upper one is raised.
    std::set<int> types;
    for (const auto& c : unitCases())
        types.insert (c.unitId / 1000);
    for (int type = 10; type <= 51; ++type)
        EXPECT_EQ (types.count (type), 1u) << "type " << type;
}

//==============================================================================
// Modulation sources: what each one outputs, sample by sample, while noise plays on the main
// input and the side chain. The random source is left out: its values are seeded randomly.

struct SourceCase
{
    const char* name;
    // These ids are numbered separately from the units': 10100 is a source here and a unit in the
    // other table.
    int sourceId;
    Props props;
    // Text properties for an optional child tree of points, kept apart from props because those
    // hold numbers. The default lets most rows leave it out.
    std::vector<std::pair<const char*, const char*>> curve {};
};

std::vector<SourceCase> sourceCases()
{
    return {
        { "Lfo", 10100, {} },
        { "LfoShaped", 10101, { { "d", 3 }, { "e", 12 }, { "f0", 0.6 }, { "i", 0.3 } } },
        { "TwodLfo", 11100, { { "c", 6 }, { "d0", 0.5 }, { "e0", 0.3 }, { "f0", 0.8 } } },
        { "Envf", 14100, { { "i", 0 } } },
        { "EnvfBandPass", 14101, { { "b", 1 }, { "i", 2 }, { "g", 1 }, { "h0", 0.05 }, { "f0", 0.3 } } },
        { "Xy", 15100, {} },
        { "StepSeq", 17100, { { "a", 1 }, { "b", 0 }, { "d0", 1.0 }, { "f0", 0.6 }, { "h10", 0.2 }, { "h11", 0.9 }, { "h12", 0.5 }, { "h13", 0.1 },
                              { "h14", 0.7 }, { "i11", 5 }, { "i12", 3 }, { "j13", 1 }, { "l", 4 } } },
        { "GateSeq", 18100, { { "a", 1 }, { "b", 0 }, { "e0", 1.0 }, { "g10", 1 }, { "g12", 1 }, { "g13", 1 }, { "g16", 1 } } },
        { "Shaper", 19100, { { "d0", 0.6 } } },
        { "ShaperCurved", 19101, { { "d0", 1.0 }, { "f0", 0.4 }, { "c", 1 } },
          { { "S1", "0.,0.,0.8" }, { "S2", "0.125,1.,-0.7" }, { "S3", "0.25,0.2,0.5" }, { "S4", "0.375,0.9,-0.4" },
            { "S5", "0.5,0.1,0.9" }, { "S6", "0.625,0.7,-0.9" }, { "S7", "0.75,0.3,0.6" }, { "S8", "0.875,1.,-0.5" }, { "S9", "-1.,-1.,-1." } } },
    };
}

// Returns what one source outputs over 2048 frames. Unlike the unit renders, the settings stay as
// they are from start to end.
Channels renderSource (const SourceCase& c, double rate)
{
    constexpr int frames = 2048;
    SourceHarness h (c.sourceId, {}, rate, 256);
    for (const auto& [name, value] : c.props)
        h.set (name, value);
    // The points must hang under the source's own node before loadUnitStateFromVt runs below,
    // since that call is what takes the source's state from the tree.
    if (! c.curve.empty())
    {
        juce::ValueTree points ("edtrvt");
        for (const auto& [name, text] : c.curve)
            points.setProperty (name, text, nullptr);
        h.root.getChildWithName (QxModEngineBase::childTypeFor (c.sourceId)).appendChild (points, nullptr);
    }
    h.source->loadUnitStateFromVt (h.source->getSourceTree());
    h.source->prepare ({ rate, 256, 2 });
    // A fixed tempo and a running transport, so that a source that reads them gets the same values
    // in each run. A beat at 128 bpm lasts 60 / 128 = 0.469 s, or about 20672 samples at 44.1 kHz,
    // so the whole render spans roughly a tenth of a beat.
    h.data.bpm = 128.0f;
    h.data.isPlaying = true;

    const auto input = testInput (frames, rate);
    // A source with a single output channel is stored as one channel, which halves its file to
    // 8192 bytes. At least one channel is required, as the check reads the length from the first.
    const auto outputs = juce::jmin ((size_t) 2, h.source->getOutputBlock().getNumChannels());
    Channels out (outputs, std::vector<float> ((size_t) frames));
    int start = 0;
    for (int b = 0; start < frames; ++b)
    {
        const int n = std::min (blockLength (b), frames - start);
        for (int ch = 0; ch < 2; ++ch)
            std::copy_n (input[(size_t) ch].data() + start, n, h.audio.getWritePointer (ch));
        // The left input is used a second time here, so this signal and the main input move
        // together. Both copies have to be made before h.block, which processes them.
        std::copy_n (input[0].data() + start, n, h.data.workBlks[0].getChannelPointer (0));
        h.block (n);
        // The output is read from its beginning for each block, so it has to be collected before
        // the next call of h.block.
        for (size_t ch = 0; ch < outputs; ++ch)
            std::copy_n (h.output ((int) ch), n, out[ch].data() + start);
        start += n;
    }
    return out;
}

class SourceReference : public ::testing::TestWithParam<std::tuple<SourceCase, double>>
{
};

TEST_P (SourceReference, MatchesTheStoredRender)
{
    const auto& [c, rate] = GetParam();
    const auto out = renderSource (c, rate);
    // The prefix keeps the sources' files apart from the units' in the shared directory, even if a
    // source and a unit were given the same case name.
    checkAgainstReference (juce::String ("source_") + c.name + "_" + juce::String ((int) rate), out, [&] { return renderSource (c, rate); });
}

std::string sourceCaseName (const ::testing::TestParamInfo<std::tuple<SourceCase, double>>& info)
{
    return std::string (std::get<0> (info.param).name) + "_" + std::to_string ((int) std::get<1> (info.param));
}

INSTANTIATE_TEST_SUITE_P (Sources, SourceReference, ::testing::Combine (::testing::ValuesIn (sourceCases()), ::testing::Values (44100.0, 96000.0)), sourceCaseName);

//==============================================================================
// The whole plug-in: the heavy rack, the empty paths of every band mode, and lanes whose units
// report latency (alignment delays, delayed dry paths), with the mixes, crossovers and master
// power moving halfway through.

struct ProcessorCase
{
    const char* name;
    // Fills the root tree of a new processor before any of the parameters are set and before it is
    // prepared.
    std::function<void (juce::ValueTree&)> build;
    // Applied before preparing, from the middle and from the last quarter on. The values are plain
    // ones, not normalised, and are set in the order listed.
    std::vector<std::pair<const char*, float>> params, halfwayParams, lateParams;
};

std::vector<ProcessorCase> processorCases()
{
    // Makes a builder that adds the units of each lane and then writes the lane's order. The ids
    // are captured by value because the builder is called long after this function has returned.
    auto lanes = [] (std::vector<std::vector<int>> ids) {
        return [ids] (juce::ValueTree& root) {
            for (size_t lane = 0; lane < ids.size(); ++lane)
            {
                for (int id : ids[lane])
                {
                    juce::ValueTree child ("F" + juce::String (id));
                    child.setProperty ("a", 1, nullptr);
                    root.appendChild (child, nullptr);
                }
                // Written for an empty lane too, so its order is set explicitly instead of being
                // left as it was.
                root.setProperty (qx::order::laneOrderProperty ((int) lane), qx::order::writeFx (ids[lane]), nullptr);
            }
        };
    };
    auto bands = [] (int mode, int route = 0) {
        return [mode, route] (juce::ValueTree& root) {
            root.setProperty ("Z_a", mode, nullptr);
            root.setProperty ("Z_h", route, nullptr);
        };
    };
    // The lambdas that use lanes and bands capture them by copy for the same reason: the cases
    // outlive these locals. In LatencyLanes one lane holds a limiter, one holds two other units
    // and one is empty, so the lanes have different delays to make up.
    return {
        { "HeavyRack", [] (juce::ValueTree& root) { qxrack::addHeavyRack (root); },
          { { "Z_p", 1.0f } }, { { "Z_p", 0.6f }, { "C_n", 0.5f }, { "Z_d", 0.45f } }, { { "C_m", 0.3f } } },
        { "EmptyThreeBands", bands (2), {}, { { "Z_d", 0.2f }, { "Z_e", 0.8f } }, { { "Z_q", 0.0f } } },
        { "EmptyTwoBands", bands (1), {}, { { "Z_k", 0.3f } }, { { "Z_q", 0.0f } } },
        { "EmptyOneBand", bands (0), {}, { { "Z_p", 0.5f } }, { { "Z_q", 0.0f } } },
        { "LatencyLanes", [lanes] (juce::ValueTree& root) { lanes ({ { 40100 }, { 25100, 30100 }, {} }) (root); },
          { { "Z_p", 0.5f }, { "C_m", 0.5f }, { "C_n", 0.7f } }, { { "Z_e", 0.5f } }, { { "Z_q", 0.0f } } },
        { "LatencyOneBandParallel", [lanes, bands] (juce::ValueTree& root) { lanes ({ { 31100 }, {}, { 32100 } }) (root); bands (0, 0) (root); },
          { { "Z_p", 0.7f }, { "C_o", 0.4f } }, { { "Z_p", 0.3f } }, {} },
    };
}

/** A host parameter when there is one by that id, else a property of the root tree. */
void setParam (AudioPluginAudioProcessor& p, const char* id, float plain)
{
    // Host parameters take normalised values, hence the conversion, while the tree takes the plain
    // number. An id that matches no parameter ends up as a root property without any error, so a
    // misspelt one changes nothing audible and goes unnoticed here.
    if (auto* param = p.apvts.getParameter (id))
        param->setValueNotifyingHost (param->convertTo0to1 (plain));
    else
        p.masterTree.setProperty (id, plain, nullptr);
}

Channels renderProcessor (const ProcessorCase& c, double rate)
{
    constexpr int frames = 4096;
    AudioPluginAudioProcessor p;
    c.build (p.masterTree);
    // After build, so that a case's own values win over what its builder has put in the tree, and
    // before prepareToPlay, so that the processor starts with them.
    for (const auto& [id, v] : c.params)
        setParam (p, id, v);
    p.prepareToPlay (rate, 256);

    const auto input = testInput (frames, rate);
    Channels out (2, std::vector<float> ((size_t) frames));
    // Three channels at least, since channel 2 is filled below whatever the processor reports.
    const int channels = std::max (3, p.getTotalNumInputChannels());
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    int start = 0;
    for (int b = 0; start < frames; ++b)
    {
        // With 4096 frames the halfway values are set before the block that starts at 2088 and the
        // late ones before the block at 3160, the first starts past 2048 and 3072.
        if (start >= frames / 2 && start - blockLength (b - 1) < frames / 2)
            for (const auto& [id, v] : c.halfwayParams)
                setParam (p, id, v);
        if (start >= 3 * frames / 4 && start - blockLength (b - 1) < 3 * frames / 4)
            for (const auto& [id, v] : c.lateParams)
                setParam (p, id, v);
        const int n = std::min (blockLength (b), frames - start);
        // The last argument keeps the memory already allocated when a block is shorter. The old
        // samples may then remain, so the buffer is cleared and channels past the third are
        // silent.
        buffer.setSize (channels, n, false, false, true);
        buffer.clear();
        buffer.copyFrom (0, 0, input[0].data() + start, n);
        buffer.copyFrom (1, 0, input[1].data() + start, n);
        // The third channel repeats the left input.
        buffer.copyFrom (2, 0, input[0].data() + start, n);
        p.processBlock (buffer, midi);
        // processBlock works in place, so the result is read from the first two channels of the
        // same buffer.
        for (int ch = 0; ch < 2; ++ch)
            std::copy_n (buffer.getReadPointer (ch), n, out[(size_t) ch].data() + start);
        start += n;
    }
    return out;
}

class ProcessorReference : public ::testing::TestWithParam<std::tuple<ProcessorCase, double>>
{
};

TEST_P (ProcessorReference, MatchesTheStoredRender)
{
    const auto& [c, rate] = GetParam();
    const auto out = renderProcessor (c, rate);
    checkAgainstReference (juce::String ("processor_") + c.name + "_" + juce::String ((int) rate), out, [&] { return renderProcessor (c, rate); });
}

std::string processorCaseName (const ::testing::TestParamInfo<std::tuple<ProcessorCase, double>>& info)
{
    return std::string (std::get<0> (info.param).name) + "_" + std::to_string ((int) std::get<1> (info.param));
}

INSTANTIATE_TEST_SUITE_P (Racks, ProcessorReference, ::testing::Combine (::testing::ValuesIn (processorCases()), ::testing::Values (44100.0, 96000.0)), processorCaseName);
} // namespace
