/*
 * Connects four knobs, two time boxes and a switch to the unit's tree, and feeds the threshold and
 * ratio to a transfer-curve display. The arrays of knobs, letters, defaults and tooltips share one
 * index order, that of the Knob enum. Changes to the first two knobs go through the base's
 * pushToDisplay, and sendToDisplay hands over the values. setAttaches binds and formats the
 * controls, while layoutContent splits the area into the display, the right column and the knob
 * row.
 */
#include "FX_CompPnl.h"

#include "DynamicsTexts.h"
#include "GlitchKit.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/FxPanelKit.h"
#include "gui/rack/QxCaption.h"

namespace
{
// Indexed by the Knob enum, like the constructor's captions and the tooltips. Index 2, for
// example, is gainKnob: letter "d", default 0.5, caption "OutGain". Reordering one list means
// reordering them all.
constexpr char knobLetters[4] = { 'b', 'c', 'd', 'e' };
constexpr float knobDefaults[4] = { 0.8728f, 0.552f, 0.5f, 1.0f };
// Continuous and linear: an interval of 0 means no snapping, and a skew of 1 means no curve.
const juce::NormalisableRange<double> unitRange (0.0, 1.0, 0.0, 1.0);
} // namespace

FX_CompPnl::FX_CompPnl (int id, juce::String title, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : DynThreshPanelBase (id, std::move (title), tree, um, md), display (id, this, md),
      knobPnls { { { md, um, "Thresh", 0 }, { md, um, "Ratio", 0 }, { md, um, "OutGain", 0 }, { md, um, "Mix", 0 } } }
{
    presetExt = ".fxcmp";
    pnlW = panelWidth;
    const auto& theme = *colorTheme;
    const auto& c = theme.colours;
    initChrome (display, "Attack", "Release", 24, startupDelayMs);

    sharedFuncs->initButton (makeupBtn, "Makeup", true, 12.0f, theme.layout19, 0, c[13], c[7], c[15], c[16], {}, this);
    makeupBtn.setLookAndFeel (&dirBtnLaf.getObject());
    makeupBtn.onColour = c[13];
    makeupBtn.offColour = c[7];
    makeupBtn.onBrightening = hoverAmount1;
    makeupBtn.offBrightening = hoverAmount2;

    for (auto& k : knobPnls)
        addAndMakeVisible (k);
    qx::glitch::colourTitleButtons (*this);
}

// The button holds a plain pointer to the shared look-and-feel, so it is cleared before the
// members go.
FX_CompPnl::~FX_CompPnl() { makeupBtn.setLookAndFeel (nullptr); }

std::unique_ptr<FX_UnitPanelBase> FX_CompPnl::make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& undoManager,
                                                    MasterData& masterData, AudioBufferQueue<float>*)
{
    return std::make_unique<FX_CompPnl> (unitId, row.title, std::move (unitTree), undoManager, masterData);
}

//==============================================================================
void FX_CompPnl::setAttaches (juce::ValueTree&)
{
    // The member unitTree is bound, not the argument.
    auto& tree = unitTree;
    titleBar.srcHandle.description = unitKeyPrefix + juce::String (unitId);
    attachPowerButton (tree);
    for (size_t i = 0; i < knobPnls.size(); ++i)
        knobPnls[i].setAttaches (tree, undoManager, juce::String::charToString (knobLetters[i]), knobDefaults[i], unitRange, false);

    attachTimes ("f", attackDefault, "g", releaseDefault, [] (double v) { return qx::dyn::compAttackText (v); },
                 [] (double v) { return qx::dyn::compReleaseText (v); });
    juce::Identifier makeup ("h");
    QxParamAttacher2::attachToButton (tree, undoManager, makeup, false, makeupBtn, qx::fxkit::toggleAsDecoded());

    static const char* const tooltips[4] = { "Sets the threshold level.", "Sets the compression ratio.", "Sets the output gain.",
                                             "Adjusts the mix balance." };
    for (size_t i = 0; i < knobPnls.size(); ++i)
    {
        knobPnls[i].knob.setTooltip (tooltips[i]);
        knobPnls[i].dispKey = displayKey (knobLetters[i]);
    }
    knobPnls[gainKnob].knob.getProperties().set (qx::props::cent, 1);
    knobPnls[threshKnob].knob.textFromValueFunction = [] (double v) { return qx::dyn::compThreshText (v); };
    knobPnls[ratioKnob].knob.textFromValueFunction = [] (double v) { return qx::dyn::compRatioText (v); };
    knobPnls[gainKnob].knob.textFromValueFunction = [] (double v) { return qx::dyn::compGainText (v); };
    knobPnls[mixKnob].knob.textFromValueFunction = [] (double v) { return qx::dyn::mixText (v); };
    // Assigning a text function does not redraw the text, so the readouts are refreshed once the
    // functions are in place.
    for (auto& k : knobPnls)
        k.knob.updateText();

    // These two knobs are the ones whose values sendToDisplay passes on; gain and mix do not alter
    // the drawn curve.
    knobPnls[threshKnob].knob.onValueChange = [this] { pushToDisplay(); };
    knobPnls[ratioKnob].knob.onValueChange = [this] { pushToDisplay(); };
}

void FX_CompPnl::initialize()
{
    titleBar.powerButton.setToggleState (true, juce::sendNotificationSync);
    // The fold button changes silently, so the fold state is written to the tree directly below,
    // provided the tree is valid.
    foldButton.setToggleState (false, juce::dontSendNotification);
    if (unitTree.isValid())
        qx::glitch::writeValue (unitTree, undoManager, foldProperty, 0);
    for (auto& k : knobPnls)
        qx::glitch::resetKnob (k, unitTree, undoManager);
    // Times and switch are reset through the tree with the undo manager, not by moving the
    // controls. The defaults are the constants that setAttaches uses.
    qx::glitch::writeValue (unitTree, undoManager, "f", attackDefault);
    qx::glitch::writeValue (unitTree, undoManager, "g", releaseDefault);
    qx::glitch::writeValue (unitTree, undoManager, "h", 0);
}

void FX_CompPnl::checkMacroAssignState (std::array<int, 8>& used)
{
    qx::glitch::checkMacros ({ &knobPnls[0], &knobPnls[1], &knobPnls[2], &knobPnls[3] }, used);
}

void FX_CompPnl::pwrStateChanged()
{
    // showTimesForPower supplies the power state that the rest of the method applies.
    const bool on = showTimesForPower();
    display.setVisible (on);
    makeupBtn.setEnabled (on);
    for (auto& k : knobPnls)
        k.setEnabled (on);
}

void FX_CompPnl::sendToDisplay()
{
    // Passes raw knob positions in 0..1, not decibels or a ratio.
    display.setThreshAndRatio ((float) knobPnls[threshKnob].knob.getValue(), (float) knobPnls[ratioKnob].knob.getValue());
}

void FX_CompPnl::visibilityChanged()
{
    // Hiding clears the live level, so an old reading does not greet the user when the panel
    // returns; showing it again requests a push of the curve.
    if (! isVisible())
    {
        display.clearLevel();
        return;
    }
    pushWhenShown();
}

//==============================================================================
void FX_CompPnl::resized()
{
    resizedGlobalItems();
    if (isFolded())
        return;
    layoutContent();
}

void FX_CompPnl::layoutContent()
{
    const auto& theme = *colorTheme;
    const int m = theme.layout14;
    const float r = theme.layout17;
    const int X = contentArea.getX() + m, Y = contentArea.getY() + m;
    const int W = juce::jmax (contentArea.getWidth() - 2 * m, 0), H = juce::jmax (contentArea.getHeight() - 2 * m, 0);
    // The knob row takes its height first, and the upper part gets what is left, less a gap of up
    // to 6 pixels. With H = 200 and k = 80, upper is 120 and B is 114.
    const int k = juce::jmin (H, theme.layout15);
    const int upper = H - k;
    const int B = upper - juce::jmin (upper, 6);
    // The right column gets 38 % of the width, rounded down, and the left one the remainder, so
    // the two add up to W: 240 splits into 91 and 149.
    const int rw = juce::jmin (W, (int) (0.38f * (float) W));
    const int lw = W - rw;
    const int RX = X + lw;

    juce::Path deco;
    deco.addRoundedRectangle ((float) X, (float) Y, (float) lw, (float) B, r, r, true, false, true, false);
    deco.addRoundedRectangle ((float) (RX + 1), (float) Y, (float) juce::jmax (rw - 1, 0), (float) B, r, r, false, true, false, true);
    decoPath.setPath (deco);

    display.setBounds (X + 2, Y + 2, juce::jmax (lw - 4, 0), juce::jmax (B - 4, 0));
    qx::glitch::layoutKnobRow ({ &knobPnls[threshKnob], &knobPnls[ratioKnob], &knobPnls[gainKnob], &knobPnls[mixKnob] }, X, Y + upper, W, k);

    const int L = juce::jmax (B - 8, 0);
    // Attack and release take 37 % of the column each, and the switch gets the rest. With B = 114,
    // L is 106, both bands are 39, and the switch is 106 - 78 - 12 = 16 high.
    const int b1 = juce::jmin (L, (int) (0.37f * (float) L));
    const int b2 = juce::jmin (L - b1, (int) (0.37f * (float) L));
    // The caption takes 30 % of its band after 3 pixels are set aside: 39 gives 10. Bands of 3
    // pixels or less give 0 instead of a negative height.
    auto labelHeight = [] (int b) {
        const int n = juce::jmax (b, 3) - 3;
        return juce::jmin (n, (int) (0.3f * (float) n));
    };
    const int lh1 = labelHeight (b1), lh2 = labelHeight (b2);

    qx::caption::Style style;
    style.pointHeight = 11.0f;
    style.minHorizontalScale = 0.9f;
    style.justification = juce::Justification::centredLeft;
    const float labelW = (float) juce::jmax (rw - 13, 0);
    juce::Path labels = qx::caption::fitted ("Attack", { (float) (RX + 7), (float) (Y + 4), labelW, (float) lh1 }, style);
    labels.addPath (qx::caption::fitted ("Release", { (float) (RX + 7), (float) (Y + b1 + 4), labelW, (float) lh2 }, style));
    labelPath.setPath (labels);

    // The box starts 8 pixels below the caption's height and ends 3 above the band's end. With b1
    // = 39 and lh1 = 10 it starts at Y + 18 and is 18 high.
    attackSlider.setBounds (RX + 9, Y + lh1 + 8, juce::jmax (rw - 17, 0), juce::jmax (juce::jmax (b1, 3) - lh1 - 11, 0));
    releaseSlider.setBounds (RX + 9, Y + b1 + lh2 + 8, juce::jmax (rw - 17, 0), juce::jmax (juce::jmax (b2, 3) - lh2 - 11, 0));
    makeupBtn.setBounds (RX + 10, Y + b1 + b2 + 10, juce::jmax (rw - 19, 0), juce::jmax (L - b1 - b2 - 12, 0));
}
