/*
 * Checks the audio processor as a whole: its identity, bus layouts and starting values, and the
 * sound it gives back for known signals. Tests of fixed properties build a bare processor, while
 * most audio tests go through ProcessorHarness, which prepares one, sets parameters, lets them
 * settle and then renders. That order matters because the crossover cutoffs glide, and a render
 * started too early would measure the glide. Gain and phase are compared with a formula, and block
 * lengths with a reference render.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "ProcessorHarness.h"
#include "TestSignals.h"

using namespace qxtest;

TEST (Processor, NewInstanceReportsItsIdentity)
{
    AudioPluginAudioProcessor p;
    EXPECT_EQ (p.getName(), "QX-ZELMAR free");
    ASSERT_EQ (p.getBusCount (true), 2);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (p.getBus (true, 1)->getDefaultLayout(), juce::AudioChannelSet::mono());
    EXPECT_TRUE (p.getBus (true, 1)->isEnabledByDefault());
    EXPECT_EQ (p.getParameters().size(), 29);
    EXPECT_EQ (p.getLatencySamples(), 0);
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getProgramName (0), "Default");
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
}

TEST (Processor, AcceptsOnlyTheDocumentedLayouts)
{
    using CS = juce::AudioChannelSet;
    struct Row { CS in, side, out; bool ok; };
    // The main input may be mono or stereo, the output has to be stereo, and the side chain may be
    // mono, stereo or off. The refused rows each break one rule: a three-channel input, a disabled
    // main input and a mono output.
    const Row rows[] = {
        { CS::stereo(), CS::mono(), CS::stereo(), true },
        { CS::mono(), CS::mono(), CS::stereo(), true },
        { CS::stereo(), CS::stereo(), CS::stereo(), true },
        { CS::stereo(), CS::disabled(), CS::stereo(), true },
        { CS::createLCR(), CS::mono(), CS::stereo(), false },
        { CS::disabled(), CS::mono(), CS::stereo(), false },
        { CS::stereo(), CS::mono(), CS::mono(), false },
    };
    AudioPluginAudioProcessor p;
    for (const auto& r : rows)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (r.in);
        layout.inputBuses.add (r.side);
        layout.outputBuses.add (r.out);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), r.ok) << r.in.getDescription() << " / " << r.out.getDescription();
    }
    juce::AudioProcessor::BusesLayout noInput;
    noInput.outputBuses.add (CS::stereo());
    EXPECT_FALSE (p.checkBusesLayoutSupported (noInput));
}

TEST (Processor, DataModelStartsFromEveryParameterDefault)
{
    AudioPluginAudioProcessor p;
    auto& d = p.masterData;
    EXPECT_FLOAT_EQ (d.masterMix, 1.0f);
    EXPECT_TRUE (d.masterPower);
    // Crossover points are kept as positions from 0 to 1, not in Hz. On the scale of the dry path
    // test below these two are about 200 Hz and 2 kHz.
    EXPECT_FLOAT_EQ (d.xover1, 0.3333f);
    EXPECT_FLOAT_EQ (d.xover2, 0.6666f);
    EXPECT_FLOAT_EQ (d.inGain, 0.0f);
    EXPECT_EQ (d.bandMode, 2);
    for (auto& lane : d.fxData)
    {
        EXPECT_FLOAT_EQ (lane.gain, 0.5f);
        EXPECT_FLOAT_EQ (lane.mix, 1.0f);
        EXPECT_FALSE (lane.mute);
    }
    EXPECT_EQ (p.undoManager.getNumberOfUnitsTakenUpByStoredCommands(), 0);
    EXPECT_TRUE (p.masterTree.hasType ("mastertree"));
    EXPECT_EQ (p.masterTree.getNumProperties(), 0);
}

TEST (Processor, PrepareSizesWorkBlocksAndCanRunTwice)
{
    ProcessorHarness h (48000.0, 512);
    EXPECT_EQ (h.proc->masterData.workBlks[0].getNumChannels(), 1u);
    EXPECT_EQ (h.proc->masterData.workBlks[9].getNumChannels(), 2u);
    EXPECT_EQ (h.proc->masterData.workBlks[5].getNumSamples(), 512u);
    // A host may prepare again with another rate and block size, so the work blocks have to
    // follow. The render then uses blocks of 1024, twice what the first call asked for.
    h.proc->prepareToPlay (44100.0, 1024);
    EXPECT_EQ (h.proc->masterData.workBlks[5].getNumSamples(), 1024u);
    const auto out = h.renderMono (sine (1000.0, 44100.0, 4096), 1024);
    EXPECT_TRUE (allFinite (out[0].data(), 4096));
}

// With master power off the output is the input before the input gain, delayed by the engine
// latency, whatever the gains and the engine do.
TEST (Processor, PowerOffOutputsTheDryInputDelayedByTheEngineLatency)
{
    for (int latency : { 0, 37, 200, 1000 })
    {
        ProcessorHarness h;
        h.setEngineLatency (latency);
        h.setParam ("Z_q", 0.0f);
        h.setParam ("Z_i", 6.0f);
        h.setParam ("Z_j", -20.0f);
        h.settle (0.3);
        const auto out = h.renderMono (impulse (4096, 100));
        EXPECT_EQ (indexOfPeak (out[0].data(), 4096), 100 + latency) << latency;
        EXPECT_NEAR (out[0][(size_t) (100 + latency)], 1.0f, 1e-5f) << latency;
        EXPECT_NEAR (out[1][(size_t) (100 + latency)], 1.0f, 1e-5f) << latency;
        // Multiplying the RMS by the square root of the length gives the root of the summed
        // squares, which is 1 for a single unit sample. Anything left elsewhere, such as an echo,
        // would raise it.
        EXPECT_NEAR (rms (out[0].data(), 4096) * std::sqrt (4096.0), 1.0, 1e-4) << "energy elsewhere, latency " << latency;
    }
}

TEST (Processor, ReportsEngineLatencyToTheHostOnTheMessageThread)
{
    ProcessorHarness h;
    h.setEngineLatency (200);
    h.settle (0.1);
    EXPECT_EQ (h.proc->getReportedLatency(), 200);
    ProcessorHarness::pumpMessages (50);
    EXPECT_EQ (h.proc->getLatencySamples(), 200);
}

// One dry path setup. The band mode decides which points count: mode 2 uses xover1 and xover2,
// mode 1 uses split, and mode 0 uses none of them.
struct DryCase
{
    int bandMode;
    double rate;
    float xover1, xover2, split;
};

// GoogleTest prints the parameter through this operator, so a failing case names its settings
// instead of raw bytes.
inline std::ostream& operator<< (std::ostream& os, const DryCase& c)
{
    return os << "band mode " << c.bandMode << " at " << c.rate << " Hz, points " << c.xover1 << " " << c.xover2 << " " << c.split;
}

class DryPathResponse : public ::testing::TestWithParam<DryCase> {};

// With master power on and master mix 0 the output is the dry copy passed through crossovers at
// the engine's frequencies: a product of first-order allpasses, scaled by 0.96 after a split.
TEST_P (DryPathResponse, MatchesTheAllpassesOfTheBandSplit)
{
    const auto c = GetParam();
    ProcessorHarness h (c.rate, 256);
    h.proc->masterTree.setProperty ("Z_a", c.bandMode, nullptr);
    h.setParam ("Z_d", c.xover1);
    h.setParam ("Z_e", c.xover2);
    h.proc->masterData.setParamVal ("Z_k", c.split);
    h.setParam ("Z_p", 0.0f);
    h.settle (0.3);

    // Maps a position from 0 to 1 onto 20 Hz to 20 kHz logarithmically, for example 0.5 to 20 *
    // 1000^0.5, about 632 Hz.
    auto fc = [] (float v) { return 20.0 * std::pow (1000.0, (double) v); };
    // Points near or above Nyquist are held to 0.49 of the rate. At 22050 Hz a point of 1.0 means
    // 20 kHz and is expected to act as 10804.5 Hz.
    const double nyquistGuard = 0.49 * c.rate;
    for (double f : { 40.0, 200.0, 1000.0, 4000.0, 9000.0 })
    {
        const int n = (int) c.rate; // one second: a whole number of periods of every test tone
        const auto x = sine (f, c.rate, 2 * n);
        const auto out = h.renderMono (x);
        const auto measured = gainAt (x.data(), out[0].data(), n, n, f, c.rate);
        std::complex<double> expected (1.0, 0.0);
        // Mode 0 has no split, so expected stays at 1. The factor 0.96 is about -0.35 dB, far
        // outside the 0.01 dB tolerance.
        if (c.bandMode == 2)
            expected = 0.96 * allpassResponse (std::min (fc (c.xover1), nyquistGuard), f, c.rate)
                       * allpassResponse (std::min (fc (c.xover2), nyquistGuard), f, c.rate);
        else if (c.bandMode == 1)
            expected = 0.96 * allpassResponse (std::min (fc (c.split), nyquistGuard), f, c.rate);
        EXPECT_NEAR (toDb (std::abs (measured)), toDb (std::abs (expected)), 0.01) << f << " Hz";
        // The phase of the quotient is taken because two separate phases could lie on either side
        // of the jump at plus and minus pi and seem a full turn apart.
        EXPECT_NEAR (std::arg (measured / expected), 0.0, 2e-3) << f << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (Processor, DryPathResponse,
                          ::testing::Values (DryCase { 2, 48000.0, 0.3333f, 0.6666f, 0.5f },
                                             DryCase { 2, 44100.0, 0.1f, 0.9f, 0.5f },
                                             DryCase { 2, 22050.0, 0.5f, 1.0f, 0.5f },
                                             DryCase { 2, 192000.0, 0.3333f, 1.0f, 0.5f },
                                             DryCase { 1, 48000.0, 0.3333f, 0.6666f, 0.5f },
                                             DryCase { 1, 32000.0, 0.3333f, 0.6666f, 0.98f },
                                             DryCase { 0, 48000.0, 0.3333f, 0.6666f, 0.5f }));

TEST (Processor, MasterMixBlendsDryCopyAndEngineOutput)
{
    ProcessorHarness h;
    h.setRouting (0, 1); // one band in series: the dry copy is untouched, empty lanes pass
    h.setParam ("Z_j", -6.0f); // the engine path is 6 dB down, the dry path is not
    h.setParam ("Z_p", 0.25f);
    h.settle (0.3);
    const auto x = sine (1000.0, 48000.0, 96000);
    const auto out = h.renderMono (x);
    // -6 dB is a factor of about 0.5012, so the sum is 0.75 + 0.25 * 0.5012 = 0.8753. Adding plain
    // amplitudes holds only while both paths are in step; a delay in one would give a smaller sum.
    const double expected = 0.75 + 0.25 * std::pow (10.0, -6.0 / 20.0);
    EXPECT_NEAR (std::abs (gainAt (x.data(), out[0].data(), 48000, 48000, 1000.0, 48000.0)), expected, 1e-4);
}

struct GainCase
{
    float inDb, outDb, expectedDb;
};

TEST (Processor, InputAndOutputGainsAreHeldToTheirRange)
{
    // Each gain is limited by itself to -60 to +6 dB, not their sum: +12 counts as +6, but +6 and
    // +6 together still give +12.
    const GainCase cases[] = { { 12.0f, 0.0f, 6.0f }, { -80.0f, 0.0f, -60.0f }, { 6.0f, 6.0f, 12.0f }, { -6.0f, -6.0f, -12.0f } };
    for (const auto& c : cases)
    {
        ProcessorHarness h;
        h.setRouting (0, 1);
        h.proc->masterData.setParamVal ("Z_i", c.inDb);
        h.proc->masterData.setParamVal ("Z_j", c.outDb);
        h.settle (0.1);
        const auto x = sine (500.0, 48000.0, 48000, 0.1f);
        const auto out = h.renderMono (x);
        EXPECT_NEAR (toDb (std::abs (gainAt (x.data(), out[1].data(), 24000, 24000, 500.0, 48000.0))), c.expectedDb, 0.01)
            << c.inDb << " / " << c.outDb;
    }
}

TEST (Processor, CapturesNoteOnsAndControllersForTheMidiSources)
{
    ProcessorHarness h;
    auto& d = h.proc->masterData;
    auto send = [&] (juce::MidiMessage m) {
        juce::MidiBuffer midi;
        midi.addEvent (m, 0);
        const auto sizeBefore = midi.getNumEvents();
        h.render ({ std::vector<float> (64, 0.0f) }, 64, nullptr, &midi);
        EXPECT_EQ (midi.getNumEvents(), sizeBefore); // the buffer is left as it was
    };
    send (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127));
    EXPECT_EQ (d.lastNote, 60);
    EXPECT_FLOAT_EQ (d.lastVelo, 1.0f);
    send (juce::MidiMessage::noteOn (1, 72, (juce::uint8) 0)); // a note-off in disguise
    EXPECT_EQ (d.lastNote, 60);
    send (juce::MidiMessage::noteOff (1, 60));
    EXPECT_EQ (d.lastNote, 60);
    send (juce::MidiMessage::controllerEvent (1, 1, 64));
    EXPECT_FLOAT_EQ (d.getCcVal (1), 0.5f);
    send (juce::MidiMessage::controllerEvent (3, 74, 127));
    // Controllers are divided by 128, so 127 reads as about 0.992, whereas a note's velocity of
    // 127 reads as 1. This message is on channel 3, so the capture is not bound to channel 1.
    EXPECT_FLOAT_EQ (d.getCcVal (74), 127.0f / 128.0f);
    EXPECT_FLOAT_EQ (d.getCcVal (75), 0.0f);
}

TEST (Processor, CopiesTheSideChainIntoItsWorkBlock)
{
    for (int sideChannels : { 1, 2 })
    {
        ProcessorHarness h (48000.0, 256, 2, sideChannels);
        ASSERT_TRUE (h.setLayoutOk);
        const auto s = sine (300.0, 48000.0, 256, 0.4f);
        const Channels side { s, s };
        h.render ({ std::vector<float> (256, 0.0f) }, 256, &side);
        // A stereo side chain is folded down as (left + right) * 0.707. With the same signal on
        // both sides that is 1.414 times one channel; a mono one passes unchanged.
        const float scale = sideChannels == 1 ? 1.0f : 2.0f * 0.707f;
        const auto* view = h.proc->masterData.workBlks[0].getChannelPointer (0);
        for (int i = 0; i < 256; i += 17)
            EXPECT_NEAR (view[i], s[(size_t) i] * scale, 1e-6f) << sideChannels;
    }
}

// A mono main input runs as two equal channels; the side chain shares the host buffer with the
// second output channel and must never appear there.
TEST (Processor, MonoInputFeedsBothOutputsAndTheSideChainNeverLeaks)
{
    ProcessorHarness h (48000.0, 256, 1, 1);
    ASSERT_TRUE (h.setLayoutOk);
    h.setRouting (0, 1);
    h.settle (0.1);
    const auto x = sine (440.0, 48000.0, 4800, 0.3f);
    // The side chain differs from the input in pitch and is three times as loud, so a leak would
    // stand out.
    const Channels side { sine (3000.0, 48000.0, 4800, 0.9f) };
    const auto out = h.render ({ x }, 256, &side);
    for (int i = 0; i < 4800; i += 7)
    {
        EXPECT_NEAR (out[0][(size_t) i], x[(size_t) i], 1e-5f);
        EXPECT_NEAR (out[1][(size_t) i], x[(size_t) i], 1e-5f);
    }
    const Channels silent { std::vector<float> (4800, 0.0f) };
    const auto quiet = h.render (silent, 256, &side);
    EXPECT_EQ (peak (quiet[0].data(), 4800), 0.0f);
    EXPECT_EQ (peak (quiet[1].data(), 4800), 0.0f);
}

TEST (Processor, ClipsTheOutputAndLetsNoNaNOrInfinityOut)
{
    ProcessorHarness h;
    h.setRouting (0, 1);
    h.settle (0.1);
    std::vector<float> x (512, 25.0f);
    x[10] = std::numeric_limits<float>::quiet_NaN();
    x[20] = std::numeric_limits<float>::infinity();
    x[30] = -std::numeric_limits<float>::infinity();
    x[40] = 1e30f;
    const auto out = h.renderMono (x);
    EXPECT_FLOAT_EQ (out[0][200], 20.0f);
    for (const auto& ch : out)
        EXPECT_TRUE (allFinite (ch.data(), 512));
    EXPECT_LE (peak (out[0].data(), 512), 20.0f);

    // One bad block does not silence the plug-in for good.
    const auto s = sine (1000.0, 48000.0, 48000, 0.5f);
    const auto after = h.renderMono (s);
    // A 1 kHz tone at 48 kHz repeats every 48 samples, so both windows of 24000 hold 500 whole
    // periods and their RMS values can be compared although they start at different places.
    EXPECT_NEAR (rms (after[0].data() + 24000, 24000), rms (s.data(), 24000), 1e-3);
}

// A block longer than the prepared size is processed in pieces, giving the same result as
// the host feeding it in prepared-size blocks.
TEST (Processor, ProcessesAnyBlockLengthFromOneSampleToFarAboveThePreparedSize)
{
    const auto x = sine (700.0, 48000.0, 20000, 0.5f);
    // Start from settled crossovers: their cutoff glide moves once per call, not per sample.
    ProcessorHarness reference (48000.0, 512);
    reference.setParam ("Z_p", 0.5f);
    reference.settle (0.5);
    const auto expected = reference.renderMono (x, 512);
    // Lengths 1 and 7 lie below the prepared 512, while 3000 makes five full pieces and a rest of
    // 440.
    for (int block : { 1, 7, 512, 3000, 8192 })
    {
        ProcessorHarness h (48000.0, 512);
        h.setParam ("Z_p", 0.5f);
        h.settle (0.5);
        const auto out = h.renderMono (x, block);
        // A step of 13 shares no factor with 512, so the checked samples fall on changing places
        // within the pieces. The assertion ends the test at the first difference instead of
        // printing hundreds.
        for (int i = 0; i < 20000; i += 13)
            ASSERT_NEAR (out[0][(size_t) i], expected[0][(size_t) i], 1e-5f) << "block " << block << " sample " << i;
    }
}

TEST (Processor, ProcessingBeforePrepareGivesTheInputBack)
{
    AudioPluginAudioProcessor p;
    // Three channels match the default layout of stereo input plus mono side chain. prepareToPlay
    // has not run, so no work block has been sized, and the opposite signs would reveal swapped
    // channels.
    juce::AudioBuffer<float> buffer (3, 64);
    buffer.clear();
    for (int i = 0; i < 64; ++i)
        buffer.setSample (0, i, 0.25f), buffer.setSample (1, i, -0.25f);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 10), 0.25f);
    EXPECT_FLOAT_EQ (buffer.getSample (1, 10), -0.25f);
}

TEST (Processor, SampleRatesFrom22To192kHzGiveFiniteFlatOutput)
{
    for (double rate : { 22050.0, 32000.0, 44100.0, 96000.0, 192000.0 })
    {
        ProcessorHarness h (rate, 128);
        h.setParam ("Z_e", 1.0f); // 20 kHz: above Nyquist at the lower rates
        h.setParam ("Z_p", 0.5f);
        h.settle (0.2);
        const int n = (int) rate;
        const auto x = sine (1000.0, rate, 2 * n);
        const auto out = h.renderMono (x);
        ASSERT_TRUE (allFinite (out[0].data(), 2 * n)) << rate;
        // Only the second half is looked at. A filter made unstable by a cutoff above Nyquist
        // would have grown past 1 by then.
        EXPECT_LT (peak (out[0].data() + n, n), 1.0f) << rate;
    }
}

TEST (Processor, UndoFlagsFollowTheHistory)
{
    AudioPluginAudioProcessor p;
    // Opens a transaction so that the change below is one undoable step. Once it is undone, the
    // history has nothing left to undo and one step to redo.
    p.undoManager.beginNewTransaction();
    p.masterTree.setProperty ("Z_f", 1, &p.undoManager);
    p.undoManager.undo();
    p.updateUndoRedoValues();
    EXPECT_FALSE ((bool) p.canUndoValue.getValue());
    EXPECT_TRUE ((bool) p.canRedoValue.getValue());
}
