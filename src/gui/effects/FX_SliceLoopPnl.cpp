/*
 * Builds the panel shared by the slice loop units, which differ only in the Variant passed in:
 * preset extension, trigger icon and volume tooltip. The constructor creates five knobs, a trigger
 * button, a sync button and two filter boxes; setAttaches binds them to the unit's tree and gives
 * them their texts, and initialize writes the defaults. Power changes end in pwrStateChanged, and
 * a user's click passes through powerClicked first. Knob letters, defaults and tooltips are
 * parallel arrays in the order of knobPnls, so a reordering has to touch them all.
 */
#include "FX_SliceLoopPnl.h"

#include "GlitchKit.h"
#include "GlitchTexts.h"
#include "effects/SliceLoopEngine.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/FxPanelKit.h"
#include "gui/rack/QxCaption.h"
#include "gui/widgets/QxDelayedCall.h"

namespace
{
// Same order as knobPnls: Duration, Play Spd, Volume, Mix, Pan. A letter in the wrong place would
// bind a knob to another knob's parameter.
constexpr char knobLetters[5] = { SliceLoopEngine::time, SliceLoopEngine::speed, SliceLoopEngine::level, SliceLoopEngine::mix,
                                  SliceLoopEngine::pan };

/** Defaults of a new unit (single precision, as stored). */
constexpr float knobDefaults[5] = { 0.4f, 0.5f, 0.5f, 1.0f, 0.5f };
// The two filters start at opposite ends of unitRange. setAttaches and initialize both use these,
// so a new unit and a reset one agree.
constexpr float highpassDefault = 0.0f, lowpassDefault = 1.0f;

// An interval of 0 means no snapping to steps, and a skew of 1 keeps the scale linear.
const juce::NormalisableRange<double> unitRange (0.0, 1.0, 0.0, 1.0);
} // namespace

FX_SliceLoopPnl::FX_SliceLoopPnl (int id, juce::String title, juce::ValueTree tree, juce::UndoManager& um, MasterData& md,
                                  const Variant& v)
    : FX_UnitPanelBase (id, std::move (title), tree, um, md), trigBtnPnl (md, um, "---", 0),
      knobPnls { { { md, um, "Duration", 0 }, { md, um, "Play Spd", 0 }, { md, um, "Volume", 0 }, { md, um, "Mix", 0 },
                   { md, um, "Pan", 0 } } },
      variant (v)
{
    presetExt = variant.presetExt;
    pnlW = panelWidth;

    const auto& theme = *colorTheme;
    panelColour = theme.colours[6];

    decoPath.setFill (theme.colours[7]);
    framePath.setFill (theme.colours[7]);
    labelPath.setFill (juce::Colour (labelColour));
    for (auto* d : { &decoPath, &framePath, &labelPath })
    {
        addAndMakeVisible (*d);
        // The painted layers let clicks through, so they cannot block the controls they overlap.
        d->setInterceptsMouseClicks (false, false);
    }

    qx::glitch::initSyncButton (syncBtn, *this, iconBtnLaf.getObject(), "0010");

    for (auto& k : knobPnls)
        addAndMakeVisible (k);
    addAndMakeVisible (trigBtnPnl);
    trigBtnPnl.button.getProperties().set (qx::props::svgname, variant.icon);

    qx::fxkit::initNumberBox (hpSlider, "S", "Sets the cutoff frequency of the highpass filter.", *this, numboxLaf.getObject(), theme);
    qx::fxkit::initNumberBox (lpSlider, "R", "Sets the cutoff frequency of the lowpass filter.", *this, numboxLaf.getObject(), theme);

    qx::glitch::colourTitleButtons (*this);
    titleBar.powerButton.onClick = [this] { powerClicked(); };

    // Applies the power state again 300 ms after construction, in addition to the call at the end
    // of setAttaches.
    qx::delayed::call (*this, 300, [this] { pwrStateChanged(); });
}

FX_SliceLoopPnl::~FX_SliceLoopPnl()
{
    // These controls point at look and feel objects they do not own, so the pointers are cleared
    // before the members go.
    syncBtn.setLookAndFeel (nullptr);
    hpSlider.setLookAndFeel (nullptr);
    lpSlider.setLookAndFeel (nullptr);
}

//==============================================================================
void FX_SliceLoopPnl::setAttaches (juce::ValueTree&)
{
    // The argument is ignored in favour of the panel's own tree, the one initialize writes to.
    auto& tree = unitTree;
    titleBar.srcHandle.description = unitKeyPrefix + juce::String (unitId);

    attachPowerButton (tree);
    juce::Identifier sync (juce::String::charToString (SliceLoopEngine::sync));
    // The table keeps the default as a number, so anything above 0.5 counts as on.
    QxParamAttacher2::attachToButton (tree, undoManager, sync, tableDefault (SliceLoopEngine::sync) > 0.5f, syncBtn,
                                      qx::fxkit::toggleAsDecoded());

    for (size_t i = 0; i < knobPnls.size(); ++i)
        knobPnls[i].setAttaches (tree, undoManager, juce::String::charToString (knobLetters[i]), knobDefaults[i], unitRange, false);

    QxParamAttacher2::attachToSlider (tree, undoManager, juce::String::charToString (SliceLoopEngine::highpassSetting), highpassDefault,
                                      unitRange, hpSlider, qx::glitch::valueAsDecoded());
    QxParamAttacher2::attachToSlider (tree, undoManager, juce::String::charToString (SliceLoopEngine::lowpassSetting), lowpassDefault,
                                      unitRange, lpSlider, qx::glitch::valueAsDecoded());

    trigBtnPnl.setAttaches (tree, undoManager, juce::String::charToString (SliceLoopEngine::trigger), false, false);

    qx::fxkit::enableValuePopup (hpSlider, *this);
    qx::fxkit::enableValuePopup (lpSlider, *this);
    // The lambdas keep a plain pointer to the shared table and not to the panel; it is valid as
    // long as sharedTable holds the object.
    const auto* table = &sharedTable.getObject();
    hpSlider.textFromValueFunction = [table] (double v) { return qx::glitch::highpassText (v, *table); };
    lpSlider.textFromValueFunction = [table] (double v) { return qx::glitch::lowpassText (v, *table); };

    trigBtnPnl.dispKey = displayKey (SliceLoopEngine::trigger);
    for (size_t i = 0; i < knobPnls.size(); ++i)
        knobPnls[i].dispKey = displayKey (knobLetters[i]);

    // The empty third entry is the volume knob's. Its text differs between the variants and is
    // taken from there in the loop below.
    static const char* const tooltips[5] = { "Sets the recording time.", "Sets the playback speed.", nullptr, "Adjusts the mix balance.",
                                             "Controls the pan position." };
    for (size_t i = 0; i < knobPnls.size(); ++i)
        knobPnls[i].knob.setTooltip (i == volumeKnob ? variant.volumeTooltip : tooltips[i]);

    const auto* names = &timeData.getObject();
    auto* syncButton = &syncBtn;
    knobPnls[durationKnob].knob.textFromValueFunction = [names, syncButton] (double v) {
        return qx::glitch::sliceText (v, syncButton->getToggleState(), *names); // sync as it is when the text is made
    };
    knobPnls[speedKnob].knob.textFromValueFunction = [] (double v) { return qx::glitch::speedText (v); };
    knobPnls[volumeKnob].knob.textFromValueFunction = [] (double v) { return qx::glitch::volumeText (v); };
    knobPnls[mixKnob].knob.textFromValueFunction = [] (double v) { return qx::glitch::mixText (v); };
    knobPnls[panKnob].knob.textFromValueFunction = [] (double v) { return qx::glitch::panText (v); };
    // Speed and pan both rest at 0.5, the middle of their range. Volume has the same default but
    // does not get this property.
    knobPnls[speedKnob].knob.getProperties().set (qx::props::cent, 1);
    knobPnls[panKnob].knob.getProperties().set (qx::props::cent, 1);

    // Last, so that it sees the power button as the tree has set it.
    pwrStateChanged();
}

void FX_SliceLoopPnl::initialize()
{
    titleBar.powerButton.setToggleState (true, juce::sendNotification);
    // The button is moved silently, so the fold state is written to the tree by hand just below,
    // and only if there is a valid tree.
    foldButton.setToggleState (false, juce::dontSendNotification);
    if (unitTree.isValid())
        qx::glitch::writeValue (unitTree, undoManager, foldProperty, 0);

    for (auto& k : knobPnls)
        qx::glitch::resetKnob (k, unitTree, undoManager);
    qx::glitch::releaseTrigger (trigBtnPnl);
    qx::glitch::clearSlots (trigBtnPnl.asgmKnobs);
    syncBtn.setToggleState (true, juce::sendNotification);

    // Written to the tree and not to the sliders, unlike the sync button above, which is reset
    // through its own notification.
    qx::glitch::writeValue (unitTree, undoManager, juce::String::charToString (SliceLoopEngine::highpassSetting), highpassDefault);
    qx::glitch::writeValue (unitTree, undoManager, juce::String::charToString (SliceLoopEngine::lowpassSetting), lowpassDefault);
}

void FX_SliceLoopPnl::checkMacroAssignState (std::array<int, 8>& used)
{
    qx::glitch::checkMacros ({ &knobPnls[0], &knobPnls[1], &knobPnls[2], &knobPnls[3], &knobPnls[4] }, used);
}

void FX_SliceLoopPnl::powerClicked()
{
    // Only the user's click releases the trigger, so the release joins the undo step of "a".
    if (! titleBar.powerButton.getToggleState())
        qx::glitch::releaseTrigger (trigBtnPnl);
    pwrStateChanged();
}

void FX_SliceLoopPnl::pwrStateChanged()
{
    // Controls are greyed out through their enabled state, while the painted "HP" and "LP"
    // captions have none that matters here and are hidden.
    const bool on = titleBar.powerButton.getToggleState();
    syncBtn.setEnabled (on);
    trigBtnPnl.setEnabled (on);
    hpSlider.setEnabled (on);
    lpSlider.setEnabled (on);
    labelPath.setVisible (on);
    for (auto& k : knobPnls)
        k.setEnabled (on);
}

void FX_SliceLoopPnl::visibilityChanged()
{
    // isShowing also requires the parents to be visible, so the trigger is not refreshed while an
    // enclosing component is hidden.
    if (isShowing())
        qx::glitch::showTrigger (trigBtnPnl);
}

void FX_SliceLoopPnl::valueChanged (juce::Value&) { qx::glitch::relayoutModSection (*this); }

//==============================================================================
void FX_SliceLoopPnl::resized()
{
    resizedGlobalItems();
    // A folded panel keeps the bounds of its last unfolded layout; they are worked out again on
    // the next resize after unfolding.
    if (isFolded())
        return;
    layoutContent();
}

void FX_SliceLoopPnl::layoutContent()
{
    framePath.setPath ({});
    const auto& theme = *colorTheme;
    const int X = contentArea.getX(), Y = contentArea.getY(), W = contentArea.getWidth(), H = contentArea.getHeight();
    const int m = theme.layout14, kh = theme.layout15;
    const float r = theme.layout17;

    const int X1 = X + m, Y1 = Y + m;
    const int w1 = juce::jmax (W - 2 * m, 0), h1 = juce::jmax (H - 2 * m, 0);

    // Height is taken from the bottom: knob row, a gap of 6, filter row, and the upper boxes get
    // the remainder. With h1 150 and kh 50 that is A 50, B 100, C 94, D 25, E 22 and U 69. If
    // space runs out the upper boxes shrink to 0 first and the knob row gives way last.
    const int A = juce::jmin (h1, kh);    // knob row
    const int B = h1 - A;
    const int C = B - juce::jmin (B, 6);  // less the gap above the knobs
    const int D = juce::jmin (C, 25);     // filter row share
    const int E = juce::jmax (D - 3, 0);  // filter row height
    const int U = C - D;                  // upper boxes
    const int F = juce::jmin (w1, 67);    // right column
    const int XR = X1 + w1 - F;

    juce::Path frame;
    frame.addRoundedRectangle ((float) X1, (float) Y1, (float) (w1 - F), (float) U, r, r, true, false, false, false);
    // Starts 2 pixels inside the right column to part it from the left box, and ends half a pixel
    // short of the content edge.
    frame.addRoundedRectangle ((float) XR + 2.0f, (float) Y1, juce::jmax ((float) F - 2.5f, 0.0f), (float) U, r, r, false, true, false, false);
    framePath.setPath (qx::glitch::outlineOf (frame));

    // The pan knob keeps 18 pixels clear above and below within the right box; the trigger, in the
    // left box, keeps 12 there and 54 at each side.
    knobPnls[panKnob].setBounds (XR + 6, Y1 + 18, juce::jmax (F - 10, 0), juce::jmax (U - 36, 0));
    trigBtnPnl.setBounds (X1 + 54, Y1 + 12, juce::jmax (w1 - F - 108, 0), juce::jmax (U - 24, 0));

    // The sync button takes at most 56 pixels, and the filter area gets the rest of the row after
    // a gap of one pixel.
    const int K1 = juce::jmin (w1, 56);
    qx::glitch::layoutKnobRow ({ &knobPnls[durationKnob], &knobPnls[speedKnob], &knobPnls[volumeKnob], &knobPnls[mixKnob] }, X1, Y1 + B, w1, A);

    syncBtn.setBounds (X1, Y1 + U + 3, K1, E);

    const int R = w1 - K1;
    const int x2 = X1 + K1 + juce::jmin (R, 1), w2 = R - juce::jmin (R, 1), yr = Y1 + U + 3;
    juce::Path deco;
    // Only the bottom right corner is round, since the sync button occupies the left end of the
    // row.
    deco.addRoundedRectangle ((float) x2, (float) yr, (float) w2, (float) E, r, r, false, false, false, true);
    decoPath.setPath (deco);

    // The area is halved, and an odd pixel goes to "LP". With w1 240, w2 is 183, so Hh is 91 and
    // W3 92; both captions get 27, and the boxes are 57 and 58 wide.
    const int Hh = w2 / 2, T1 = (int) (0.3f * (float) Hh), W3 = w2 - Hh, T2 = (int) (0.3f * (float) W3);
    qx::caption::Style style;
    style.pointHeight = 11.0f;
    style.minHorizontalScale = 0.9f;
    juce::Path labels = qx::caption::fitted ("HP", { (float) x2, (float) yr, (float) T1, (float) E }, style);
    labels.addPath (qx::caption::fitted ("LP", { (float) (x2 + Hh), (float) yr, (float) T2, (float) E }, style));
    labelPath.setPath (labels);

    // Each box starts 4 pixels after its caption and stops 3 before the end of its half. Taking 9
    // off D leaves 3 pixels above and below within the row, whose height is D - 3.
    hpSlider.setBounds (x2 + T1 + 4, Y1 + U + 6, juce::jmax (Hh - T1 - 7, 0), juce::jmax (D - 9, 0));
    lpSlider.setBounds (x2 + Hh + T2 + 4, Y1 + U + 6, juce::jmax (W3 - T2 - 7, 0), juce::jmax (D - 9, 0));
}
