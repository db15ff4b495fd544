/*
 * Puts a set of delay controls beside a filter display with two knobs, and translates between the
 * first knob's value and the display's logarithmic frequency axis. The display reaches the knobs
 * and that translation through the FxFilterDispOwner overrides. setAttaches binds the controls to
 * the unit's tree, and initialize then works through the bound controls. The power button's toggle
 * state is the one source for what is enabled; a delayed call after construction applies it for
 * the first time.
 */
#include "FX_FltDlPnl.h"

#include <cmath>

#include "core/MasterData.h"
#include "effects/FltDlEngine.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/widgets/QxDelayedCall.h"
#include "platform/QxText.h"

FX_FltDlPnl::FX_FltDlPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : FX_UnitPanelBase (id, std::move (t), tree, um, md), controls (md, um), freqKnob (md, um, "Freq", 0), widthKnob (md, um, "Width", 0),
      filterDisp (id, md)
{
    presetExt = ".fxfdl";
    pnlW = panelWidth;
    panelColour = colorTheme->colours[6];

    decoPath.setFill (colorTheme->colours[7]);
    // The shape covers much of the body, so it lets clicks through to the panel beneath.
    decoPath.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (decoPath); // over the body, under the controls
    controls.build (*this);
    addAndMakeVisible (filterDisp);
    addAndMakeVisible (freqKnob);
    addAndMakeVisible (widthKnob);

    // Both button states get the panel's colour, so these buttons blend into it whether toggled or
    // not.
    for (auto* b : { &titleBar.powerButton, &titleBar.delButton, &foldButton })
    {
        b->setColour (juce::TextButton::buttonColourId, panelColour);
        b->setColour (juce::TextButton::buttonOnColourId, panelColour);
    }

    qx::delayed::call (*this, startupDelayMs, [this] {
        pwrStateChanged();
        // The key is the unit id times 100 plus 60, so unit 3 uses 360.
        masterData.dispVals.set (unitId * 100 + 60, 0.0f); // asks the engine to publish its filter again
    });
}

FX_FltDlPnl::~FX_FltDlPnl() = default;

void FX_FltDlPnl::setAttaches (juce::ValueTree& tree)
{
    titleBar.srcHandle.description = unitKeyPrefix + juce::String (unitId);
    attachPowerButton (tree);
    controls.attach (*this, tree);

    const juce::NormalisableRange<double> unit (0.0, 1.0);
    freqKnob.setAttaches (tree, undoManager, "p", freqDefault, unit, false);
    widthKnob.setAttaches (tree, undoManager, "q", widthDefault, unit, false);
    freqKnob.dispKey = displayKey (FltDlEngine::filterFreq);
    widthKnob.dispKey = displayKey (FltDlEngine::filterWidth);
    freqKnob.knob.setTooltip ("Sets the center frequency.");
    widthKnob.knob.setTooltip ("Controls the filter bandwidth.");
    freqKnob.knob.textFromValueFunction = [] (double v) { return freqText (v); };
    widthKnob.knob.textFromValueFunction = [] (double v) { return widthText (v); };
    // Assigning a text function does not refresh a slider's text, so it is updated by hand once
    // the function is in place.
    freqKnob.knob.updateText();
    widthKnob.knob.updateText();
}

void FX_FltDlPnl::initialize()
{
    titleBar.powerButton.setToggleState (true, juce::sendNotificationSync);
    if (unitTree.isValid())
        unitTree.setProperty (foldProperty, 0, &undoManager); // unfolds without the fold button's action
    controls.initialize();
    for (auto* k : { &freqKnob, &widthKnob })
    {
        // The default is read back from the double-click value, so the two cannot drift apart. The
        // synchronous notification lets listeners run before the slots are cleared.
        k->knob.setValue (k->knob.getDoubleClickReturnValue(), juce::sendNotificationSync);
        for (auto& a : k->asgmKnobs)
            a->init();
    }
}

// The same array is handed by reference through the delay controls and both knobs' slots, so it
// gathers the result for the whole panel.
void FX_FltDlPnl::checkMacroAssignState (std::array<int, 8>& used)
{
    controls.checkMacroAssignState (used);
    for (auto* k : { &freqKnob, &widthKnob })
        for (auto& a : k->asgmKnobs)
            a->checkMacroAssignState (used);
}

void FX_FltDlPnl::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    controls.applyPower (on);
    freqKnob.setEnabled (on);
    widthKnob.setEnabled (on);
    filterDisp.setEnabled (on);
}

//==============================================================================
float FX_FltDlPnl::firstKnobToAxis (float value) const
{
    const double hz = FltDlEngine::FilterItem::centreHzOf (juce::jlimit (0.0f, 1.0f, value));
    // Position on a log axis from 20 Hz over a ratio of 1100, up to 22 kHz. A centre of 50 Hz
    // gives ln 2.5 / ln 1100, about 0.13.
    return (float) juce::jlimit (0.0, 1.0, std::log (hz / 20.0) / std::log (1100.0));
}

float FX_FltDlPnl::axisToFirstKnob (float axis) const
{
    const double hz = FxFilterDispPanel::axisHz (juce::jlimit (0.0f, 1.0f, axis));
    // The constants are ln 50 and ln 240, so v runs from 0 at 50 Hz to 1 at 12000 Hz; 1000 Hz
    // gives about 0.547. The axis is wider than the knob's range, so positions outside it are
    // clamped to the nearer end.
    const double v = (std::log (hz) - 3.912023) / 5.480639;
    return (float) juce::jlimit (0.0, 1.0, std::isfinite (v) ? v : 0.0);
}

juce::String FX_FltDlPnl::freqText (double v)
{
    // Tested before the clamp, since a limit does not catch NaN; a value that is not finite reads
    // as the lowest centre.
    const float x = std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, (float) v) : 0.0f;
    // A thousandth of a hertz over float noise, so that the ends print 50 and 12000.
    const double hz = std::floor ((double) FltDlEngine::FilterItem::centreHzOf (x) + 1.0e-3);
    return qx::text::general (hz).paddedRight (' ', 5) + "Hz";
}

// Cuts instead of rounding: 0.559 shows 55.
juce::String FX_FltDlPnl::widthText (double v) { return qx::text::general (std::floor (100.0 * v)); }

//==============================================================================
void FX_FltDlPnl::resized()
{
    resizedGlobalItems();
    if (isFolded())
        return;
    const auto& theme = *colorTheme;
    const int r = theme.layout15;
    auto area = contentArea.reduced (theme.layout14);
    const int fullTop = area.getY(), fullHeight = area.getHeight();

    auto column = area.removeFromRight (juce::jmin (dispColW, area.getWidth()));
    const auto separator = column.removeFromLeft (9);
    const juce::Rectangle<int> bar (separator.getX() + 4, fullTop, juce::jmax (0, separator.getWidth() - 8), fullHeight);

    auto knobRow = column.removeFromBottom (r);
    freqKnob.setBounds (knobRow.removeFromLeft (56));
    knobRow.removeFromLeft (2);
    widthKnob.setBounds (knobRow.removeFromLeft (56));
    filterDisp.setBounds (column.withTrimmedBottom (juce::jmin (4, column.getHeight())));

    const auto areas = controls.layout (area, r);
    juce::Path deco;
    DelayControls::addDecoShapes (deco, { areas.top, {} }, theme.layout17);
    if (! bar.isEmpty())
        deco.addRectangle (bar.toFloat());
    if (! filterDisp.getBounds().isEmpty())
        deco.addRoundedRectangle (filterDisp.getBounds().toFloat(), 2.0f);
    DelayControls::addDecoShapes (deco, { {}, areas.slot }, theme.layout17);
    decoPath.setPath (deco);
}
