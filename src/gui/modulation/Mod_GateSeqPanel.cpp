/*
 * Builds the controls of a gate sequencer unit: a step grid, its order, size and dice controls,
 * and the rate and probability knobs. The constructor sets colours and looks, then setAttaches
 * binds each control to a property of unitTree and installs texts that depend on the sync switch.
 * Grid gestures and the dice each open an undo transaction before cells change, so they can be
 * undone apart from earlier edits. Enablement follows the power button through pwrStateChanged,
 * and for the grid also the fold state, which resized applies again at each layout.
 */
#include "Mod_GateSeqPanel.h"

#include <cmath>

#include "ModPanelKit.h"
#include "Mod_MainPanel.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/TimeData.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/widgets/QxParamAttacher2.h"
#include "platform/QxText.h"

namespace
{
juce::NormalisableRange<double> unitRange() { return juce::NormalisableRange<double> (0.0, 1.0, 0.0, 1.0); }

/** A channel moved one eleventh of the way towards white. */
juce::Colour towardsWhite (juce::Colour c)
{
    // Works on the distance to 255, so the result cannot overflow: 100 becomes 114 after
    // truncation, and 255 stays 255.
    auto up = [] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - 0.9090909f * (255.0f - (float) v)); };
    return juce::Colour (up (c.getRed()), up (c.getGreen()), up (c.getBlue()), c.getAlpha());
}

// Darkens the three colour channels and keeps alpha. The factor must lie in 0..1, or the cast to
// eight bits would overflow; 200 times 0.34482756 gives 68.
juce::Colour scaled (juce::Colour c, float f)
{
    return juce::Colour ((juce::uint8) (c.getRed() * f), (juce::uint8) (c.getGreen() * f), (juce::uint8) (c.getBlue() * f), c.getAlpha());
}
} // namespace

Mod_GateSeqPanel::Mod_GateSeqPanel (int id, juce::String title, juce::ValueTree& tree, juce::UndoManager& um, MasterData& md)
    : Mod_UnitPanelBase (id, std::move (title), tree, um, md),
      grid (id, md),
      rateKnob (md, um, "Rate", 0),
      probKnob (md, um, "Prob", 0)
{
    const auto& theme = *colorTheme;
    const auto& c = theme.colours;
    const auto title23 = c[themeColour];
    for (auto& cell : grid.cells)
    {
        // Both button states share one background, so among these colours only the text colour
        // tells a set cell from a clear one.
        cell.setColour (juce::TextButton::buttonOnColourId, c[7]);
        cell.setColour (juce::TextButton::buttonColourId, c[7]);
        cell.setColour (juce::TextButton::textColourOnId, towardsWhite (title23));
        cell.setColour (juce::TextButton::textColourOffId, scaled (title23, 0.34482756f));
    }

    // Starts a fresh undo step, so undoing a gesture on the grid does not also take back the edit
    // before it.
    grid.onGestureStart = [this] { undoManager.beginNewTransaction(); };

    initButton (syncBtn, "sync", true, "BPM synced speed", "0010");
    syncBtn.getProperties().set ("scale", 0.88);
    initButton (diceBtn, "Dice", false, "Randomizes the step values.", "0001");
    diceBtn.onClick = [this] { diceClicked(); };

    presetExt = ".mgtsq";
    pnlW = panelWidth;
    setBarColour (qx::modkit::barColourOf (title23));
    decoPath.setFill (c[7]);
    decoPath.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (decoPath);
    // Sent behind the other children so that the grid and selectors are drawn over it.
    decoPath.toBack();
    addAndMakeVisible (grid);
    addAndMakeVisible (orderSel);
    orderSel.comboBox.setTooltip ("Sets the step order.");

    addAndMakeVisible (sizeBox);
    sizeBox.setName ("size");
    sizeBox.setTooltip ("Sets the step size");
    sizeBox.setLookAndFeel (&numboxLaf.getObject());
    sizeBox.getProperties().set (qx::props::outline, 1);
    sizeBox.getProperties().set (qx::props::fontsize, 0.7);
    sizeBox.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // The slider has no text box of its own; its value text comes from textFromValueFunction
    // below.
    sizeBox.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    sizeBox.setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
    sizeBox.setColour (juce::Slider::textBoxBackgroundColourId, c[7]);
    sizeBox.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff686868));
    sizeBox.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00a0a0a0));
    // Alpha 0 makes the thumb fully transparent. The cast picks the eight-bit overload of
    // withAlpha, as a plain 0 would be ambiguous with the float one.
    sizeBox.setColour (juce::Slider::thumbColourId, scaled (title23, 0.4f).withAlpha ((juce::uint8) 0));
    sizeBox.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
    sizeBox.textFromValueFunction = [] (double v) { return sizeText (v); };

    addAndMakeVisible (rateKnob);
    addAndMakeVisible (probKnob);

    // Runs after construction, since the buttons are not bound to the tree until setAttaches.
    qx::delayed::call (*this, 300, [this] { pwrStateChanged(); });
}

Mod_GateSeqPanel::~Mod_GateSeqPanel()
{
    // The looks are shared objects that may be deleted with this panel, and JUCE wants them
    // detached from their components before that.
    for (auto* b : { &syncBtn, &diceBtn })
        b->setLookAndFeel (nullptr);
    sizeBox.setLookAndFeel (nullptr);
}

void Mod_GateSeqPanel::initButton (AniButton& button, const juce::String& text, bool toggles, const juce::String& tooltip,
                                   const juce::String& corners)
{
    const auto& theme = *colorTheme;
    const auto& c = theme.colours;
    sharedFuncs->initButton (button, text, toggles, 12.0f, theme.layout19, 0, c[13], c[7], c[15], c[16], tooltip, this);
    // Set after the shared setup, so this look wins over one chosen there.
    button.setLookAndFeel (&iconBtnLaf.getObject());
    button.onColour = c[13];
    button.offColour = c[7];
    button.onBrightening = hoverAmount1;
    button.offBrightening = hoverAmount2;
    button.getProperties().set (qx::props::cnrflg, corners);
}

//==============================================================================
juce::String Mod_GateSeqPanel::freeRateText (double v)
{
    v = std::isfinite (v) ? juce::jlimit (0.0, 1.0, v) : rateDefault;
    // The constant is the natural logarithm of 300, so the fraction runs from 0 to 1 and the rate
    // from 0.01 to 20 Hz. At 0.5 the exponential is 17.32, which gives 1.10 Hz.
    return qx::text::fixed (0.01 + 19.99 * (std::exp (v * 5.703782474656201) - 1.0) / 299.0, 2) + " Hz";
}

juce::String Mod_GateSeqPanel::probText (double v)
{
    v = std::isfinite (v) ? juce::jlimit (0.0, 1.0, v) : probDefault;
    // Rounds down, so 100% appears only at full probability; 0.999 shows 99%.
    return juce::String ((int) std::floor (v * 100.0)) + "%";
}

juce::String Mod_GateSeqPanel::sizeText (double v)
{
    v = std::isfinite (v) ? juce::jlimit (1.0, 15.0, v) : sizeDefault;
    // The stored value is the step count minus one: 1 shows 2 and 15 shows 16. Fractions are cut
    // first, so 7.9 shows 8.
    return juce::String ((int) v + 1);
}

//==============================================================================
int Mod_GateSeqPanel::fillMissingSettings()
{
    // Cells are left out here; setAttaches gives a missing cell the default off. The rate of 0.5
    // is deliberately not rateDefault, which applies to new units, so do not merge the two.
    return qx::modkit::fillMissing (unitTree, { { "a", 1 },
                                                { "b", 1 },
                                                { "d", 1 },     // order 0 (missing) and 1 play alike
                                                { "e0", 0.5 },  // the engine's rate while "e" is missing
                                                { "f0", probDefault },
                                                { "h0", sizeDefault } });
}

void Mod_GateSeqPanel::setAttaches (juce::ValueTree&)
{
    auto& tree = unitTree;
    titleBar.srcHandle.description = "MA" + juce::String (unitId);

    juce::Identifier power ("a"), sync ("b");
    QxParamAttacher2::attachToButton (tree, undoManager, power, true, titleBar.powerButton);
    QxParamAttacher2::attachToButton (tree, undoManager, sync, true, syncBtn);
    orderSel.setAttaches (tree, undoManager, "d", 1);

    rateKnob.setAttaches (tree, undoManager, "e", rateDefault, unitRange(), true);
    probKnob.setAttaches (tree, undoManager, "f", probDefault, unitRange(), true);
    QxParamAttacher2::attachToSlider (tree, undoManager, "h0", sizeDefault, juce::NormalisableRange<double> (1.0, 15.0, 0.0, 1.0), sizeBox);
    // Assigned again after attaching, so this text stands whatever the attachment does to the
    // function.
    sizeBox.textFromValueFunction = [] (double v) { return sizeText (v); };
    rateKnob.dispKey = unitId * 100;
    probKnob.dispKey = unitId * 100 + 1;

    for (int i = 0; i < GateSeqGridPanel::numCells; ++i)
    {
        // The index in the grid fixes the property, from "g10" for cell 0 to "g25" for cell 15;
        // reordering the cells would move stored steps.
        juce::Identifier cell (cellProperty (i));
        QxParamAttacher2::attachToButton (tree, undoManager, cell, false, grid.cells[(size_t) i]);
    }

    rateKnob.knob.setTooltip ("Sets the running speed.");
    rateKnob.knob.setNumDecimalPlacesToDisplay (2);
    const auto* names = &timeData.getObject();
    auto* syncButton = &syncBtn;
    // Reads the switch at each call, so the same knob value shows as Hz or as a sync name. The
    // captured pointers refer to this panel's button and the shared names, so the function must
    // not outlive them.
    rateKnob.knob.textFromValueFunction = [names, syncButton] (double v) {
        if (! syncButton->getToggleState())
            return freeRateText (v);
        v = std::isfinite (v) ? juce::jlimit (0.0, 1.0, v) : rateDefault;
        // Maps 0..1 to indices 0..25: 0.5 gives 12, 0.85 gives 21 and 1.0 gives 25. The last index
        // covers only half as much travel, starting near 0.98.
        return TimeData::entry (names->rateNames, (int) (v * 25.5));
    };
    probKnob.knob.setTooltip ("Sets the trigger probability.");
    probKnob.knob.textFromValueFunction = [] (double v) { return probText (v); };

    // Needs the power button attached above, because it reads the toggle state.
    pwrStateChanged();
}

void Mod_GateSeqPanel::initialize()
{
    titleBar.powerButton.setToggleState (true, juce::sendNotification);
    foldButton.setToggleState (false, juce::dontSendNotification);
    qx::modkit::writeValue (unitTree, undoManager, foldProperty, 0);
    for (auto* k : { &rateKnob, &probKnob })
        qx::modkit::resetKnob (*k, unitTree, undoManager);
    // Size, order and cells are reset in the tree, and the controls follow through the bindings
    // made in setAttaches.
    qx::modkit::writeValue (unitTree, undoManager, "h0", sizeDefault);
    syncBtn.setToggleState (true, juce::sendNotification);
    qx::modkit::writeValue (unitTree, undoManager, "d", 1);
    for (int i = 0; i < GateSeqGridPanel::numCells; ++i)
        qx::modkit::writeValue (unitTree, undoManager, cellProperty (i), 0);
}

void Mod_GateSeqPanel::diceClicked()
{
    // Must come before the dice, or the new cells would join the undo step of the previous edit.
    undoManager.beginNewTransaction();
    grid.dice();
}

void Mod_GateSeqPanel::checkMacroAssignState (std::array<int, 8>& used)
{
    for (const auto* k : { &rateKnob, &probKnob })
        for (const auto& slot : k->asgmKnobs)
            slot->checkMacroAssignState (used);
}

void Mod_GateSeqPanel::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    titleBar.srcHandle.setVisible (on);
    titleBar.srcHandle.setEnabled (on);
    // A folded panel keeps its grid disabled even with the power on; resized enforces the same
    // rule.
    grid.setEnabled (on && ! isFolded());
    for (juce::Component* c : std::initializer_list<juce::Component*> { &syncBtn, &diceBtn, &orderSel, &sizeBox, &rateKnob, &probKnob })
        c->setEnabled (on);
}

void Mod_GateSeqPanel::valueChanged (juce::Value&)
{
    if (auto* section = findParentComponentOfClass<Mod_MainPanel>())
        section->resized();
}

//==============================================================================
void Mod_GateSeqPanel::resized()
{
    resizedGlobalItems();
    if (isFolded())
    {
        grid.setEnabled (false);
        return;
    }
    grid.setEnabled (titleBar.powerButton.getToggleState());

    const auto& theme = *colorTheme;
    const int m = theme.layout14;
    const float r = theme.layout17;
    const auto C = contentArea;
    const int W = juce::jmax (C.getWidth() - 2 * m, 0), H = juce::jmax (C.getHeight() - 2 * m, 0);
    const int X0 = C.getX() + m, Y0 = C.getY() + m;

    // The grid and its button strip share a block as high as the smaller side. If the panel is
    // wider than high, the block takes all the height and the knob row K becomes 0.
    const int S = juce::jmin (W, H);
    const int T = juce::jmin (S, 24), Tb = juce::jmax (T - 1, 0);
    const int L1 = juce::jmin (W, 12), L2 = juce::jmin (W - L1, 12);
    // Width 136 and height 200 give a grid of 112 by 112, between side strips of 12 and above a
    // strip of 24.
    const int GW = W - L1 - L2, GH = S - T;
    const int y1 = Y0 + GH + 1;
    // Widths are dealt out from the left, each capped by the rest, and the dice button gets what
    // remains: 48 of 136 pixels, after 88 for the others and the gap.
    const int B = juce::jmin (W, 24), Cw = juce::jmin (W - B, 38), D = juce::jmin (W - B - Cw, 25);
    const int K = juce::jmax (juce::jmin (H - S, theme.layout15), 0);
    const int half = juce::jmin ((int) (W * 0.5), W);

    grid.setBounds (X0 + L1, Y0, GW, GH);
    syncBtn.setBounds (X0, y1, B, Tb);
    orderSel.setBounds (X0 + B + 2, y1 + 1, Cw >= 4 ? Cw - 3 : 0, T >= 4 ? T - 3 : 0);
    sizeBox.setBounds (X0 + B + Cw + 1, y1, D >= 2 ? D - 1 : 0, Tb);
    diceBtn.setBounds (X0 + B + Cw + D + 1, y1, juce::jmax (W - B - Cw - D - 1, 0), Tb);
    rateKnob.setBounds (X0, Y0 + H - K, half >= 3 ? half - 2 : 0, K);
    probKnob.setBounds (X0 + half + 2, Y0 + H - K, juce::jmax (W - half - 2, 0), K);

    juce::Path bg;
    if (GW > 0 && GH > 0)
        bg.addRectangle ((float) (X0 + L1), (float) Y0, (float) GW, (float) GH);
    // Backs the order selector, which sits one pixel inside this rectangle.
    if (Cw > 1 && Tb > 0)
        bg.addRectangle ((float) (X0 + B + 1), (float) y1, (float) (Cw - 1), (float) Tb);
    // The side strips round only their outer top corners and stay one pixel clear of the grid. The
    // size checks keep empty or negative shapes out of the path.
    if (L1 > 1 && GH > 0)
        bg.addRoundedRectangle ((float) X0, (float) Y0, (float) (L1 - 1), (float) GH, r, r, true, false, false, false);
    if (L2 > 1 && GH > 0)
        bg.addRoundedRectangle ((float) (X0 + W - L2 + 1), (float) Y0, (float) (L2 - 1), (float) GH, r, r, false, true, false, false);
    decoPath.setPath (bg);
}
