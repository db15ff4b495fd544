#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "ModRackFixture.h"
#include "SourceAudio.h"
#include "../window/MenuTestSupport.h"
#include "gui/PeerMouse.h"
#include "core/PluginProcessor.h"
#include "gui/modulation/Mod_StepSeqPanel.h"
#include "gui/rack/TimeData.h"

namespace
{
using qxtest::ModRackFixture;

Mod_StepSeqPanel& stepSeq (Mod_UnitPanelBase* p) { return dynamic_cast<Mod_StepSeqPanel&> (*p); }

juce::String stepName (char letter, int step) { return juce::String::charToString (letter) + juce::String (step + 10); }

/** A click on a button as the peer delivers it, with the given modifiers held. */
void clickWith (juce::Button& button, juce::ModifierKeys mods)
{
    const auto saved = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = mods;
    button.triggerClick();
    qxtest::pump (20);
    juce::ModifierKeys::currentModifiers = saved;
}

const juce::ModifierKeys leftButton (juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys ctrlLeft (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
} // namespace

//==============================================================================
// Rate as the engine plays it (0.01 to 20 Hz, or note values when synced); Gate 50% to 100%.
TEST (StepSeqPanel, Texts)
{
    juce::SharedResourcePointer<TimeData> names;
    EXPECT_EQ (qx::modkit::lfoRateText (0.63, false, *names), "2.37 Hz");
    EXPECT_EQ (qx::modkit::lfoRateText (0.5, false, *names), "1.10 Hz");
    EXPECT_EQ (qx::modkit::lfoRateText (1.0, false, *names), "20.00 Hz");
    EXPECT_EQ (qx::modkit::lfoRateText (0.0, false, *names), "0.01 Hz");
    EXPECT_EQ (qx::modkit::lfoRateText (1.0, true, *names), "1/64");
    EXPECT_EQ (qx::modkit::lfoRateText (0.0, true, *names), "64");
    EXPECT_EQ (Mod_StepSeqPanel::gateText (0.0), "50%");
    EXPECT_EQ (Mod_StepSeqPanel::gateText (1.0), "100%");
    EXPECT_EQ (Mod_StepSeqPanel::gateText (0.5), "75%");
    EXPECT_EQ (Mod_StepSeqPanel::gateText (std::numeric_limits<double>::quiet_NaN()), "100%");
    EXPECT_EQ (Mod_StepSeqPanel::jitterText (0.257), "25");
    EXPECT_EQ (Mod_StepSeqPanel::levelText (1.0), "100");
}

// A new unit: the defaults written, the texts shown, the handle naming the source, the knobs'
// live keys, the bars bound.
TEST (StepSeqPanel, NewUnit)
{
    ModRackFixture f;
    auto& p = stepSeq (f.add (17));
    f.settle();
    auto unit = f.unit (17100);
    EXPECT_EQ (p.getTitle(), "STPSQ1");
    EXPECT_EQ ((int) unit["a"], 1);
    EXPECT_EQ ((int) unit["b"], 1);
    EXPECT_EQ ((int) unit["c"], 0);
    EXPECT_FLOAT_EQ ((float) (double) unit["d0"], 0.63f);
    EXPECT_DOUBLE_EQ ((double) unit["f0"], 1.0);
    EXPECT_DOUBLE_EQ ((double) unit["g0"], 1.0);
    EXPECT_EQ ((int) unit["k"], 0);
    EXPECT_EQ ((int) unit["l"], 15);
    for (int s = 0; s < 16; ++s)
        EXPECT_DOUBLE_EQ ((double) unit[stepName ('h', s).toRawUTF8()], 0.0) << s;
    EXPECT_TRUE (unit.hasProperty ("j24"));
    EXPECT_EQ (p.titleBar.srcHandle.description, "MA17100");
    EXPECT_EQ (p.rateKnob.dispKey, 1710000);
    EXPECT_EQ (p.jitterKnob.dispKey, 1710001);
    EXPECT_EQ (p.gateKnob.dispKey, 1710002);
    EXPECT_EQ (p.levelKnob.dispKey, 1710003);
    EXPECT_EQ (p.rangeSlider.getMinValue(), 0.0);
    EXPECT_EQ (p.rangeSlider.getMaxValue(), 15.0);
    EXPECT_EQ (p.rangeSlider.findColour (juce::Slider::thumbColourId).getARGB(),
               juce::Colour ((juce::uint8) (0x91 / 1.1f), (juce::uint8) (0x5d / 1.1f), (juce::uint8) (0xa3 / 1.1f)).getARGB());

    // Sync on: the rate shows note values; off: hertz.
    EXPECT_EQ (p.rateKnob.knob.getTextFromValue (0.0), "64");
    p.syncBtn.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (p.rateKnob.knob.getTextFromValue (p.rateKnob.knob.getValue()), "2.37 Hz");
    EXPECT_EQ (p.gateKnob.knob.getTextFromValue (0.0), "50%");

    // A drag on the bars writes a level, with undo.
    f.um().beginNewTransaction();
    auto& ms = p.display.mslider;
    ms.mouseDown (qxtest::PanelFixture::event (ms, { 7.0f, 3.0f }, leftButton));
    ms.mouseUp (qxtest::PanelFixture::event (ms, { 7.0f, 3.0f }));
    EXPECT_GT ((double) f.unit (17100)["h10"], 0.9);
    f.undo();
    EXPECT_DOUBLE_EQ ((double) f.unit (17100)["h10"], 0.0);
}

// At 262 x 180: the range, the display (its bars in 14-px cells), the buttons and the knobs.
TEST (StepSeqPanel, Layout)
{
    ModRackFixture f;
    auto& p = stepSeq (f.restore (17100));
    ASSERT_EQ (p.getBounds().getWidth(), 262);
    ASSERT_EQ (p.getBounds().getHeight(), 180);
    EXPECT_EQ (p.rangeSlider.getBounds(), juce::Rectangle<int> (31, 7, 224, 14));
    EXPECT_EQ (p.display.getBounds(), juce::Rectangle<int> (31, 22, 224, 71));
    EXPECT_EQ (p.display.mslider.getBounds(), juce::Rectangle<int> (0, 0, 224, 71));
    EXPECT_EQ (p.display.mslider.stepSliders[15].getBounds(), juce::Rectangle<int> (210, 2, 14, 67));
    EXPECT_EQ (p.rateKnob.getBounds(), juce::Rectangle<int> (28, 124, 56, 52));
    EXPECT_EQ (p.jitterKnob.getBounds(), juce::Rectangle<int> (86, 124, 56, 52));
    EXPECT_EQ (p.gateKnob.getBounds(), juce::Rectangle<int> (144, 124, 56, 52));
    EXPECT_EQ (p.levelKnob.getBounds(), juce::Rectangle<int> (202, 124, 56, 52));
    EXPECT_EQ (p.syncBtn.getBounds(), juce::Rectangle<int> (28, 97, 56, 22));
    EXPECT_EQ (p.biBtn.getBounds(), juce::Rectangle<int> (85, 97, 56, 22));
    EXPECT_EQ (p.diceBtn.getBounds(), juce::Rectangle<int> (142, 97, 56, 22));
    EXPECT_EQ (p.openBtn.getBounds(), juce::Rectangle<int> (199, 97, 59, 22));
    EXPECT_EQ (p.decoPath.getPath().getBounds(), juce::Rectangle<float> (28.0f, 4.0f, 230.0f, 92.0f));

    // Painted: the display's backdrop (theme colour 7) left of the bars, clear of the range.
    auto image = qxtest::PanelFixture::paint (p, 1.0f);
    EXPECT_EQ (image.getPixelAt (29, 50).getARGB(), p.colorTheme->colours[7].getARGB());
    EXPECT_TRUE (qxtest::PanelFixture::isDrawn (image));

    // Folding disables the display and moves nothing.
    p.foldButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_FALSE (p.display.isEnabled());
    EXPECT_EQ (p.rateKnob.getBounds(), juce::Rectangle<int> (28, 124, 56, 52));
}

// A panel whose content is no higher than a knob row gives everything to the knobs.
TEST (StepSeqPanel, TinyPanel)
{
    ModRackFixture f;
    auto& p = stepSeq (f.restore (17100));
    for (auto size : { juce::Point<int> (262, 60), juce::Point<int> (0, 0), juce::Point<int> (40, 30) })
    {
        p.setSize (size.x, size.y);
        for (auto* c : p.getChildren())
            EXPECT_GE (juce::jmin (c->getWidth(), c->getHeight()), 0) << size.toString();
    }
    p.setSize (262, 60);
    EXPECT_EQ (p.display.getHeight(), 0);
    EXPECT_EQ (p.rangeSlider.getHeight(), 0);
    EXPECT_EQ (p.syncBtn.getHeight(), 0);
    EXPECT_TRUE (p.display.mslider.hitAreas.empty());
}

// Dice randomises every step in one undo step; ctrl-Dice zeroes all 47 step properties in one
// undo step, and 20 ms later the bars show sixteen separate flat steps.
TEST (StepSeqPanel, Dice)
{
    ModRackFixture f (true);
    auto& p = stepSeq (f.add (17));
    f.settle();
    f.um().beginNewTransaction();
    const int before = f.undoSteps();

    clickWith (p.diceBtn, leftButton);
    f.um().beginNewTransaction();
    EXPECT_EQ (f.undoSteps(), before + 1);
    auto unit = f.unit (17100);
    int nonZero = 0;
    for (int s = 0; s < 16; ++s)
        nonZero += (double) unit[stepName ('h', s).toRawUTF8()] != 0.0 ? 1 : 0;
    EXPECT_GE (nonZero, 12) << "random levels";
    for (int j = 0; j < 15; ++j)
        unit.setProperty (stepName ('j', j), j % 2, &f.um()); // known joins, so the bars must change below
    for (int s = 0; s < 16; ++s)
        unit.setProperty (stepName ('i', s), 3, &f.um());
    f.um().beginNewTransaction();
    p.updateMsliderSteps();
    EXPECT_LT (p.display.mslider.hitAreas.size(), 16u);
    const int steps = f.undoSteps();

    clickWith (p.diceBtn, ctrlLeft);
    f.um().beginNewTransaction();
    EXPECT_EQ (f.undoSteps(), steps + 1);
    int props = 0;
    for (int s = 0; s < 16; ++s)
        for (char c : { 'h', 'i', 'j' })
            if (c != 'j' || s < 15)
            {
                EXPECT_EQ ((double) unit[stepName (c, s).toRawUTF8()], 0.0) << stepName (c, s);
                ++props;
            }
    EXPECT_EQ (props, 47);
    qxtest::pump (60);
    EXPECT_EQ (p.display.mslider.hitAreas.size(), 16u);
    for (auto& s : p.display.mslider.stepSliders)
    {
        EXPECT_EQ ((int) s.getProperties()["shape"], 0);
        EXPECT_EQ ((double) s.getProperties()["numconnect"], 0.0);
    }

    f.undo();
    EXPECT_EQ ((int) f.unit (17100)["i10"], 3);
    EXPECT_EQ ((int) p.display.mslider.stepSliders[0].getProperties()["shape"], 3) << "undo refreshes the bars";
}

// Open hides the display and range and disables Dice, and opens the step editor window of the
// unit; closing the window (command 1000) switches Open off and brings the display back.
TEST (StepSeqPanel, OpenAndClose)
{
    ModRackFixture f (true);
    auto& p = stepSeq (f.add (17));
    f.settle();
    auto* main = p.findParentComponentOfClass<Plugin_MainPanel>();
    ASSERT_NE (main, nullptr);

    p.openBtn.setToggleState (true, juce::sendNotificationSync);
    EXPECT_FALSE (p.display.isVisible());
    EXPECT_FALSE (p.rangeSlider.isVisible());
    EXPECT_FALSE (p.diceBtn.isEnabled());
    EXPECT_TRUE (p.isAdvPnlActive());
    ASSERT_TRUE (qxtest::pumpUntil ([main] { return main->routingPanel.getStepSeqAdvPanel() != nullptr; }, 2000));
    EXPECT_EQ (main->routingPanel.getStepSeqAdvPanel()->getUnitId(), 17100);

    // Power while open keeps Dice off and the range hidden.
    p.titleBar.powerButton.setToggleState (false, juce::sendNotificationSync);
    p.titleBar.powerButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_FALSE (p.diceBtn.isEnabled());
    EXPECT_FALSE (p.rangeSlider.isVisible());

    main->closeStepSeqAdvPanel (17100);
    ASSERT_TRUE (qxtest::pumpUntil ([&p] { return ! p.openBtn.getToggleState(); }, 1000));
    EXPECT_TRUE (p.display.isVisible());
    EXPECT_TRUE (p.rangeSlider.isVisible());
    EXPECT_TRUE (p.diceBtn.isEnabled());
    EXPECT_EQ (main->routingPanel.getStepSeqAdvPanel(), nullptr);

    // Deleting the unit while its window is open closes the window.
    p.openBtn.setToggleState (true, juce::sendNotificationSync);
    ASSERT_TRUE (qxtest::pumpUntil ([main] { return main->routingPanel.getStepSeqAdvPanel() != nullptr; }, 2000));
    f.rack().deleteModule (17100);
    EXPECT_EQ (main->routingPanel.getStepSeqAdvPanel(), nullptr);
    f.settle (50);
}

// Power off hides the range and disables the display, the handle, the buttons and the knobs;
// undoing it brings them back.
TEST (StepSeqPanel, Power)
{
    ModRackFixture f;
    auto& p = stepSeq (f.restore (17100));
    p.titleBar.powerButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ ((int) f.unit (17100)["a"], 0);
    EXPECT_FALSE (p.rangeSlider.isVisible());
    for (juce::Component* c : std::initializer_list<juce::Component*> { &p.display, &p.titleBar.srcHandle, &p.syncBtn, &p.biBtn, &p.diceBtn,
                                                                         &p.openBtn, &p.rateKnob, &p.jitterKnob, &p.gateKnob, &p.levelKnob })
        EXPECT_FALSE (c->isEnabled()) << c->getName();
    EXPECT_FALSE (p.display.mslider.stepSliders[0].isEnabled());

    f.undo();
    EXPECT_EQ ((int) f.unit (17100)["a"], 1);
    EXPECT_TRUE (p.rangeSlider.isVisible());
    EXPECT_TRUE (p.display.isEnabled());
    EXPECT_TRUE (p.diceBtn.isEnabled());
    EXPECT_TRUE (p.titleBar.srcHandle.isEnabled());
}

// Bi, Gate and Level reach the bars (Gate and Level 10 ms after a change).
TEST (StepSeqPanel, FactorsReachTheBars)
{
    ModRackFixture f;
    auto& p = stepSeq (f.restore (17100));
    auto& bar = p.display.mslider.stepSliders[7];
    p.biBtn.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ ((int) bar.getProperties()["biflag"], 1);
    p.gateKnob.knob.setValue (0.25, juce::sendNotificationSync);
    p.levelKnob.knob.setValue (0.5, juce::sendNotificationSync);
    qxtest::pumpUntil ([&p] { return ! p.isTimerRunning (Mod_StepSeqPanel::gateTimerId) && ! p.isTimerRunning (Mod_StepSeqPanel::levelTimerId); });
    EXPECT_FLOAT_EQ ((float) (double) bar.getProperties()["gate"], 0.25f);
    EXPECT_FLOAT_EQ ((float) (double) bar.getProperties()["output"], 0.5f);

    f.undo(); // the level
    EXPECT_FLOAT_EQ ((float) (double) bar.getProperties()["output"], 1.0f);
}

// The range writes "k" and "l" on a gesture, with undo, and follows the tree; stored pairs that
// are equal, reversed or out of range are shown and never rewritten by binding.
TEST (StepSeqPanel, Range)
{
    ModRackFixture f;
    auto& p = stepSeq (f.restore (17100));
    f.um().beginNewTransaction();
    p.rangeSlider.setMinValue (3.0, juce::sendNotificationSync);
    p.rangeSlider.setMaxValue (9.0, juce::sendNotificationSync);
    f.settle();
    EXPECT_EQ ((int) (double) f.unit (17100)["k"], 3);
    EXPECT_EQ ((int) (double) f.unit (17100)["l"], 9);
    f.um().beginNewTransaction();
    EXPECT_EQ (f.undoSteps(), 1);
    f.undo();
    EXPECT_EQ ((int) f.unit (17100)["k"], 0);
    EXPECT_EQ (p.rangeSlider.getMinValue(), 0.0);
    EXPECT_EQ (p.rangeSlider.getMaxValue(), 15.0);

    struct Case
    {
        juce::var k, l;
        double shownFirst, shownLast;
    };
    for (const auto& c : { Case { 5, 5, 5.0, 5.0 }, Case { 10, 3, 10.0, 10.0 }, Case { 40, 40, 15.0, 15.0 }, Case { "x", 2, 0.0, 2.0 },
                           Case { std::numeric_limits<double>::quiet_NaN(), 99, 0.0, 15.0 } })
    {
        ModRackFixture g;
        auto& q = stepSeq (g.restore (17100, { { "k", c.k }, { "l", c.l } }));
        g.settle();
        EXPECT_EQ (g.unit (17100)["k"].toString(), c.k.toString());
        EXPECT_EQ (g.unit (17100)["l"].toString(), c.l.toString());
        EXPECT_EQ (q.rangeSlider.getMinValue(), c.shownFirst) << c.k.toString();
        EXPECT_EQ (q.rangeSlider.getMaxValue(), c.shownLast) << c.l.toString();
        EXPECT_EQ (g.undoSteps(), 0);
    }
}

// A restored sequencer lacking its settings gets what its engine plays (sync on, rate 0.5),
// without undo; odd values stay; a full rebuild writes nothing more.
TEST (StepSeqPanel, RestoredUnitKeepsItsSound)
{
    ModRackFixture f;
    f.restore (17100, { { "h10", std::numeric_limits<double>::quiet_NaN() }, { "h11", 99 }, { "h12", -5 }, { "h13", "text" }, { "i10", 99 } });
    auto unit = f.unit (17100);
    EXPECT_EQ ((int) unit["b"], 1);
    EXPECT_DOUBLE_EQ ((double) unit["d0"], 0.5);
    EXPECT_EQ ((int) unit["k"], 0);
    EXPECT_EQ ((int) unit["l"], 15);
    EXPECT_EQ ((double) unit["h11"], 99.0);
    EXPECT_EQ (unit["h13"].toString(), "text");
    EXPECT_EQ (f.undoSteps(), 0);
    const auto before = f.tree().toXmlString();
    f.rack().recallModuleState (true);
    for (auto& q : f.rack().modPanels)
        q->presetChanged();
    f.settle (50);
    EXPECT_EQ (f.tree().toXmlString(), before);
    EXPECT_EQ (f.undoSteps(), 0);
}

// initialize() is one undo step: defaults back, slots emptied, steps cleared.
TEST (StepSeqPanel, InitializeIsOneStep)
{
    ModRackFixture f (true);
    auto& p = stepSeq (f.restore (17100, { { "b", 0 }, { "c", 1 }, { "d0", 0.9 }, { "d1", "20100" }, { "g0", 0.2 }, { "k", 4 }, { "l", 6 },
                                           { "h10", 0.5 }, { "i12", 4 }, { "j13", 1 } }));
    f.settle();
    f.um().beginNewTransaction();
    p.initialize();
    f.um().beginNewTransaction();
    EXPECT_EQ (f.undoSteps(), 1);
    auto unit = f.unit (17100);
    EXPECT_EQ ((int) unit["b"], 1);
    EXPECT_EQ ((int) unit["c"], 0);
    EXPECT_FLOAT_EQ ((float) (double) unit["d0"], 0.63f);
    EXPECT_EQ ((int) unit["d1"], 0);
    EXPECT_DOUBLE_EQ ((double) unit["g0"], 1.0);
    EXPECT_EQ ((int) unit["k"], 0);
    EXPECT_EQ ((int) unit["l"], 15);
    EXPECT_DOUBLE_EQ ((double) unit["h10"], 0.0);
    EXPECT_EQ ((int) unit["i12"], 0);
    EXPECT_EQ ((int) unit["j13"], 0);
    f.undo();
    EXPECT_DOUBLE_EQ ((double) f.unit (17100)["d0"], 0.9);
    EXPECT_EQ ((int) f.unit (17100)["j13"], 1);
}

// A macro in a slot of one of the four knobs is reported.
TEST (StepSeqPanel, MacroAssignState)
{
    ModRackFixture f;
    auto& p = stepSeq (f.restore (17100, { { "f5", 20003 }, { "f6", 0 } }));
    std::array<int, 8> used {};
    p.checkMacroAssignState (used);
    EXPECT_EQ (used, (std::array<int, 8> { 0, 0, 0, 1, 0, 0, 0, 0 }));
}

// With audio through the processor: a sequencer randomised with Dice, its range narrowed to
// steps 2..5 on the panel, moves a utility's gain it is assigned to step by step, through the
// levels of those steps only.
TEST (StepSeqPanel, DrivesAnAssignedParameterStepByStep)
{
    constexpr int utility = 48100;
    ModRackFixture f (true, [] (AudioPluginAudioProcessor& p) {
        juce::ValueTree unit ("F" + juce::String (utility));
        unit.setProperty ("a", 1, nullptr).setProperty ("b0", 0.5, nullptr).setProperty ("b1", 17100, nullptr).setProperty ("b2", 100, nullptr);
        p.masterTree.appendChild (unit, nullptr);
        p.masterTree.setProperty (qx::order::laneOrderProperty (0), qx::order::writeFx ({ utility }), nullptr);
    });
    auto& p = stepSeq (f.add (17));
    f.settle();
    clickWith (p.diceBtn, leftButton);
    auto unit = f.unit (17100);
    for (int s = 0; s < 16; ++s)
    {
        unit.setProperty (stepName ('i', s), 0, nullptr); // flat steps: one level per step
        unit.setProperty (stepName ('h', s), 0.1 + 0.05 * s, nullptr);
        if (s < 15)
            unit.setProperty (stepName ('j', s), 0, nullptr);
    }
    p.rangeSlider.setMinValue (2.0, juce::sendNotificationSync);
    p.rangeSlider.setMaxValue (5.0, juce::sendNotificationSync);
    p.syncBtn.setToggleState (false, juce::sendNotificationSync);
    p.rateKnob.knob.setValue (0.75, juce::sendNotificationSync);
    f.settle();
    ASSERT_EQ ((int) (double) unit["k"], 2);
    ASSERT_EQ ((int) (double) unit["l"], 5);

    auto& proc = f.processor();
    ASSERT_TRUE (qxtest::runUntilSourceRuns (proc, 17100));
    for (int b = 0; b < 20; ++b) // the new chain fades in
        qxtest::runBlock (proc);
    std::set<int> stepsSeen;
    std::set<int> offsetsSeen;
    for (int b = 0; b < 1500; ++b)
    {
        qxtest::runBlock (proc);
        const int step = (int) f.data().srcDispVals.get (17100 * 100 + 50);
        stepsSeen.insert (step);
        offsetsSeen.insert (juce::roundToInt (f.data().dispVals.get (utility * 100) * 1000.0f));
    }
    EXPECT_EQ (stepsSeen, (std::set<int> { 2, 3, 4, 5 })) << "only the narrowed range plays";
    EXPECT_GE (offsetsSeen.size(), 4u) << "the gain moves with the steps";
}

// Through the window's peer, as the user sweeps: a press on bar 2, a drag up off the row and
// along above it to bar 8 draws bars 2 to 8 at full level, in one undo step; the same with ctrl held after the
// press changes nothing.
TEST (StepSeqPanel, SweepThroughThePeer)
{
    if (! qxtest::displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    ModRackFixture f (true);
    auto& p = stepSeq (f.add (17));
    f.settle();
    auto& editor = *f.editor();
    editor.addToDesktop (0);
    editor.setVisible (true);
    {
        qxtest::PeerMouse mouse (editor);
        ASSERT_NE (mouse.peer, nullptr);
        auto& ms = p.display.mslider;
        auto point = [&] (int bar, float y) { return mouse.top.getLocalPoint (&ms, juce::Point<float> (bar * 14.0f + 7.0f, y)); };
        f.um().beginNewTransaction();
        const int before = f.undoSteps();

        mouse.at (point (2, 60.0f));
        mouse.at (point (2, 60.0f), leftButton);
        mouse.glide (point (2, 60.0f), point (2, -10.0f), leftButton, 4); // up, off the row
        mouse.glide (point (2, -10.0f), point (8, -10.0f), leftButton, 12);
        mouse.at (point (8, -10.0f));
        auto unit = f.unit (17100);
        for (int s = 2; s <= 8; ++s)
            EXPECT_DOUBLE_EQ ((double) unit[stepName ('h', s).toRawUTF8()], 1.0) << s;
        EXPECT_DOUBLE_EQ ((double) unit["h11"], 0.0);
        EXPECT_DOUBLE_EQ ((double) unit["h19"], 0.0);
        f.um().beginNewTransaction();
        EXPECT_EQ (f.undoSteps(), before + 1);

        mouse.at (point (10, 60.0f));
        mouse.at (point (10, 60.0f), leftButton);
        const auto level10 = (double) unit["h20"];
        mouse.glide (point (10, 60.0f), point (14, 5.0f), ctrlLeft, 6);
        mouse.at (point (14, 5.0f));
        EXPECT_EQ ((double) unit["h20"], level10);
        for (int s = 11; s <= 14; ++s)
            EXPECT_DOUBLE_EQ ((double) unit[stepName ('h', s).toRawUTF8()], 0.0) << s;
    }
    editor.removeFromDesktop();
}
