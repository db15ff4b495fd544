/*
 * Checks that a processor's state survives saving and loading, as the binary blob a host stores
 * and as the XML tree inside it. Most tests build a processor, load or edit its state, save it
 * again and compare parameters, tree or bytes. The load tests also cover undo history, timers,
 * defaults and range limits. The last test edits masterTree directly, then drives the
 * step-sequence helpers that read and write its child trees.
 */
#include <gtest/gtest.h>

#include "ProcessorHarness.h"
#include "TestSignals.h"
#include "platform/QxXml.h"

using namespace qxtest;

namespace
{
juce::MemoryBlock stateOf (AudioPluginAudioProcessor& p)
{
    juce::MemoryBlock blob;
    p.getStateInformation (blob);
    return blob;
}

// Collects the values in getParameters() order, normalised to 0..1 as JUCE's getValue() returns
// them, so two processors can be compared element by element.
std::vector<float> parameterValues (AudioPluginAudioProcessor& p)
{
    std::vector<float> values;
    for (auto* param : p.getParameters())
        values.push_back (param->getValue());
    return values;
}
} // namespace

TEST (HostState, RoundTripsEveryParameterUnitSourceAndTheName)
{
    AudioPluginAudioProcessor source;
    fillState (source);
    const auto blob = stateOf (source);

    AudioPluginAudioProcessor restored;
    restored.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (parameterValues (restored), parameterValues (source));
    // Compares types, properties and children in depth, not whether both handles share one tree.
    EXPECT_TRUE (restored.masterTree.isEquivalentTo (source.masterTree));
    EXPECT_EQ (restored.getPresetName(), "My Sound");
    EXPECT_EQ (restored.masterData.bandMode, 1);
    EXPECT_EQ (restored.masterData.fxData[1].getFxOrder(), (std::vector<int> { 24101, 37100 }));
    // Byte equality also requires the order of attributes and children to survive the load.
    EXPECT_EQ (stateOf (restored), blob);
}

TEST (HostState, BlobHasTheDocumentedLayout)
{
    AudioPluginAudioProcessor p;
    const auto blob = stateOf (p);
    const auto* bytes = static_cast<const char*> (blob.getData());
    // Nine bytes are the frame alone: 4 of magic, 4 of length and 1 closing zero. Anything useful
    // is longer, and the reads below depend on it.
    ASSERT_GT (blob.getSize(), 9u);
    EXPECT_EQ (juce::String (bytes, 4), "VC2!");
    const auto length = (juce::uint32) juce::ByteOrder::littleEndianInt (bytes + 4);
    EXPECT_EQ (length + 9u, blob.getSize());
    EXPECT_EQ (bytes[8 + length], 0);
    const auto text = juce::String::fromUTF8 (bytes + 8, (int) length);
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_FALSE (text.containsChar ('\n'));
    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "QXZELMARFREE");
    EXPECT_EQ (xml->getStringAttribute ("pluginVersion"), "1.02");
    EXPECT_EQ (xml->getStringAttribute ("pname"), "Preset");
    ASSERT_NE (xml->getChildElement (0), nullptr);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "mainparams");
    EXPECT_EQ (xml->getChildElement (0)->getNumChildElements(), 29);
    EXPECT_EQ (xml->getChildElement (1)->getTagName(), "mastertree");
}

TEST (HostState, VersionNumberFollowsTheProductVersion)
{
    // A one-digit third part counts in hundredths: 1.0 + 2 / 100 = 1.02.
    EXPECT_DOUBLE_EQ (AudioPluginAudioProcessor::versionNumber ("1.0.2"), 1.02);
    // A two-digit third part counts in thousandths, giving 2.315.
    EXPECT_DOUBLE_EQ (AudioPluginAudioProcessor::versionNumber ("2.3.15"), 2.3 + 15 / 1000.0);
    // With two parts the second one moves to the hundredths, so the result is 1.05 and not 1.5.
    EXPECT_DOUBLE_EQ (AudioPluginAudioProcessor::versionNumber ("1.5"), 1.05);
    EXPECT_DOUBLE_EQ (AudioPluginAudioProcessor::versionNumber ("7"), 1.0);
}

// Whatever a host hands over, a rejected blob changes nothing (undo history and timers included)
// and an accepted one leaves a valid state.
TEST (HostState, HostileBlobsEndInAValidState)
{
    AudioPluginAudioProcessor reference;
    fillState (reference);
    const auto good = stateOf (reference);
    // Skips the 8 header bytes and leaves out the closing zero: a blob of 1000 bytes holds 991
    // bytes of text.
    const auto goodText = juce::String::fromUTF8 (static_cast<const char*> (good.getData()) + 8, (int) good.getSize() - 9);

    // Wraps any text in the frame of a real blob with a matching length, so that these cases are
    // decided by the text and not by a broken header.
    auto blobOf = [] (const juce::String& text) {
        juce::MemoryBlock b;
        b.append ("VC2!", 4);
        const auto utf8 = text.toRawUTF8();
        const auto n = (juce::uint32) strlen (utf8);
        b.append (&n, 4);
        b.append (utf8, n);
        b.append ("", 1);
        return b;
    };
    // The 50000 tags are never closed; a parser that recurses per element would go one level
    // deeper for each of them.
    auto deep = juce::String ("<QXZELMARFREE>");
    for (int i = 0; i < 50000; ++i)
        deep << "<a>";

    struct Case { const char* what; juce::MemoryBlock blob; bool accepted; };
    std::vector<Case> cases;
    cases.push_back ({ "empty", {}, false });
    // Magic and length are intact, but none of the promised text follows.
    cases.push_back ({ "eight bytes", juce::MemoryBlock (good.getData(), 8), false });
    // The length field still states the full size while only half of the bytes are there.
    cases.push_back ({ "truncated", juce::MemoryBlock (good.getData(), good.getSize() / 2), false });
    auto badMagic = good;
    static_cast<char*> (badMagic.getData())[1] = 'X';
    cases.push_back ({ "bad magic", badMagic, false });
    cases.push_back ({ "garbage text", blobOf ("this is not xml <<<"), false });
    cases.push_back ({ "another tag", blobOf ("<?xml version=\"1.0\"?><OTHERPLUGIN pname=\"x\"/>"), false });
    cases.push_back ({ "deep nesting", blobOf (deep), false });
    cases.push_back ({ "lower-case tag", blobOf (goodText.replace ("QXZELMARFREE", "qxzelmarfree")), true });
    // The search text must match the saved attribute exactly. If the saved version changes,
    // replace() finds nothing and this case silently becomes a plain good state.
    cases.push_back ({ "future version", blobOf (goodText.replace ("pluginVersion=\"1.02\"", "pluginVersion=\"99.9\"")), true });
    cases.push_back ({ "missing children", blobOf ("<?xml version=\"1.0\"?><QXZELMARFREE pname=\"Bare\"/>"), true });
    // Text where a number is expected, an integer beyond 32 bits and a value beyond the float
    // range.
    cases.push_back ({ "wrong property types", blobOf ("<QXZELMARFREE><mastertree Z_a=\"banana\" Z_c0=\"FX:x y 99999999999\" Z_h=\"1e99\"/></QXZELMARFREE>"), true });

    for (auto& c : cases)
    {
        // A new harness for each case, so nothing loaded by one case can affect the next.
        ProcessorHarness h (48000.0, 256);
        fillState (*h.proc);
        h.proc->undoManager.beginNewTransaction();
        // An undoable edit gives the history something to lose. The snapshot below is taken after
        // it, so a rejected blob must keep this edit too.
        h.proc->masterTree.setProperty ("Z_l", 1, &h.proc->undoManager);
        const bool couldUndo = h.proc->undoManager.canUndo();
        const auto before = stateOf (*h.proc);

        h.proc->setStateInformation (c.blob.getData(), (int) c.blob.getSize());
        if (! c.accepted)
        {
            EXPECT_EQ (stateOf (*h.proc), before) << c.what;
            EXPECT_FALSE (h.proc->isTimerRunning (11)) << c.what;
            EXPECT_FALSE (h.proc->isTimerRunning (12)) << c.what;
            EXPECT_EQ (h.proc->undoManager.canUndo(), couldUndo) << c.what;
        }
        else
        {
            EXPECT_TRUE (h.proc->isTimerRunning (12)) << c.what;
        }
        // Lets the work started by a load finish before audio is rendered; rejected cases take the
        // same path and must still play.
        h.pumpUntilRebuilt (400);
        const auto out = h.renderMono (sine (440.0, 48000.0, 4800));
        EXPECT_TRUE (allFinite (out[0].data(), 4800)) << c.what;
        // Whatever was loaded saves a state that loads again.
        const auto after = stateOf (*h.proc);
        AudioPluginAudioProcessor again;
        again.setStateInformation (after.getData(), (int) after.getSize());
        EXPECT_EQ (stateOf (again), after) << c.what;
    }
}

TEST (HostState, AStateWithoutBandModeSelectsOneBandAndMissingValuesTakeDefaults)
{
    AudioPluginAudioProcessor p;
    // Set before the load and absent from the XML, so the bandMode of 0 expected below cannot
    // simply be an untouched start value.
    p.masterTree.setProperty ("Z_a", 2, nullptr);
    auto xml = juce::parseXML ("<QXZELMARFREE pname=\"\"><mainparams><PARAM id=\"Z_p\"/><PARAM id=\"Z_i\" value=\"3\"/></mainparams>"
                               "<mastertree Z_h=\"1\"/></QXZELMARFREE>");
    ASSERT_TRUE (p.loadStateFromXML (xml.get()));
    EXPECT_EQ (p.masterData.bandMode, 0);
    EXPECT_EQ (p.masterData.oneBandRoute, 1);
    EXPECT_FLOAT_EQ (p.masterData.masterMix, 1.0f); // "value" missing: the default
    EXPECT_FLOAT_EQ (p.masterData.inGain, 3.0f);
    EXPECT_EQ (p.getPresetName(), "Preset");

    // Parameters the state does not name take their defaults, and the saved state names them all.
    p.apvts.getParameter ("A_b")->setValueNotifyingHost (0.7f);
    // The same XML again: it does not name A_b, so the 0.7 just set must fall back to 0 instead of
    // surviving the load.
    ASSERT_TRUE (p.loadStateFromXML (xml.get()));
    EXPECT_FLOAT_EQ (p.masterData.macroVals[1], 0.0f);
    auto saved = p.getXmlStateForSaveingPreset();
    ASSERT_EQ (saved->getChildByName ("mainparams")->getNumChildElements(), 29);
    for (auto* param : saved->getChildByName ("mainparams")->getChildIterator())
        EXPECT_TRUE (param->hasAttribute ("value")) << param->getStringAttribute ("id");
}

// A three-band EQ unit always saves the settings of its panel's two hidden boxes, also when it
// comes from an older state and no editor has shown it; values it has are kept.
TEST (HostState, AThreeBandEqUnitSavesItsHiddenBoxesWithoutAnEditor)
{
    AudioPluginAudioProcessor p;
    // F26100 lacks i and j, F26101 has both, and F24100 is another kind of unit that must not gain
    // them.
    auto xml = juce::parseXML ("<QXZELMARFREE><mastertree Z_c0=\"FX:26100 26101 24100\"><F26100 a=\"1\" b=\"0.7\"/>"
                               "<F26101 a=\"1\" i=\"0.25\" j=\"0.5\"/><F24100 a=\"1\"/></mastertree></QXZELMARFREE>");
    ASSERT_TRUE (p.loadStateFromXML (xml.get()));

    // The first round saves what came from the hand-written XML, the second what came from the
    // first save, so filled-in values must stay stable.
    for (int round = 0; round < 2; ++round)
    {
        auto saved = p.getXmlStateForSaveingPreset();
        const auto* tree = saved->getChildByName ("mastertree");
        ASSERT_NE (tree, nullptr);
        const auto* older = tree->getChildByName ("F26100");
        // The fallback of -1 makes a missing attribute fail; the usual fallback of 0 would pass
        // unnoticed.
        EXPECT_DOUBLE_EQ (older->getDoubleAttribute ("i", -1.0), 0.0);
        // The value is a float widened to double, about 0.800000012, which differs from the double
        // 0.8 by more than this comparison allows.
        EXPECT_DOUBLE_EQ (older->getDoubleAttribute ("j", -1.0), (double) 0.8f);
        EXPECT_DOUBLE_EQ (older->getDoubleAttribute ("b"), 0.7);
        const auto* kept = tree->getChildByName ("F26101");
        EXPECT_DOUBLE_EQ (kept->getDoubleAttribute ("i"), 0.25);
        EXPECT_DOUBLE_EQ (kept->getDoubleAttribute ("j"), 0.5);
        EXPECT_FALSE (tree->getChildByName ("F24100")->hasAttribute ("i")) << "other units save what they hold";
        ASSERT_TRUE (p.loadStateFromXML (saved.get())); // and again from what was saved
    }
}

TEST (HostState, LoadedParametersAreHeldToTheirRangesAndStepsAndSaveCanonically)
{
    // A switch at 0.2, a gain far out of range, an unreadable value, an unknown id and a
    // duplicate: the loaded values are what the parameters can hold, and the saved tree names
    // each parameter once, in table order, with the value it sounds with.
    AudioPluginAudioProcessor p;
    auto xml = juce::parseXML ("<QXZELMARFREE pname=\"x\"><mainparams>"
                               "<PARAM id=\"Z_q\" value=\"0.2\"/><PARAM id=\"Z_i\" value=\"1e9\"/>"
                               "<PARAM id=\"Z_j\" value=\"-0.3\"/><PARAM id=\"Z_j\" value=\"4\"/>"
                               "<PARAM id=\"A_a\" value=\"nan\"/><PARAM id=\"nope\" value=\"1\"/>"
                               "</mainparams><mastertree/></QXZELMARFREE>");
    ASSERT_TRUE (p.loadStateFromXML (xml.get()));
    EXPECT_FLOAT_EQ (p.apvts.getRawParameterValue ("Z_q")->load(), 0.0f);
    EXPECT_FLOAT_EQ (p.apvts.getRawParameterValue ("Z_i")->load(), 6.0f);
    // -0.3 / 0.125 = -2.4, which rounds to -2 steps, or -0.25.
    EXPECT_FLOAT_EQ (p.apvts.getRawParameterValue ("Z_j")->load(), -0.25f); // first of the two, on its 0.125 dB step
    EXPECT_FLOAT_EQ (p.apvts.getRawParameterValue ("A_a")->load(), 0.0f);

    auto saved = p.getXmlStateForSaveingPreset();
    auto* params = saved->getChildByName ("mainparams");
    ASSERT_NE (params, nullptr);
    ASSERT_EQ (params->getNumChildElements(), 29);
    // Comparing by position proves the order, and together with the count of 29 that the duplicate
    // Z_j and the unknown id were not saved.
    for (int i = 0; i < 29; ++i)
        EXPECT_EQ (params->getChildElement (i)->getStringAttribute ("id"), p.paramProfiles.paramIds[(size_t) i]);

    // What was saved loads to the same parameters and saves to the same bytes.
    AudioPluginAudioProcessor again;
    const auto blob = stateOf (p);
    again.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (parameterValues (again), parameterValues (p));
    EXPECT_EQ (stateOf (again), blob);
}

TEST (HostState, LoadClearsTheUndoHistoryLater)
{
    AudioPluginAudioProcessor p;
    auto xml = p.getXmlStateForSaveingPreset();
    ASSERT_TRUE (p.loadStateFromXML (xml.get()));
    // The steps of the load itself, and edits made right after it, cannot be undone later.
    p.undoManager.beginNewTransaction();
    p.masterTree.setProperty ("Z_f", 1, &p.undoManager);
    // The history is still usable right after a load; it is emptied only when timer 11 has run.
    EXPECT_TRUE (p.undoManager.canUndo());
    ProcessorHarness::pumpMessages (1900);
    ProcessorHarness::pumpUntil ([&] { return ! p.isTimerRunning (11); }); // late on a busy machine
    EXPECT_FALSE (p.undoManager.canUndo());
}

TEST (StepSequenceHelpers, ResetRandomiseAndReadTheSteps)
{
    AudioPluginAudioProcessor p;
    juce::ValueTree seq ("M17100");
    // A ValueTree is a handle to shared data, so seq sees whatever the processor writes to this
    // child.
    p.masterTree.appendChild (seq, nullptr);
    // Written without an undo manager, so the undo further down returns to 0.3 and does not remove
    // it.
    seq.setProperty ("h10", 0.3, nullptr);

    p.undoManager.beginNewTransaction();
    p.stpSqRndRst (17100, 1);
    // Property numbers 10 to 25 stand for the 16 steps, so array index 3 below belongs to i13.
    for (int step = 10; step <= 25; ++step)
    {
        const double h = seq.getProperty ("h" + juce::String (step));
        const int i = seq.getProperty ("i" + juce::String (step));
        EXPECT_TRUE (h >= 0.0 && h <= 0.9999999);
        EXPECT_TRUE (i >= 0 && i <= 6);
    }
    // Links join neighbouring steps, so 16 steps have 15 of them and the j numbers end at 24.
    EXPECT_FALSE (seq.hasProperty ("j25"));
    std::array<int, 16> shapes {};
    p.getStpSeqStpShpList (17100, shapes);
    EXPECT_EQ (shapes[3], (int) seq.getProperty ("i13"));

    // Mode 1 randomises; each of these other values resets the steps to 0.
    for (int mode : { 0, 2, -1 })
    {
        p.stpSqRndRst (17100, mode);
        EXPECT_EQ ((double) seq.getProperty ("h17"), 0.0) << mode;
        EXPECT_EQ ((double) seq.getProperty ("j24"), 0.0) << mode;
    }
    // One undo takes back all four calls because no new transaction was begun between them.
    p.undoManager.undo(); // the whole transaction: back to before the randomisation
    EXPECT_EQ ((double) seq.getProperty ("h10"), 0.3);
    EXPECT_FALSE (seq.hasProperty ("i10"));

    // Loaded trees can hold text or fractions: "5" reads as 5, 4.9 is cut to 4, and a link of 0.5
    // counts as off.
    seq.setProperty ("i11", "5", nullptr);
    seq.setProperty ("i12", 4.9, nullptr);
    seq.setProperty ("j10", 0.5, nullptr);
    seq.setProperty ("j11", 1, nullptr);
    p.getStpSeqStpShpList (17100, shapes);
    EXPECT_EQ (shapes[1], 5);
    EXPECT_EQ (shapes[2], 4);
    std::array<bool, 15> links {};
    p.getStpSeqStpCnctList (17100, links);
    EXPECT_FALSE (links[0]);
    EXPECT_TRUE (links[1]);

    p.stpSqRndRst (99999, 1); // no such source: nothing happens
    // Both arrays still hold values from the reads above, such as shapes[1] = 5, so the zeros
    // expected below show that an unknown id clears the output.
    p.getStpSeqStpShpList (99999, shapes);
    p.getStpSeqStpCnctList (99999, links);
    EXPECT_EQ (shapes, (std::array<int, 16> {}));
    EXPECT_EQ (links, (std::array<bool, 15> {}));
}
