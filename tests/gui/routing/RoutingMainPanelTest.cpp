#include "RoutingTestSupport.h"
#include "../modulation/ModTestPanels.h"

using qxtest::EditorFixture;
using qxtest::pumpUntil;
using qxtest::RoutingProcessor;

namespace
{
std::unique_ptr<RoutingMainPanel> makeStrip (RoutingProcessor& rp)
{
    return std::make_unique<RoutingMainPanel> (rp.apvts(), rp.processor.masterData, rp.processor.masterTree, rp.processor.undoManager,
                                               rp.processor.inLevTracker, rp.processor.outLevTracker);
}

/** A modulation rack with a step sequencer and a shaper. */
void twoEditableUnits (AudioPluginAudioProcessor& p)
{
    p.masterTree.setProperty ("Z_b", "MOD:17100 19100", nullptr);
    p.masterTree.appendChild (juce::ValueTree ("M17100"), nullptr);
    p.masterTree.appendChild (juce::ValueTree ("M19100"), nullptr);
}

/** The rack's panel at entry i once the rack has built its entries (recording panels stand in
    for the step sequencer and the shaper, whose panels come later). */
Mod_UnitPanelBase& modUnit (Plugin_MainPanel& main, size_t i)
{
    auto& rack = main.modMainPanel.content;
    qxtest::pumpUntil ([&] { return rack.modPanels.size() > i && rack.modPanels[i] != nullptr; });
    return *rack.modPanels[i];
}

/** Whether the three covered panels show; the master block always does. */
juce::String covered (RoutingMainPanel& r)
{
    return juce::String ((int) r.bandSelnPanel.isVisible()) + juce::String ((int) r.analyzPanel.isVisible())
           + juce::String ((int) r.macros.isVisible()) + "/" + juce::String ((int) r.meterPanel.isVisible());
}
} // namespace

// At 1264 x 240: the four panels and the overlay area where the strip places them, children
// from back to front in the order band display, analyser, master block, macros.
TEST (RoutingMainPanel, LayoutAtTheBaseSize)
{
    RoutingProcessor rp;
    auto strip = makeStrip (rp);
    strip->setBounds (6, 32, 1264, 240);
    EXPECT_EQ (strip->bandSelnPanel.getBounds(), juce::Rectangle<int> (49, 11, 242, 218));
    EXPECT_EQ (strip->analyzPanel.getBounds(), juce::Rectangle<int> (311, 11, 734, 150));
    EXPECT_EQ (strip->macros.getBounds(), juce::Rectangle<int> (314, 169, 728, 64));
    EXPECT_EQ (strip->meterPanel.getBounds(), juce::Rectangle<int> (1110, 8, 146, 224));
    EXPECT_EQ (strip->getOverlayArea(), juce::Rectangle<int> (49, 11, 996, 218));

    EXPECT_EQ (strip->getIndexOfChildComponent (&strip->bandSelnPanel), 0);
    EXPECT_EQ (strip->getIndexOfChildComponent (&strip->analyzPanel), 1);
    EXPECT_EQ (strip->getIndexOfChildComponent (&strip->meterPanel), 2);
    EXPECT_EQ (strip->getIndexOfChildComponent (&strip->macros), 3);
    EXPECT_EQ (strip->macros.units.size(), 8u);
    EXPECT_EQ (strip->macros.units[7]->unitId, 20107);
}

// A strip narrower than its margins lays every child out at zero size, never negative.
TEST (RoutingMainPanel, ZeroSizesLayOutAtZero)
{
    RoutingProcessor rp;
    auto strip = makeStrip (rp);
    for (const auto size : { juce::Rectangle<int> (0, 0, 0, 0), juce::Rectangle<int> (0, 0, 20, 10), juce::Rectangle<int> (0, 0, 60, 30),
                             juce::Rectangle<int> (0, 0, 300, 80) })
    {
        strip->setBounds (size);
        std::function<void (juce::Component&)> check = [&] (juce::Component& c) {
            EXPECT_GE (c.getWidth(), 0) << size.toString();
            EXPECT_GE (c.getHeight(), 0) << size.toString();
            for (auto* child : c.getChildren())
                check (*child);
        };
        check (*strip);
        EXPECT_GE (strip->getOverlayArea().getWidth(), 0);
        // Nothing is drawn out of bounds or from non-finite geometry.
        EXPECT_TRUE (qxtest::snapshotOf (*strip).isValid() || size.isEmpty());
    }
}

//==============================================================================
// An overlay opens 50 ms after the request, hides the band display, the analyser and the
// macros, and keeps the master block; it covers the overlay area. The framework's timers may
// fire a few hundred milliseconds early, so the delays are stretched tenfold here.
TEST (RoutingMainPanel, AnOverlayOpens50MsAfterTheRequestOverThreePanels)
{
    qxtest::ScopedRecordingPanels recording { 17, 19 };
    EditorFixture fx (0.02, 0.6f, twoEditableUnits);
    auto& main = fx.waitForMainPanel (true);
    auto& routing = main.routingPanel;
    auto& unit = modUnit (main, 0);
    ASSERT_EQ (covered (routing), "111/1");
    EXPECT_EQ (RoutingMainPanel::openDelayMs, 50);

    qx::delayed::ScopedTimeScale stretched (10.0);
    routing.openStepSeqAdvPanel (17100, unit);
    EXPECT_EQ (routing.getStepSeqAdvPanel(), nullptr);
    qxtest::pump (60);
    EXPECT_EQ (routing.getStepSeqAdvPanel(), nullptr);
    EXPECT_EQ (covered (routing), "111/1");
    ASSERT_TRUE (pumpUntil ([&] { return routing.getStepSeqAdvPanel() != nullptr; }));
    EXPECT_EQ (covered (routing), "000/1");
    EXPECT_EQ (routing.getStepSeqAdvPanel()->getBounds(), juce::Rectangle<int> (49, 11, 996, 218));
    EXPECT_EQ (routing.getIndexOfChildComponent (routing.getStepSeqAdvPanel()), routing.getNumChildComponents() - 1);
    EXPECT_TRUE (routing.getStepSeqAdvPanel()->isVisible());
}

// Closing re-shows the panels 100 ms later, and only when both slots are empty.
TEST (RoutingMainPanel, ClosingReshowsThePanels100MsLaterWhenBothSlotsAreEmpty)
{
    qxtest::ScopedRecordingPanels recording { 17, 19 };
    EditorFixture fx (0.02, 0.6f, twoEditableUnits);
    auto& main = fx.waitForMainPanel (true);
    auto& routing = main.routingPanel;
    routing.openStepSeqAdvPanel (17100, modUnit (main, 0));
    routing.openShaperAdvPanel (19100, modUnit (main, 1));
    ASSERT_TRUE (pumpUntil ([&] { return routing.getStepSeqAdvPanel() != nullptr && routing.getShaperAdvPanel() != nullptr; }));
    EXPECT_EQ (RoutingMainPanel::reshowDelayMs, 100);

    routing.closeShaperAdvPanel();
    EXPECT_EQ (routing.getShaperAdvPanel(), nullptr);
    qxtest::pump (250);
    EXPECT_EQ (covered (routing), "000/1"); // the step editor is still open

    qx::delayed::ScopedTimeScale stretched (10.0);
    routing.closeStepSeqAdvPanel();
    EXPECT_EQ (covered (routing), "000/1"); // not at once
    qxtest::pump (150);
    EXPECT_EQ (covered (routing), "000/1"); // nor before its time
    ASSERT_TRUE (pumpUntil ([&] { return routing.bandSelnPanel.isVisible(); }));
    EXPECT_EQ (covered (routing), "111/1");

    // A close request with nothing open only re-checks, and shows what is already shown.
    routing.closeStepSeqAdvPanel();
    qxtest::pump (200);
    EXPECT_EQ (covered (routing), "111/1");
}

// A second request of the same kind does nothing while one is open, and a request for a unit
// without a subtree still opens an editor (on an invalid tree), inventing no subtree.
TEST (RoutingMainPanel, ASecondRequestOfTheSameKindDoesNothing)
{
    qxtest::ScopedRecordingPanels recording { 17, 19 };
    EditorFixture fx (0.02, 0.6f, twoEditableUnits);
    auto& main = fx.waitForMainPanel (true);
    auto& routing = main.routingPanel;

    const auto before = fx.processor->masterTree.toXmlString();
    routing.openStepSeqAdvPanel (17999, modUnit (main, 0)); // no such unit
    ASSERT_TRUE (pumpUntil ([&] { return routing.getStepSeqAdvPanel() != nullptr; }));
    auto* first = routing.getStepSeqAdvPanel();
    EXPECT_EQ (first->getUnitId(), 17999);
    EXPECT_FALSE (fx.processor->masterTree.getChildWithName ("M17999").isValid());
    EXPECT_EQ (fx.processor->masterTree.toXmlString(), before);

    routing.openStepSeqAdvPanel (17100, modUnit (main, 0));
    qxtest::pump (100);
    EXPECT_EQ (routing.getStepSeqAdvPanel(), first);
    EXPECT_EQ (routing.getStepSeqAdvPanel()->getUnitId(), 17999);
}

// Resizing the strip while an overlay is open leaves the overlay where it was.
TEST (RoutingMainPanel, AResizeLeavesAnOpenOverlayInPlace)
{
    qxtest::ScopedRecordingPanels recording { 17, 19 };
    EditorFixture fx (0.02, 0.6f, twoEditableUnits);
    auto& main = fx.waitForMainPanel (true);
    auto& routing = main.routingPanel;
    routing.openShaperAdvPanel (19100, modUnit (main, 1));
    ASSERT_TRUE (pumpUntil ([&] { return routing.getShaperAdvPanel() != nullptr; }));
    const auto placed = routing.getShaperAdvPanel()->getBounds();

    routing.setSize (900, 200);
    EXPECT_NE (routing.getOverlayArea(), placed);
    EXPECT_EQ (routing.getShaperAdvPanel()->getBounds(), placed);
    EXPECT_EQ (routing.meterPanel.getBounds(), juce::Rectangle<int> (746, 8, 146, 184));
}

// An overlay request outside the editor, or for a strip gone meanwhile, opens nothing.
TEST (RoutingMainPanel, RequestsOutsideTheEditorOpenNothing)
{
    RoutingProcessor rp;
    auto strip = makeStrip (rp);
    strip->setBounds (0, 0, 1264, 240);
    juce::Component requester;
    strip->openStepSeqAdvPanel (17100, requester);
    strip->openShaperAdvPanel (19100, requester);
    qxtest::pump (100);
    EXPECT_EQ (strip->getStepSeqAdvPanel(), nullptr);
    EXPECT_EQ (strip->getShaperAdvPanel(), nullptr);
    EXPECT_EQ (covered (*strip), "111/1");

    const int dropped = qx::delayed::numDropped();
    strip->openStepSeqAdvPanel (17100, requester);
    strip.reset();
    EXPECT_TRUE (pumpUntil ([&] { return qx::delayed::numDropped() > dropped; }));
}

// A host state with other crossover points moves the handles as it loads; the editor's refresh
// after the load (command 1000) and after an undo (timer 2) leaves them there and writes nothing.
TEST (RoutingMainPanel, AStateLoadMovesTheHandlesAndTheRefreshesWriteNothing)
{
    AudioPluginAudioProcessor source;
    source.apvts.getParameter ("Z_d")->setValueNotifyingHost (0.2f);
    source.apvts.getParameter ("Z_e")->setValueNotifyingHost (0.8f);
    juce::MemoryBlock state;
    source.getStateInformation (state);

    EditorFixture fx;
    auto& analyser = fx.waitForMainPanel (true).routingPanel.analyzPanel;
    fx.processor->setStateInformation (state.getData(), (int) state.getSize());
    ASSERT_TRUE (pumpUntil ([&] { return analyser.handles[1]->readoutString == BandDivider::readoutText (0.8f); }));
    EXPECT_EQ (analyser.handles[0]->readoutString, BandDivider::readoutText (0.2f));
    EXPECT_EQ (analyser.handles[0]->getX(), (int) (0.2f * 734.0f) - 25);
    qxtest::pump (300); // past the processor's own refresh commands

    const auto bits = std::make_pair (qxtest::bitsOf (fx.processor->apvts.getParameter ("Z_d")->getValue()),
                                      qxtest::bitsOf (fx.processor->apvts.getParameter ("Z_e")->getValue()));
    const auto placed = std::make_pair (analyser.handles[0]->getBounds(), analyser.handles[1]->getBounds());
    qxtest::GestureCounter gestures (*fx.processor->apvts.getParameter ("Z_d"));
    fx.editor->handleCommandMessage (1000);
    fx.editor->timerCallback (AudioPluginAudioProcessorEditor::refreshPanelsTimer);
    EXPECT_EQ (std::make_pair (analyser.handles[0]->getBounds(), analyser.handles[1]->getBounds()), placed);
    EXPECT_EQ (qxtest::bitsOf (fx.processor->apvts.getParameter ("Z_d")->getValue()), bits.first);
    EXPECT_EQ (qxtest::bitsOf (fx.processor->apvts.getParameter ("Z_e")->getValue()), bits.second);
    EXPECT_EQ (gestures.begins + gestures.ends + gestures.changes, 0);
}
