/*
 * Extends the delay controls with four wow and flutter knobs and a display of the resulting curve.
 * DelayControls handles the delay part, while this class creates, binds, resets and places the
 * tape knobs itself. The display takes its picture from the knobs through wowFlutterShape() and is
 * refreshed by their callbacks, at the end of setAttaches() and after undo or redo.
 */
#include "FX_TapeDlPnl.h"

#include <cmath>

#include "gui/widgets/QxDelayedCall.h"
#include "platform/QxText.h"

// Row i describes tapeKnobs[i], and other code relies on the order: odd rows are depths with a
// percent sign, rows 1 to 3 shape the curve, and rows 0 and 1 sit above rows 2 and 3.
const std::array<DelayControls::KnobSpec, 4> FX_TapeDlPnl::tapeSpecs { {
    { 'p', "Wow Spd", 0.3f, "Sets the wow speed.", false },
    { 'q', "Wow Dep", 0.5f, "Sets the wow depth.", false },
    { 'r', "Fltr Spd", 0.5f, "Sets the flutter speed.", false },
    { 's', "Fltr Dep", 0.1f, "Sets the flutter depth.", false },
} };

FX_TapeDlPnl::FX_TapeDlPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : FX_UnitPanelBase (id, std::move (t), tree, um, md), controls (md, um), wowDisp (md, id)
{
    presetExt = ".fxtdl";
    pnlW = panelWidth;
    panelColour = colorTheme->colours[6];
    for (size_t i = 0; i < tapeKnobs.size(); ++i)
        tapeKnobs[i] = std::make_unique<MKnobPanel> (md, um, tapeSpecs[i].label, 0);

    decoPath.setFill (colorTheme->colours[7]);
    decoPath.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (decoPath); // over the body, under the controls
    controls.build (*this);
    for (auto& k : tapeKnobs)
        addAndMakeVisible (*k);
    addAndMakeVisible (wowDisp);

    for (auto* b : { &titleBar.powerButton, &titleBar.delButton, &foldButton })
    {
        b->setColour (juce::TextButton::buttonColourId, panelColour);
        b->setColour (juce::TextButton::buttonOnColourId, panelColour);
    }

    qx::delayed::call (*this, startupDelayMs, [this] { pwrStateChanged(); });
}

FX_TapeDlPnl::~FX_TapeDlPnl()
{
    // The callbacks reach wowDisp, which is declared after tapeKnobs and so is destroyed before
    // them. Clearing them first keeps a late value change from touching a display that is gone.
    for (auto& k : tapeKnobs)
        k->knob.onValueChange = nullptr;
}

void FX_TapeDlPnl::setAttaches (juce::ValueTree& tree)
{
    titleBar.srcHandle.description = unitKeyPrefix + juce::String (unitId);
    attachPowerButton (tree);
    controls.attach (*this, tree);

    const juce::NormalisableRange<double> unit (0.0, 1.0);
    for (size_t i = 0; i < tapeKnobs.size(); ++i)
    {
        auto& k = *tapeKnobs[i];
        const auto& spec = tapeSpecs[i];
        k.setAttaches (tree, undoManager, juce::String::charToString (spec.letter), spec.defaultValue, unit, false);
        k.dispKey = displayKey (spec.letter);
        k.knob.setTooltip (spec.tooltip);
        const bool isDepth = (i % 2) == 1;
        // The flag is captured by value because i is gone when the text is made. A value of 0.5
        // reads "50 %" on a depth knob and "50" on a speed knob.
        k.knob.textFromValueFunction = [isDepth] (double v) { return isDepth ? depthText (v) : speedText (v); };
        // The text function was installed after the binding, so the text is made again with it.
        k.knob.updateText();
        if (i > 0) // the wow speed does not change the picture
            k.knob.onValueChange = [this] { wowDisp.updatePath(); };
    }
    // Draws the curve once from the bound values, since the callbacks above report only later
    // changes.
    wowDisp.updatePath();
}

void FX_TapeDlPnl::initialize()
{
    titleBar.powerButton.setToggleState (true, juce::sendNotificationSync);
    if (unitTree.isValid())
        unitTree.setProperty (foldProperty, 0, &undoManager); // unfolds without the fold button's action
    controls.initialize();
    for (auto& k : tapeKnobs)
    {
        // The target is the knob's own double-click value, not tapeSpecs, so a double-click and a
        // reset agree.
        k->knob.setValue (k->knob.getDoubleClickReturnValue(), juce::sendNotificationSync);
        for (auto& a : k->asgmKnobs)
            a->init();
    }
}

void FX_TapeDlPnl::checkMacroAssignState (std::array<int, 8>& used)
{
    controls.checkMacroAssignState (used);
    for (auto& k : tapeKnobs)
        for (auto& a : k->asgmKnobs)
            a->checkMacroAssignState (used);
}

void FX_TapeDlPnl::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    controls.applyPower (on);
    for (auto& k : tapeKnobs)
        k->setEnabled (on);
    wowDisp.setVisible (on);
    wowDisp.setEnabled (on);
}

void FX_TapeDlPnl::undoRedoTrigged()
{
    pwrStateChanged();
    // Redrawn here as well, so the curve matches the restored values even where no knob callback
    // ran.
    wowDisp.updatePath();
}

WowFlutterDispOwner::Shape FX_TapeDlPnl::wowFlutterShape() const
{
    auto value = [this] (size_t i) { return (float) tapeKnobs[i]->knob.getValue(); };
    // Shape is filled by position with Wow Dep, Fltr Spd and Fltr Dep. The knob pointers are null
    // until the constructor's body has run, so this must not be called earlier.
    return { value (1), value (2), value (3) };
}

// A NaN or infinite value reads as 0.
juce::String FX_TapeDlPnl::speedText (double v) { return qx::text::nearest (100.0 * (std::isfinite (v) ? v : 0.0)); }

juce::String FX_TapeDlPnl::depthText (double v) { return speedText (v) + " %"; }

//==============================================================================
void FX_TapeDlPnl::resized()
{
    resizedGlobalItems();
    if (isFolded())
        return;
    const auto& theme = *colorTheme;
    const int r = theme.layout15;
    auto area = contentArea.reduced (theme.layout14);
    const int fullTop = area.getY(), fullHeight = area.getHeight();

    // Of the 121 pixels, 9 go to the separator and 112 remain. The first knob takes 56 and the gap
    // 2, so the second is cut to the 54 left, because removeFromLeft() never takes more than there
    // is.
    auto column = area.removeFromRight (juce::jmin (dispColW, area.getWidth()));
    const auto separator = column.removeFromLeft (9);
    // The bar is the middle pixel of the 9, and its width falls to zero when the column is too
    // narrow.
    const juce::Rectangle<int> bar (separator.getX() + 4, fullTop, juce::jmax (0, separator.getWidth() - 8), fullHeight);

    // Two knobs in each of the delay's knob rows, the display box above them.
    auto row1 = column.removeFromBottom (r);
    auto row2 = column.removeFromBottom (r + 2);
    // The upper row is 2 pixels taller than its knobs, which leaves the gap between the two rows.
    const int knobH2 = juce::jmax (0, row2.getHeight() - 2);
    for (size_t i = 0; i < 2; ++i)
    {
        if (i > 0)
        {
            row1.removeFromLeft (2);
            row2.removeFromLeft (2);
        }
        tapeKnobs[2 + i]->setBounds (row1.removeFromLeft (56));
        tapeKnobs[i]->setBounds (row2.removeFromLeft (56).withHeight (knobH2));
    }
    // T is the height above the upper knobs. The box stops 5 pixels short of them and the display
    // sits 1 pixel inside it: T = 60 gives a box of 55 and a display of 53.
    const int T = tapeKnobs[0]->getY() - fullTop;
    const juce::Rectangle<int> box (column.getX(), fullTop, column.getWidth(), juce::jmax (T - 5, 0));
    wowDisp.setBounds (box.getX() + 1, box.getY() + 1, box.getWidth() < 3 ? 0 : box.getWidth() - 2, T < 8 ? 0 : T - 7);

    // The right-hand column has already been cut from area, so the delay controls share only what
    // lies to its left.
    const auto areas = controls.layout (area, r);
    juce::Path deco;
    DelayControls::addDecoShapes (deco, { areas.top, {} }, theme.layout17);
    if (! bar.isEmpty())
        deco.addRectangle (bar.toFloat());
    if (! box.isEmpty())
        deco.addRoundedRectangle (box.toFloat(), theme.layout17);
    DelayControls::addDecoShapes (deco, { {}, areas.slot }, theme.layout17);
    decoPath.setPath (deco);
}
