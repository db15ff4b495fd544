/*
 * Runs the grain delay's panel: shared delay controls on the left and a pitch column on the right,
 * whose readout combines Tune and Fine. A change of either knob arms a short timer, and its
 * callback rebuilds the readout path once. Power changes, undo and a new layout rebuild it
 * directly. The static text functions turn 0..1 positions into strings and accept values that are
 * not finite. The constructor creates the controls, and setAttaches must follow to bind them and
 * install the callbacks.
 */
#include "FX_GrnDlPnl.h"

#include <cmath>

#include "effects/GrnDlEngine.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/QxCaption.h"
#include "gui/widgets/QxDelayedCall.h"
#include "platform/QxText.h"

FX_GrnDlPnl::FX_GrnDlPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : FX_UnitPanelBase (id, std::move (t), tree, um, md), controls (md, um), tuneKnob (md, um, "Tune", 0), fineKnob (md, um, "Fine", 0),
      grainKnob (md, um, "Grain", 0)
{
    presetExt = ".fxgdl";
    pnlW = panelWidth;
    panelColour = colorTheme->colours[6];

    decoPath.setFill (colorTheme->colours[7]);
    decoPath.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (decoPath); // over the body, under the controls
    readoutPath.setFill (juce::Colour (DelayControls::captionColour));
    readoutPath.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (readoutPath);
    controls.build (*this);
    addAndMakeVisible (ptchPos);
    for (auto* k : { &tuneKnob, &fineKnob, &grainKnob })
        addAndMakeVisible (*k);

    // The on and off colours are both the panel colour, so the button backgrounds look the same in
    // either state.
    for (auto* b : { &titleBar.powerButton, &titleBar.delButton, &foldButton })
    {
        b->setColour (juce::TextButton::buttonColourId, panelColour);
        b->setColour (juce::TextButton::buttonOnColourId, panelColour);
    }

    // Applies the power state once after construction; setAttaches refreshes the readout but does
    // not call pwrStateChanged itself.
    qx::delayed::call (*this, startupDelayMs, [this] { pwrStateChanged(); });
}

FX_GrnDlPnl::~FX_GrnDlPnl()
{
    // The knob callbacks start this timer through a captured this, so they are cleared too;
    // otherwise a late value change during destruction could arm it again.
    stopTimer (readoutTimerId);
    for (auto* k : { &tuneKnob, &fineKnob })
        k->knob.onValueChange = nullptr;
}

void FX_GrnDlPnl::setAttaches (juce::ValueTree& tree)
{
    titleBar.srcHandle.description = unitKeyPrefix + juce::String (unitId);
    attachPowerButton (tree);
    controls.attach (*this, tree);

    const juce::NormalisableRange<double> unit (0.0, 1.0);
    tuneKnob.setAttaches (tree, undoManager, "p", tuneDefault, unit, false);
    fineKnob.setAttaches (tree, undoManager, "q", fineDefault, unit, false);
    grainKnob.setAttaches (tree, undoManager, "r", grainDefault, unit, false);
    ptchPos.setAttachment (tree, undoManager, "s", 0.0f);

    tuneKnob.dispKey = displayKey (GrnDlEngine::tune);
    fineKnob.dispKey = displayKey (GrnDlEngine::fine);
    grainKnob.dispKey = displayKey (GrnDlEngine::grain);
    tuneKnob.knob.setTooltip ("Shifts the pitch of the delayed signal +/- 24st.");
    fineKnob.knob.setTooltip ("Shifts the pitch of the delayed signal +/- 50cents.");
    grainKnob.knob.setTooltip ("Sets the grain length.");
    tuneKnob.knob.getProperties().set (qx::props::cent, 1);
    fineKnob.knob.getProperties().set (qx::props::cent, 1);
    tuneKnob.knob.textFromValueFunction = [] (double v) { return tuneText (v); };
    fineKnob.knob.textFromValueFunction = [] (double v) { return fineText (v); };
    grainKnob.knob.textFromValueFunction = [] (double v) { return grainText (v); };
    // Starting a running timer restarts its countdown, so a burst of changes closer together than
    // 10 ms ends in one rebuild instead of one for each change.
    for (auto* k : { &tuneKnob, &fineKnob })
        k->knob.onValueChange = [this] { startTimer (readoutTimerId, readoutDelayMs); };
    for (auto* k : { &tuneKnob, &fineKnob, &grainKnob })
        k->knob.updateText();
    // Fills the readout at once, without waiting for a knob to move.
    updatePtchDisp();
}

void FX_GrnDlPnl::initialize()
{
    titleBar.powerButton.setToggleState (true, juce::sendNotificationSync);
    if (unitTree.isValid())
        unitTree.setProperty (foldProperty, 0, &undoManager); // unfolds without the fold button's action
    controls.initialize();
    for (auto* k : { &tuneKnob, &fineKnob, &grainKnob })
    {
        // The default is read back from the knob's double-click value, which JUCE leaves at 0
        // until it is set, so the knobs must be attached before this runs.
        k->knob.setValue (k->knob.getDoubleClickReturnValue(), juce::sendNotificationSync);
        for (auto& a : k->asgmKnobs)
            a->init();
    }
    ptchPos.buttons[0].setToggleState (true, juce::sendNotificationSync);
}

void FX_GrnDlPnl::checkMacroAssignState (std::array<int, 8>& used)
{
    controls.checkMacroAssignState (used);
    for (auto* k : { &tuneKnob, &fineKnob, &grainKnob })
        for (auto& a : k->asgmKnobs)
            a->checkMacroAssignState (used);
}

void FX_GrnDlPnl::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    controls.applyPower (on);
    for (juce::Component* c : { (juce::Component*) &tuneKnob, (juce::Component*) &fineKnob, (juce::Component*) &grainKnob,
                                (juce::Component*) &ptchPos })
        c->setEnabled (on);
    // Rebuilt before it is shown, so the readout is current when it appears. Undo and redo also
    // come through here.
    updatePtchDisp();
    readoutPath.setVisible (on);
}

void FX_GrnDlPnl::enablementChanged()
{
    // Shares its id with the knob timer, so whichever start comes last sets the delay: a knob
    // change within these 300 ms shortens the wait to 10 ms.
    if (isShowing())
        startTimer (readoutTimerId, enableRefreshMs);
}

void FX_GrnDlPnl::timerCallback (int timerId)
{
    // JUCE timers repeat until stopped, so this makes each start a single shot.
    stopTimer (timerId);
    updatePtchDisp();
}

//==============================================================================
juce::String FX_GrnDlPnl::tuneText (double v)
{
    // A value that is not finite reads as the centre, which also keeps NaN away from the integer
    // cast below.
    const double x = std::isfinite (v) ? juce::jlimit (0.0, 1.0, v) : 0.5;
    const float semis = juce::jlimit (-12.0f, 12.0f, GrnDlEngine::tuneSemitones ((float) x));
    // The cast drops the fraction toward zero, and the sign comes from the knob position, not from
    // the semitones.
    return juce::String (x > 0.5 ? "+" : "") + juce::String ((int) semis) + " st";
}

juce::String FX_GrnDlPnl::fineText (double v)
{
    const double x = std::isfinite (v) ? juce::jlimit (0.0, 1.0, v) : 0.5;
    // The ends give -50 and +50, and 0.75 gives 25.25, shown as "+25 cent". Truncation makes zero
    // cover two steps around the centre, so 0.504 gives 0.404 and reads "+0 cent".
    return juce::String (x > 0.5 ? "+" : "") + juce::String ((int) std::trunc (101.0 * x - 50.5)) + " cent";
}

juce::String FX_GrnDlPnl::grainText (double v)
{
    const double x = std::isfinite (v) ? juce::jlimit (0.0, 1.0, v) : 0.0;
    // Runs from 5.0 ms to 150.0 ms; the default 0.6 gives 92.0 ms.
    return qx::text::fixed (145.0 * x + 5.0, 1) + " ms";
}

juce::String FX_GrnDlPnl::readoutText (double tune, double fine)
{
    auto position = [] (double v) { return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, (float) v) : 0.5f; };
    const float x = GrnDlEngine::shiftSemitones (position (tune), position (fine));
    // Here the sign follows the combined shift before it is cut to two decimals, so 0.001 reads
    // "+0.00 st".
    return juce::String (x > 0.0f ? "+" : "") + qx::text::fixed ((double) x, 2) + " st";
}

void FX_GrnDlPnl::updatePtchDisp()
{
    // Takes the knobs' own values, so modulation does not move this text.
    readout = readoutText (tuneKnob.knob.getValue(), fineKnob.knob.getValue());
    qx::caption::Style style;
    style.weight = qx::FontWeight::regular;
    style.pointHeight = 22.0f;
    style.justification = juce::Justification::centred;
    style.minHorizontalScale = 0.9f;
    // Fits the text to readoutArea, which resized sets; that is why resized ends with another call
    // to this method.
    readoutPath.setPath (qx::caption::fitted (readout, readoutArea, style));
}

//==============================================================================
void FX_GrnDlPnl::resized()
{
    resizedGlobalItems();
    if (isFolded())
        return;
    const auto& theme = *colorTheme;
    const int r = theme.layout15;
    auto area = contentArea.reduced (theme.layout14);
    const int fullTop = area.getY(), fullHeight = area.getHeight();

    auto column = area.removeFromRight (juce::jmin (pitchColW, area.getWidth()));
    // The 121 wide column splits into 9 for the separator, with a 1 wide bar in its middle, and
    // 112 for the controls: 56, a gap of 2, and 54.
    const auto separator = column.removeFromLeft (9);
    const juce::Rectangle<int> bar (separator.getX() + 4, fullTop, juce::jmax (0, separator.getWidth() - 8), fullHeight);

    // From the bottom: Grain beside the pitch position, then Tune and Fine, then the readout.
    auto row1 = column.removeFromBottom (r);
    grainKnob.setBounds (row1.removeFromLeft (56));
    row1.removeFromLeft (2);
    const auto cell = row1.removeFromLeft (54);
    ptchPos.setBounds (cell.getX() + 2, cell.getY() + 8, juce::jmax (0, cell.getWidth() - 4), juce::jmax (0, cell.getHeight() - 16));
    auto row2 = column.removeFromBottom (r + 2);
    // The row is 2 higher than its knobs, and withHeight keeps their top edge, so the spare 2
    // becomes the gap above the Grain row.
    const int knobH = juce::jmax (0, row2.getHeight() - 2);
    const auto tune = row2.removeFromLeft (56);
    row2.removeFromLeft (2);
    const auto fine = row2.removeFromLeft (54);
    tuneKnob.setBounds (tune.withHeight (knobH));
    fineKnob.setBounds (fine.withHeight (knobH));
    // The readout box takes the height left above the two knob rows, less a gap of 5.
    const juce::Rectangle<int> box (column.getX(), fullTop, column.getWidth(), juce::jmax (0, column.getHeight() - 5));
    readoutArea = box.toFloat();

    // By now area has lost the pitch column, so the delay controls get only the remaining width.
    const auto areas = controls.layout (area, r);
    juce::Path deco;
    DelayControls::addDecoShapes (deco, { areas.top, {} }, theme.layout17);
    if (! bar.isEmpty())
        deco.addRectangle (bar.toFloat());
    if (! box.isEmpty())
        deco.addRoundedRectangle (box.toFloat(), 2.0f);
    DelayControls::addDecoShapes (deco, { {}, areas.slot }, theme.layout17);
    decoPath.setPath (deco);
    updatePtchDisp();
}
