/*
 * Exercises the step-sequence shape editor: layout, range slider, shape choosers, join toggles,
 * dice and closing. Most tests build the window over a real processor whose tree holds one unit,
 * then click controls or write properties and read back both tree and widgets. The unit keeps
 * per-step values under a letter plus 10 + the step index, so step 3's shape is "i13". Some
 * updates come by message or timer, so a check either pumps the message loop first or reads on
 * purpose before it has run.
 */
#include <gtest/gtest.h>

#include "../rack/PanelFixture.h"
#include "ShaperEditorRig.h"
#include "gui/EditorTestSupport.h"
#include "gui/editors/StepSeq_AdvancedPanel.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/window/Plugin_MainPanel.h"

using qxtest::PanelFixture;

namespace
{
constexpr int unitId = 17100;

/** A step-sequence editor window on its own at the routing strip's overlay size (996 x 218),
    over a real processor whose state holds unit 17100 with the given properties. */
struct StepRig
{
    explicit StepRig (std::initializer_list<std::pair<const char*, juce::var>> props = {}, bool withChild = true)
    {
        processor.prepareToPlay (48000.0, 512);
        // The child has to be in the tree before the window is built, because unit() finds it by
        // name and getChildWithName gives an invalid tree without a match.
        if (withChild)
        {
            juce::ValueTree unit ("M" + juce::String (unitId));
            for (const auto& [name, value] : props)
                unit.setProperty (name, value, nullptr);
            processor.masterTree.appendChild (unit, nullptr);
        }
        before = processor.masterTree.createCopy();
        auto tree = unit();
        window = std::make_unique<StepSeq_AdvancedPanel> (tree, processor.undoManager, processor.masterData, unitId, unitPanel);
        window->setBounds (0, 0, 996, 218);
        qxtest::pump (30);
        // Closes whatever transaction construction used, so the first edit of a test counts as an
        // undo step of its own.
        processor.undoManager.beginNewTransaction();
    }

    // The window goes first: it was built on the processor's undo manager and master data and on
    // unitPanel, which must outlive it.
    ~StepRig()
    {
        window.reset();
        processor.releaseResources();
    }

    juce::ValueTree unit() { return processor.masterTree.getChildWithName ("M" + juce::String (unitId)); }
    juce::UndoManager& um() { return processor.undoManager; }
    int undoSteps() { return um().getUndoDescriptions().size(); }
    StepShapeButton& chooser (int step) { return *window->shapeRow.choosers[(size_t) step]; }
    // Gives the index of the one lit shape button, -1 when none is lit and -2 when several are, so
    // a single comparison also proves that the buttons exclude each other.
    int selectedShape (int step)
    {
        int on = -1;
        for (int i = 0; i < 7; ++i)
            if (chooser (step).buttons[(size_t) i].getToggleState())
            {
                if (on >= 0)
                    return -2; // more than one
                on = i;
            }
        return on;
    }
    int barShape (int step) { return qx::props::getInt (window->msl.stepSliders[(size_t) step], qx::props::shape, -1); }

    void undo()
    {
        um().undo();
        qxtest::pump (30);
    }

    AudioPluginAudioProcessor processor;
    juce::Component unitPanel;
    juce::ValueTree before;
    std::unique_ptr<StepSeq_AdvancedPanel> window;
};
} // namespace

TEST (StepSeqAdvancedPanel, Layout)
{
    struct Case
    {
        int w, h;
        juce::Rectangle<int> close, dice, range, multi, connect, shapes;
    };
    // At 1000 the left area is 1000 - 20 - 137 = 843 and at 996 it is 976 - 136 = 840. Both hold
    // sixteen whole 52-px steps, so the rows are 832 wide in either case.
    const Case cases[] = {
        { 1000, 400, { 974, 374, 19, 19 }, { 865, 20, 125, 50 }, { 15, 3, 832, 14 }, { 15, 22, 832, 216 }, { 15, 240, 832, 31 }, { 15, 273, 832, 119 } },
        { 996, 218, { 960, 182, 26, 26 }, { 862, 11, 124, 24 }, { 14, 3, 832, 14 }, { 14, 22, 832, 107 }, { 14, 131, 832, 16 }, { 14, 149, 832, 64 } },
    };
    StepRig rig;
    auto& w = *rig.window;
    for (const auto& c : cases)
    {
        w.setSize (c.w, c.h);
        EXPECT_EQ (w.closeButton.getBounds(), c.close) << c.w;
        EXPECT_EQ (w.dice.getBounds(), c.dice) << c.w;
        EXPECT_EQ (w.rangeSlider.getBounds(), c.range) << c.w;
        EXPECT_EQ (w.msl.getBounds(), c.multi) << c.w;
        EXPECT_EQ (w.connectRow.getBounds(), c.connect) << c.w;
        EXPECT_EQ (w.shapeRow.getBounds(), c.shapes) << c.w;
        EXPECT_TRUE (w.gateHolder.getBounds().isEmpty() && w.levelHolder.getBounds().isEmpty() && w.biHolder.getBounds().isEmpty());
    }
    // A left area narrower than 20: the multi-slider at x 12 over the whole left width less 4.
    w.setSize (40, 218);
    EXPECT_EQ (w.msl.getX(), 12);
    // Worked out: 0.14 * 20 is 2.8, cut to 2, so the left width is 18 and the slider gets 18 - 4 =
    // 14.
    EXPECT_EQ (w.msl.getWidth(), juce::jmax (0, (40 - 20 - (int) (0.14 * 20)) - 4));
    EXPECT_EQ (w.rangeSlider.getWidth(), 832);
    EXPECT_EQ (w.closeButton.getTooltip(), "Closes the shape editor");
}

TEST (StepSeqAdvancedPanel, RangeIsCreatedAndWrittenWithoutUndo)
{
    StepRig rig;
    // The window fills in the missing "k" and "l" with the full range of steps, 0 to 15, and this
    // must not leave anything to undo.
    EXPECT_EQ ((int) rig.unit()["k"], 0);
    EXPECT_EQ ((int) rig.unit()["l"], 15);
    EXPECT_FALSE (rig.um().canUndo());
    rig.window->rangeSlider.setMinValue (3.0, juce::sendNotificationSync);
    EXPECT_EQ ((int) rig.unit()["k"], 3);
    rig.window->rangeSlider.setMaxValue (9.0, juce::sendNotificationSync);
    EXPECT_EQ ((int) rig.unit()["l"], 9);
    EXPECT_EQ (rig.undoSteps(), 0);
    // The range follows the tree.
    rig.unit().setProperty ("k", 5, nullptr);
    EXPECT_EQ (rig.window->rangeSlider.getMinValue(), 5.0);
}

TEST (StepSeqAdvancedPanel, HostileRangeAndShapesAreShownHeldAndNothingIsRewritten)
{
    struct Case
    {
        const char* what;
        juce::var k, l;
        double shownMin, shownMax;
    };
    // A reversed pair shows the minimum on both thumbs (9 and 2 give 9 and 9), values past the
    // last step are held at 15, and text reads as 0.
    const Case cases[] = { { "equal", 4, 4, 4, 4 }, { "reversed", 9, 2, 9, 9 }, { "40", 40, 40, 15, 15 }, { "text", "abc", "x", 0, 0 } };
    for (const auto& c : cases)
    {
        StepRig rig ({ { "k", c.k }, { "l", c.l }, { "i10", std::nan ("") }, { "i11", 99 }, { "i12", -5 }, { "i13", "text" }, { "i14", 4 } });
        // equalsWithSameType compares the var's type as well, so writing 4 back as 4.0 would fail
        // here.
        EXPECT_TRUE (rig.unit()["k"].equalsWithSameType (c.k)) << c.what << ": nothing rewritten";
        EXPECT_TRUE (rig.unit()["l"].equalsWithSameType (c.l)) << c.what;
        EXPECT_EQ (rig.window->rangeSlider.getMinValue(), c.shownMin) << c.what;
        EXPECT_EQ (rig.window->rangeSlider.getMaxValue(), c.shownMax) << c.what;
        // Shapes are held to 0..6: NaN, -5 and text show 0, 99 shows 6, and the valid 4 stays.
        const int expected[] = { 0, 6, 0, 0, 4 };
        for (int s = 0; s < 5; ++s)
        {
            EXPECT_EQ (rig.selectedShape (s), expected[s]) << c.what << " step " << s;
            EXPECT_EQ (rig.barShape (s), expected[s]) << c.what << " step " << s;
        }
        EXPECT_TRUE (rig.unit()["i11"].equalsWithSameType (99)) << c.what;
        EXPECT_EQ (rig.undoSteps(), 0) << c.what;
    }
}

TEST (StepSeqAdvancedPanel, FollowsGateLevelAndPolarity)
{
    StepRig rig ({ { "f0", 0.25 }, { "g0", 0.5 }, { "c", 1 } });
    auto& bar = rig.window->msl.stepSliders[2];
    EXPECT_FLOAT_EQ (qx::props::getFloat (bar, qx::props::gate, -1), 0.25f);
    EXPECT_FLOAT_EQ (qx::props::getFloat (bar, qx::props::output, -1), 0.5f);
    EXPECT_EQ (qx::props::getInt (bar, qx::props::biflag, -1), 1);

    rig.unit().setProperty ("c", 0, nullptr);
    EXPECT_EQ (qx::props::getInt (bar, qx::props::biflag, -1), 0) << "at once";
    rig.unit().setProperty ("f0", 0.75, nullptr);
    rig.unit().setProperty ("g0", 0.125, nullptr);
    // Nothing has run the message loop since the two writes, so the timer cannot have fired and
    // the old gate must still be there.
    EXPECT_FLOAT_EQ (qx::props::getFloat (bar, qx::props::gate, -1), 0.25f) << "after its timer";
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return qx::props::getFloat (bar, qx::props::gate, -1) == 0.75f; }, 500));
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return qx::props::getFloat (bar, qx::props::output, -1) == 0.125f; }, 500));
}

//==============================================================================
TEST (StepShapeButton, LayoutOfTheBlock)
{
    // The rows are h / 4 cut to whole pixels, so 41 gives 10-px rows just as 40 does, with one
    // pixel left over. Button 0 spans both 26-px columns; 1 to 3 go down the left and 4 to 6 down
    // the right.
    for (int h : { 40, 41 })
    {
        StepShapeButton b (0);
        b.setSize (60, h);
        const juce::Rectangle<int> expected[] = { { 0, 0, 52, 10 }, { 0, 10, 26, 10 }, { 0, 20, 26, 10 }, { 0, 30, 26, 10 },
                                                  { 26, 10, 26, 10 }, { 26, 20, 26, 10 }, { 26, 30, 26, 10 } };
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ (b.buttons[(size_t) i].getBounds(), expected[i]) << h << " button " << i;
    }
    StepShapeButton b (0);
    using B = juce::Button;
    EXPECT_EQ (b.buttons[3].getConnectedEdgeFlags(), B::ConnectedOnRight | B::ConnectedOnTop);
    EXPECT_EQ (b.buttons[6].getConnectedEdgeFlags(), B::ConnectedOnLeft | B::ConnectedOnTop);
    EXPECT_EQ (b.buttons[0].getConnectedEdgeFlags(), B::ConnectedOnBottom);
    EXPECT_EQ (b.buttons[5].getTooltip(), "Up curve shape");

    // Rows of choosers, one per 52-px step cell.
    StepShapeMenuPanel menu;
    menu.setSize (832, 64);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (menu.choosers[(size_t) i]->getBounds(), juce::Rectangle<int> (52 * i, 0, 52, 64));
}

TEST (StepShapeButton, AChoiceWritesTheStepAndRedrawsItsBarAndUndoRestoresTheOldButton)
{
    StepRig rig ({ { "i13", 2 } });
    ASSERT_EQ (rig.selectedShape (3), 2);
    PanelFixture::click (rig.chooser (3).buttons[5]);
    EXPECT_EQ ((int) rig.unit()["i13"], 5);
    EXPECT_EQ (rig.barShape (3), 5);
    EXPECT_EQ (rig.selectedShape (3), 5);
    EXPECT_EQ (rig.undoSteps(), 1);
    // The test begins no transaction between this click and the one before, so a count of 2 shows
    // that the chooser separates its own choices.
    PanelFixture::click (rig.chooser (3).buttons[1]);
    EXPECT_EQ (rig.undoSteps(), 2) << "each choice its own step";
    rig.undo();
    EXPECT_EQ ((int) rig.unit()["i13"], 5);
    EXPECT_EQ (rig.selectedShape (3), 5) << "the old button alone";
    rig.undo();
    EXPECT_EQ ((int) rig.unit()["i13"], 2);
    EXPECT_EQ (rig.selectedShape (3), 2);

    auto& c = rig.chooser (3);
    // Values outside 0..6 go in directly here: a negative one is ignored, while one past the last
    // button clears the selection and is still kept in currentShape.
    c.showShape (-1);
    EXPECT_EQ (rig.selectedShape (3), 2) << "-1 changes nothing";
    c.showShape (7);
    EXPECT_EQ (rig.selectedShape (3), -1) << "7 selects none";
    EXPECT_EQ (c.currentShape, 7);
}

//==============================================================================
TEST (StepConnectButtonPanel, TogglesJoinStepsAndDisableTheirChoosers)
{
    StepRig rig;
    auto& row = rig.window->connectRow;
    // Toggle k sits in the column of step k + 1, which it joins to step k, so sixteen steps need
    // fifteen toggles. Its state is stored under "j" plus 10 + k.
    for (int k = 0; k < 15; ++k)
        EXPECT_EQ (row.toggles[(size_t) k].getBounds(), juce::Rectangle<int> (52 * (k + 1), 0, 52, 16)) << k;
    EXPECT_EQ (row.toggles[0].getButtonText(), "cnct");

    PanelFixture::click (row.toggles[0]);
    qxtest::pump (30); // the toggles' state messages
    EXPECT_EQ ((int) rig.unit()["j10"], 1);
    EXPECT_FALSE (rig.window->msl.stepSliders[1].isVisible());
    EXPECT_EQ (rig.window->msl.hitAreas[0].getWidth(), 104) << "one two-cell bar";
    EXPECT_FALSE (rig.chooser (1).isEnabled());
    EXPECT_TRUE (rig.chooser (0).isEnabled());

    // Two neighbouring toggles chain steps 3, 4 and 5 together; only the first step of the run
    // keeps an enabled chooser.
    PanelFixture::click (row.toggles[3]);
    PanelFixture::click (row.toggles[4]);
    qxtest::pump (30);
    EXPECT_FALSE (rig.chooser (4).isEnabled());
    EXPECT_FALSE (rig.chooser (5).isEnabled());
    EXPECT_TRUE (rig.chooser (3).isEnabled());
    EXPECT_EQ (rig.undoSteps(), 3);

    // Taking back toggle 4 frees step 5 but leaves 4 joined to 3; the next undo takes back toggle
    // 3 and frees step 4.
    rig.undo();
    EXPECT_FALSE (rig.chooser (4).isEnabled());
    EXPECT_TRUE (rig.chooser (5).isEnabled());
    rig.undo();
    EXPECT_TRUE (rig.chooser (4).isEnabled());
    EXPECT_TRUE (rig.window->msl.stepSliders[4].isVisible());
    EXPECT_FALSE (rig.chooser (1).isEnabled()) << "toggle 0 is still on";
}

//==============================================================================
// Inside the editor: the dice through the processor, and closing.
TEST (StepSeqAdvancedPanel, DiceAndCloseInsideTheEditor)
{
    qxtest::EditorFixture fx (0.02, 0.6f, [] (AudioPluginAudioProcessor& p) {
        p.masterTree.appendChild (juce::ValueTree ("M" + juce::String (unitId)), nullptr);
    });
    auto& main = fx.waitForMainPanel (true);
    auto& routing = main.routingPanel;
    auto& um = fx.processor->undoManager;
    auto unit = fx.processor->masterTree.getChildWithName ("M" + juce::String (unitId));

    // The first pass closes the panel with its button, the second by destroying the component it
    // was opened for.
    for (bool byButton : { true, false })
    {
        auto requester = std::make_unique<juce::Component>();
        routing.openStepSeqAdvPanel (unitId, *requester);
        ASSERT_TRUE (qxtest::pumpUntil ([&] { return routing.getStepSeqAdvPanel() != nullptr; }));
        auto* w = routing.getStepSeqAdvPanel();
        EXPECT_EQ (w->getBounds().getWidth(), 996);
        if (byButton)
        {
            fx.processor->stpSqRndRst (unitId, 1);
            w->refreshStepsFromProcessor();
            qxtest::writeEditorSnapshotsIfAsked (*fx.editor, "step_editor");
        }
        qxtest::pump (250); // past the editor's undo grouping
        // The history is cleared only once the grouping time has passed, so the dice starts a
        // fresh step and the counts 1 and 2 below come from the two diceStep calls alone.
        um.clearUndoHistory();

        w->diceStep (1);
        EXPECT_EQ (um.getUndoDescriptions().size(), 1);
        bool anyJoin = false, anyLevel = false;
        for (int n = 10; n < 25; ++n)
            anyJoin = anyJoin || (int) unit["j" + juce::String (n)] != 0;
        for (int n = 10; n < 26; ++n)
            anyLevel = anyLevel || (double) unit["h" + juce::String (n)] > 0.0;
        EXPECT_TRUE (anyLevel);
        // The bars may lag behind the tree until diceTimer stops, so wait for that before
        // comparing each bar with its "i" property.
        ASSERT_TRUE (qxtest::pumpUntil ([&] { return ! w->isTimerRunning (StepSeq_AdvancedPanel::diceTimer); }, 500));
        for (int s = 0; s < 16; ++s)
            EXPECT_EQ (qx::props::getInt (w->msl.stepSliders[(size_t) s], qx::props::shape, -1), (int) unit["i" + juce::String (10 + s)]) << s;
        (void) anyJoin;

        // With 0 the dice clears the levels instead of rolling them, again as one undo step.
        w->diceStep (0);
        EXPECT_EQ (um.getUndoDescriptions().size(), 2);
        for (int n = 10; n < 26; ++n)
            EXPECT_EQ ((double) unit["h" + juce::String (n)], 0.0) << n;

        if (byButton)
        {
            // triggerClick posts the click as a message, so the panel can only close once the loop
            // has run.
            w->closeButton.triggerClick();
            ASSERT_TRUE (qxtest::pumpUntil ([&] { return routing.getStepSeqAdvPanel() == nullptr; }));
        }
        else
        {
            // No pumping here: the panel has to be gone as soon as the requester's destructor
            // returns.
            requester.reset();
            EXPECT_EQ (routing.getStepSeqAdvPanel(), nullptr);
        }
    }
}
