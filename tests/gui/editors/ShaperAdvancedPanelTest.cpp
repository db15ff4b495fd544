/*
 * Tests the shaper's curve editor window: its layout, add/delete option, dice, painting, and how
 * it opens and closes. The first tests drive a window that stands alone in ShaperEditorRig, while
 * the last two open it through the routing panel of a full editor. Gestures and clicks go in as
 * synthesized events, and the results are read back from the value tree, the undo history,
 * snapshot pixels or the running engine. Clicks, write-backs and window opening finish on the
 * message loop, so a check usually has to follow a pump or settle. Where a check comes without
 * one, the immediate effect is itself what is tested.
 */
#include <gtest/gtest.h>

#include "ShaperEditorRig.h"
#include "../modulation/ModRackFixture.h"
#include "../modulation/SourceAudio.h"
#include "gui/modulation/Mod_ShaperPanel.h"
#include "gui/EditorTestSupport.h"
#include "gui/modulation/ModPanelKit.h"
#include "gui/window/Plugin_MainPanel.h"

using qxtest::PanelFixture;
using qxtest::ShaperEditorRig;

namespace
{
/** A dice click as the framework delivers it, with the given modifiers held. */
void clickDice (ShaperEditorRig& rig, juce::ModifierKeys mods)
{
    // triggerClick only posts the click, so the modifiers must stay set until the pump has
    // delivered it. They are cleared afterwards because currentModifiers is global and would
    // otherwise leak into later gestures.
    juce::ModifierKeys::currentModifiers = mods;
    rig.window->ctrlPanel.dice.triggerClick();
    qxtest::pump (30);
    juce::ModifierKeys::currentModifiers = {};
}

// Joins entries S1 to S8 into one string, so a whole curve can be compared at once. An entry
// missing from the tree reads as empty text, so an added or removed point changes the result too.
// Entries past S8 would go unseen.
juce::String curveTexts (ShaperEditorRig& rig)
{
    juce::StringArray texts;
    for (int n = 1; n <= 8; ++n)
        texts.add (rig.entry (n));
    return texts.joinIntoString ("|");
}
} // namespace

TEST (ShaperAdvancedPanel, Layout)
{
    struct Case
    {
        int w;
        juce::Rectangle<int> edit, strip, close, column;
    };
    // The one pixel between the two widths goes to the column, while the close button just moves
    // with the right edge. At 996 the column ends at 865 + 121 = 986 and the button at 968 + 26 =
    // 994, leaving margins of 10 and 2 px; at 997 the margins are the same. Canvas and strip keep
    // their size and together fill the height: 213 + 5 = 218.
    const Case cases[] = {
        { 997, { 10, 0, 850, 213 }, { 16, 213, 838, 5 }, { 969, 190, 26, 26 }, { 865, 9, 122, 169 } },
        { 996, { 10, 0, 850, 213 }, { 16, 213, 838, 5 }, { 968, 190, 26, 26 }, { 865, 9, 121, 169 } },
    };
    ShaperEditorRig rig;
    auto& w = *rig.window;
    for (const auto& c : cases)
    {
        w.setSize (c.w, 218);
        EXPECT_EQ (w.editPanel.getBounds(), c.edit) << c.w;
        EXPECT_EQ (w.getPositionStrip().getBounds(), c.strip) << c.w;
        EXPECT_EQ (w.closeButton.getBounds(), c.close) << c.w;
        EXPECT_EQ (w.ctrlPanel.getBounds(), c.column) << c.w;
        // The option and its hint in the column, below the dice.
        const auto dice = w.ctrlPanel.dice.getBounds() + w.ctrlPanel.getPosition();
        // The dice's bounds are relative to the column, so the column's position was added to
        // compare in window coordinates.
        EXPECT_EQ (dice, juce::Rectangle<int> (865, 9, c.column.getWidth(), 20)) << c.w;
        const auto option = w.addDelOption.getBounds(), hint = w.hintLabel.getBounds();
        EXPECT_GE (option.getY(), dice.getBottom()) << c.w;
        EXPECT_GE (hint.getY(), option.getBottom()) << c.w;
        EXPECT_FALSE (option.isEmpty());
        EXPECT_GT (hint.getHeight(), 24) << "room for a few lines";
        EXPECT_TRUE (c.column.contains (option)) << c.w;
        EXPECT_TRUE (c.column.contains (hint)) << c.w;
    }
    EXPECT_EQ (w.hintLabel.getText(), "to add/delete a control point. You can't delete the first one.");
    EXPECT_EQ (w.closeButton.getTooltip(), "Closes the shape editor.");
}

TEST (ShaperAdvancedPanel, ColumnDiceIsAnEighthHigh)
{
    ShaperEditCtrlPanel column;
    // The expected heights fit 0.12 of the column height, rounded down: 20.28 gives 20, 12.0 gives
    // 12 and 0.96 gives 0. A plain eighth of 169 would give 21. The last two cases check that a
    // tiny or empty column yields a zero height, not a negative one.
    for (const auto& [h, expected] : { std::pair<int, int> { 169, 20 }, { 100, 12 }, { 8, 0 }, { 0, 0 } })
    {
        column.setSize (121, h);
        EXPECT_EQ (column.dice.getBounds(), juce::Rectangle<int> (0, 0, 121, expected)) << h;
    }
    column.triggerCtrlCommand (0); // outside a curve editor: nothing, no crash
}

TEST (ShaperAdvancedPanel, AddDeleteOptionStartsOnDoubleClickAndSetsTheMode)
{
    ShaperEditorRig rig;
    auto& option = rig.window->addDelOption;
    EXPECT_TRUE (option.buttons[0].getToggleState());
    EXPECT_FALSE (option.buttons[1].getToggleState());
    // The canvas mode equals the index of the chosen button, and choosing one button must switch
    // the other off.
    EXPECT_EQ (rig.canvas().getAddDelMode(), 0);
    option.buttons[1].triggerClick();
    qxtest::pump (30);
    EXPECT_EQ (rig.canvas().getAddDelMode(), 1);
    EXPECT_FALSE (option.buttons[0].getToggleState());
    option.buttons[0].triggerClick();
    qxtest::pump (30);
    EXPECT_EQ (rig.canvas().getAddDelMode(), 0);
}

TEST (ShaperAdvancedPanel, DiceRandomisesAndModifiedDiceResetsEachOneStep)
{
    // Three points followed by the -1 entry that ends the list, so a reset to two points shows in
    // the count as well as in the texts.
    ShaperEditorRig rig (ShaperEditorRig::curveOf ({ "0,0.3,0", "0.2,0.9,0.5", "0.7,0.1,0", "-1.,-1.,-1." }));
    const auto start = curveTexts (rig);

    clickDice (rig, {});
    ShaperEditorRig::settle();
    EXPECT_NE (curveTexts (rig), start);
    EXPECT_EQ (rig.undoSteps(), 1);
    // The canvas shows what the tree holds.
    const auto shown = rig.canvas().getPointList();
    const auto stored = ModShaperHandler::readPoints (rig.curve());
    // Must stop the test on a mismatch, since the loop below indexes both lists by the size of the
    // first.
    ASSERT_EQ (shown.size(), stored.size());
    // Compares only the x of the points after the first; y and the third value are not checked
    // here.
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_FLOAT_EQ (std::get<0> (shown[i]), std::get<0> (stored[i])) << i;
    const auto randomised = curveTexts (rig);

    // Ctrl with the left button and a plain right button must both reset the curve. Each pass ends
    // with an undo back to the randomised curve, so both start from the same state with one step
    // in the history.
    for (auto mods : { juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier),
                       juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier) })
    {
        clickDice (rig, mods);
        ShaperEditorRig::settle();
        EXPECT_EQ (rig.canvas().points.size(), 2u);
        EXPECT_EQ (rig.entry (2), "0.5,1.,0.");
        EXPECT_EQ (rig.entry (3), "-1.,-1.,-1.");
        // The reset is a single transaction on top of the dice's, so one undo restores the
        // randomised curve exactly.
        EXPECT_EQ (rig.undoSteps(), 2);
        rig.undo();
        ShaperEditorRig::settle();
        EXPECT_EQ (curveTexts (rig), randomised);
        EXPECT_EQ (rig.undoSteps(), 1);
    }
    // The second undo takes back the dice itself and returns to the three points the rig was
    // opened with.
    rig.undo();
    ShaperEditorRig::settle();
    EXPECT_EQ (curveTexts (rig), start);
    EXPECT_EQ (rig.canvas().points.size(), 3u);
}

TEST (ShaperAdvancedPanel, PaintsPointsHandlesAndCurve)
{
    ShaperEditorRig rig (ShaperEditorRig::curveOf ({ "0,0.5,0", "0.5,0.5,0", "-1.,-1.,-1." }));
    const auto image = qxtest::snapshotOf (*rig.window);
    const auto& c = rig.canvas();
    const auto origin = c.getPosition();
    // A flat curve at mid-height: its stroke (8/3 px) covers rows 103 and 104 of the canvas.
    const auto curveColour = qx::modkit::brighten (c.colorTheme->colours[24], 0.1f);
    // Canvas x 150 lies between the first point and the one at 0.5, clear of the point dots. Rows
    // need no offset because the canvas starts at the top of the window; only x adds the origin.
    EXPECT_EQ (image.getPixelAt (origin.x + 150, 103), curveColour);
    EXPECT_EQ (image.getPixelAt (origin.x + 150, 104), curveColour);
    // Points are light grey dots, handles dots of the shaper colour.
    const auto p = rig.pointCentre (1) + origin;
    EXPECT_EQ (image.getPixelAt (p.x, p.y), juce::Colour (0xffc0c0c0));
    const auto h = rig.handleCentre (0) + origin;
    EXPECT_EQ (image.getPixelAt (h.x, h.y), c.colorTheme->colours[24]);
    // The window paints no background of its own.
    EXPECT_EQ (image.getPixelAt (3, 100).getAlpha(), 0);
}

//==============================================================================
// Inside the editor: opened over the routing strip, closed by its button or with its unit panel.
TEST (ShaperAdvancedPanel, ClosesWithItsButtonAndWithItsUnitPanel)
{
    // The unit and its default curve are put into the processor's tree by the callback, since the
    // editor opens on a unit that must already have a curve to drag.
    qxtest::EditorFixture fx (0.02, 0.6f, [] (AudioPluginAudioProcessor& p) {
        juce::ValueTree unit ("M19100");
        ShaperEditorRig::defaultCurve (unit);
        p.masterTree.appendChild (unit, nullptr);
    });
    auto& main = fx.waitForMainPanel (true);
    auto& routing = main.routingPanel;

    for (bool byButton : { true, false })
    {
        // Plays the unit panel that asked for the editor. The second pass destroys it to close the
        // window, so it has to be owned here and outlive the opening.
        auto requester = std::make_unique<juce::Component>();
        routing.openShaperAdvPanel (19100, *requester);
        ASSERT_TRUE (qxtest::pumpUntil ([&] { return routing.getShaperAdvPanel() != nullptr; }));
        // This pointer, and the canvas and point references taken from it below, die with the
        // window and must not be used after it closes.
        auto* window = routing.getShaperAdvPanel();
        EXPECT_EQ (window->getBounds(), routing.getOverlayArea());
        EXPECT_EQ (window->getBounds().getWidth(), 996);
        EXPECT_EQ (window->getBounds().getHeight(), 218);
        EXPECT_FALSE (routing.analyzPanel.isVisible());
        if (byButton)
            qxtest::writeEditorSnapshotsIfAsked (*fx.editor, "curve_editor");

        // A drag still pending when the window goes is written.
        auto& canvas = window->editPanel;
        auto& point = *canvas.points[1];
        point.mouseDown (PanelFixture::event (point, { 8.0f, 8.0f }, juce::ModifierKeys::leftButtonModifier));
        // The press uses the point's own coordinates, the drag the canvas's. With a 9 px margin
        // and 832 px for the x range, 9 + 0.25 * 832 = 217, so the point lands at x 0.25. No
        // mouseUp follows, which leaves the edit pending.
        canvas.mouseDrag (PanelFixture::event (canvas, { 217.0f, 104.0f }, juce::ModifierKeys::leftButtonModifier));

        if (byButton)
        {
            window->closeButton.triggerClick();
            ASSERT_TRUE (qxtest::pumpUntil ([&] { return routing.getShaperAdvPanel() == nullptr; }));
        }
        else
        {
            // Destroying the requester must close the window synchronously, so nothing is pumped
            // before the check. The button's click is posted and needs the wait.
            requester.reset();
            EXPECT_EQ (routing.getShaperAdvPanel(), nullptr);
        }
        auto curve = fx.processor->masterTree.getChildWithName ("M19100").getChildWithName ("edtrvt");
        EXPECT_EQ (curve["S2"].toString(), "0.25,0.5,0") << byButton;
        EXPECT_TRUE (qxtest::pumpUntil ([&] { return routing.analyzPanel.isVisible(); })) << byButton;
        // Takes the drag back before the next pass. If S2 still held 0.25,0.5,0, the second pass
        // could succeed without its own pending edit being written.
        fx.processor->undoManager.undo();
    }
}

//==============================================================================
// The whole road: a shaper panel's Open shows the editor over the routing strip; a point drawn
// there reaches the engine; opening another shaper's editor closes this one first, writing its
// pending edit, and switches the first panel's Open off.

TEST (ShaperAdvancedPanel, OpenFromTheShaperPanelAndSwitchToAnother)
{
    qxtest::ModRackFixture f (true);
    auto& first = dynamic_cast<Mod_ShaperPanel&> (*f.add (19));
    auto& second = dynamic_cast<Mod_ShaperPanel&> (*f.add (19));
    f.settle();
    auto* main = first.findParentComponentOfClass<Plugin_MainPanel>();
    ASSERT_NE (main, nullptr);
    auto& routing = main->routingPanel;

    first.openBtn.setToggleState (true, juce::sendNotificationSync);
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return routing.getShaperAdvPanel() != nullptr; }, 2000));
    auto* window = routing.getShaperAdvPanel();
    EXPECT_EQ (window->getUnitId(), first.unitId);
    EXPECT_EQ (window->getBounds(), routing.getOverlayArea());
    qxtest::pump (150);

    auto& canvas = window->editPanel;
    auto& point = *canvas.points[1];
    point.mouseDown (PanelFixture::event (point, { 8.0f, 8.0f }, juce::ModifierKeys::leftButtonModifier));
    canvas.mouseDrag (PanelFixture::event (canvas, { 217.0f, 104.0f }, juce::ModifierKeys::leftButtonModifier));
    canvas.mouseUp (PanelFixture::event (canvas, { 217.0f, 104.0f }));
    auto& proc = f.processor();
    // The source has to be running before its curve can be read. The pump then lets it reread the
    // edited entries on the message thread, and one more block runs before the check.
    ASSERT_TRUE (qxtest::runUntilSourceRuns (proc, first.unitId));
    qxtest::pump (30);
    qxtest::runBlock (proc);
    QxShaperEngine* engine = nullptr;
    auto& mods = proc.getEngine().getModEngine();
    // The list of active sources ends at the first null pointer; the wanted one is found by its
    // unit id.
    for (int i = 0; mods.getActiveSource (i) != nullptr; ++i)
        if (mods.getActiveSource (i)->getSourceId() == first.unitId)
            engine = dynamic_cast<QxShaperEngine*> (mods.getActiveSource (i));
    ASSERT_NE (engine, nullptr);
    // The end marker is not counted as a point, so the default curve with its moved point still
    // has two.
    ASSERT_EQ (engine->getCurve().getNumPoints(), 2);
    EXPECT_FLOAT_EQ (engine->getCurve().getPoint (1).x, 0.25f);
    EXPECT_FLOAT_EQ (engine->getCurve().getPoint (1).y, 0.5f);

    // A drag step still pending when the other shaper's Open is pressed.
    auto& point2 = *window->editPanel.points[1];
    point2.mouseDown (PanelFixture::event (point2, { 8.0f, 8.0f }, juce::ModifierKeys::leftButtonModifier));
    // Again without a release: 9 + 0.5 * 832 = 425, so the pending x is 0.5 and differs from the
    // 0.25 already stored.
    window->editPanel.mouseDrag (PanelFixture::event (window->editPanel, { 425.0f, 104.0f }, juce::ModifierKeys::leftButtonModifier));
    // The synchronous notification closes the first window within this call, writing its edit,
    // while the second opens only later on the message loop. From here on window and canvas are
    // dangling.
    second.openBtn.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (routing.getShaperAdvPanel(), nullptr) << "closed at once";
    EXPECT_EQ (f.unit (first.unitId).getChildWithName ("edtrvt")["S2"].toString(), "0.5,0.5,0");
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return routing.getShaperAdvPanel() != nullptr; }, 2000));
    EXPECT_EQ (routing.getShaperAdvPanel()->getUnitId(), second.unitId);
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return ! first.openBtn.getToggleState(); }, 1000));

    // Deleting the unit closes its editor.
    f.rack().deleteModule (second.unitId);
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return routing.getShaperAdvPanel() == nullptr; }, 1000));
}
