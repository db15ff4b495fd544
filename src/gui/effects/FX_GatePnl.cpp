/*
 * Binds the gate's threshold, ratio, attack and release to the unit's tree and lays out the curve
 * display, the time boxes and the knobs. A turn of either knob calls pushToDisplay, while
 * sendToDisplay hands both positions to the display together. The power state hides the display
 * and disables the knobs. The constructor only creates the controls; setAttaches then gives them
 * their bindings, texts and callbacks.
 */
#include "FX_GatePnl.h"

#include "DynamicsTexts.h"
#include "GlitchKit.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/FxPanelKit.h"
#include "gui/rack/QxCaption.h"

namespace
{
const juce::NormalisableRange<double> unitRange (0.0, 1.0, 0.0, 1.0);
} // namespace

// Members are built in declaration order, so display receives this panel before knobPnls exists;
// its constructor must not read the knobs.
FX_GatePnl::FX_GatePnl (int id, juce::String title, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : DynThreshPanelBase (id, std::move (title), tree, um, md), display (id, this, md),
      knobPnls { { { md, um, "Thresh", 0 }, { md, um, "Ratio", 0 } } }
{
    presetExt = ".fxgt";
    pnlW = panelWidth;
    initChrome (display, "Atk", "Rel", 20, startupDelayMs);
    for (auto& k : knobPnls)
        addAndMakeVisible (k);
    qx::glitch::colourTitleButtons (*this);
}

std::unique_ptr<FX_UnitPanelBase> FX_GatePnl::make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& undoManager,
                                                    MasterData& masterData, AudioBufferQueue<float>*)
{
    return std::make_unique<FX_GatePnl> (unitId, row.title, std::move (unitTree), undoManager, masterData);
}

//==============================================================================
void FX_GatePnl::setAttaches (juce::ValueTree&)
{
    // The bindings go to the panel's own unitTree; the argument is ignored.
    auto& tree = unitTree;
    titleBar.srcHandle.description = unitKeyPrefix + juce::String (unitId);
    attachPowerButton (tree);
    knobPnls[threshKnob].setAttaches (tree, undoManager, "b", threshDefault, unitRange, false);
    knobPnls[ratioKnob].setAttaches (tree, undoManager, "c", ratioDefault, unitRange, false);

    attachTimes ("d", attackDefault, "e", releaseDefault, [] (double v) { return qx::dyn::gateAttackText (v); },
                 [] (double v) { return qx::dyn::gateReleaseText (v); });

    knobPnls[threshKnob].knob.setTooltip ("Sets the threshold level.");
    knobPnls[ratioKnob].knob.setTooltip ("Sets the compression ratio.");
    knobPnls[threshKnob].dispKey = displayKey ('b');
    knobPnls[ratioKnob].dispKey = displayKey ('c');
    knobPnls[threshKnob].knob.textFromValueFunction = [] (double v) { return qx::dyn::gateThreshText (v); };
    knobPnls[ratioKnob].knob.textFromValueFunction = [] (double v) { return qx::dyn::gateRatioText (v); };
    // Assigning a text function does not redraw the text in JUCE, so each knob is refreshed by
    // hand.
    for (auto& k : knobPnls)
        k.knob.updateText();

    // Installed after the attachments, so a value set synchronously while they bind does not push
    // to the display.
    knobPnls[threshKnob].knob.onValueChange = [this] { pushToDisplay(); };
    knobPnls[ratioKnob].knob.onValueChange = [this] { pushToDisplay(); };
}

void FX_GatePnl::initialize()
{
    titleBar.powerButton.setToggleState (true, juce::sendNotificationSync);
    // The button changes silently, so its click action does not run; the fold state is written to
    // the tree directly instead.
    foldButton.setToggleState (false, juce::dontSendNotification);
    if (unitTree.isValid())
        qx::glitch::writeValue (unitTree, undoManager, foldProperty, 0);
    for (auto& k : knobPnls)
        qx::glitch::resetKnob (k, unitTree, undoManager);
    qx::glitch::writeValue (unitTree, undoManager, "d", attackDefault);
    qx::glitch::writeValue (unitTree, undoManager, "e", releaseDefault);
}

void FX_GatePnl::checkMacroAssignState (std::array<int, 8>& used) { qx::glitch::checkMacros ({ &knobPnls[0], &knobPnls[1] }, used); }

void FX_GatePnl::pwrStateChanged()
{
    const bool on = showTimesForPower();
    display.setVisible (on);
    for (auto& k : knobPnls)
        k.setEnabled (on);
}

void FX_GatePnl::sendToDisplay()
{
    // These are the raw 0..1 knob positions, not the values shown in the knob texts.
    display.setThreshAndRatio ((float) knobPnls[threshKnob].knob.getValue(), (float) knobPnls[ratioKnob].knob.getValue());
}

void FX_GatePnl::visibilityChanged()
{
    if (isVisible())
        pushWhenShown();
}

//==============================================================================
void FX_GatePnl::resized()
{
    resizedGlobalItems();
    // While folded, the children keep the bounds of their last unfolded layout.
    if (isFolded())
        return;
    layoutContent();
}

void FX_GatePnl::layoutContent()
{
    const auto& theme = *colorTheme;
    const int m = theme.layout14;
    const float r = theme.layout17;
    const int X = contentArea.getX() + m, Y = contentArea.getY() + m;
    const int W = juce::jmax (contentArea.getWidth() - 2 * m, 0), H = juce::jmax (contentArea.getHeight() - 2 * m, 0);
    // Height is given out from the bottom: knob row first, then a gap of up to 6, then a band of
    // up to 23, and the display takes what is left. With H 150 and a knob row of 60, rest is 90, b
    // is 23 and D is 61. The nested minimums keep each part from going negative in a small panel.
    const int k = juce::jmin (H, theme.layout15);
    const int rest = H - k;
    const int gap = juce::jmin (rest, 6);
    const int b = juce::jmin (rest - gap, 23);
    const int D = rest - gap - b;

    juce::Path deco;
    deco.addRoundedRectangle ((float) X, (float) Y, (float) W, (float) D, r, r, true, true, false, false);
    // The band starts 1 below the display frame and is 1 shorter than b, which leaves a thin line
    // between the two shapes.
    deco.addRoundedRectangle ((float) X, (float) (Y + D + 1), (float) W, (float) juce::jmax (b - 1, 0), r, r, false, false, true, true);
    decoPath.setPath (deco);

    display.setBounds (X + 2, Y + 2, juce::jmax (W - 4, 0), juce::jmax (D - 4, 0));
    qx::glitch::layoutKnobRow ({ &knobPnls[threshKnob], &knobPnls[ratioKnob] }, X, Y + rest, W, k);

    // Splits the band into an attack and a release half, each with 30% for its caption. With W
    // 130, N is 128, half 64, P 63 and l1 18, while R is 64 and l2 19; both sliders then come out
    // 38 wide.
    const int N = W >= 3 ? W - 2 : 0;
    const int half = juce::jmin (N, (int) (0.5f * (float) N));
    const int P = half >= 2 ? half - 1 : 0;
    const int l1 = juce::jmin (P, (int) (0.3f * (float) P));
    const int R = N - half;
    const int l2 = juce::jmin (R, (int) (0.3f * (float) R));

    qx::caption::Style style;
    style.pointHeight = 11.0f;
    style.minHorizontalScale = 0.9f;
    const float lh = (float) juce::jmax (b - 5, 0);
    juce::Path labels = qx::caption::fitted ("Atk", { (float) (X + 2), (float) (Y + D + 3), (float) l1, lh }, style);
    labels.addPath (qx::caption::fitted ("Rel", { (float) (X + half + 1), (float) (Y + D + 3), (float) l2, lh }, style));
    labelPath.setPath (labels);

    attackSlider.setBounds (X + l1 + 6, Y + D + 6, juce::jmax (P - l1 - 7, 0), juce::jmax (b - 11, 0));
    releaseSlider.setBounds (X + half + 1 + l2 + 4, Y + D + 6, juce::jmax (R - l2 - 7, 0), juce::jmax (b - 11, 0));
}
