/*
 * Builds the modulated delay's panel: a shared DelayControls block on the left and a modulation
 * column on the right. The constructor creates and colours the children, setAttaches binds them to
 * tree keys and installs the text functions, and resized splits the width between the two halves.
 * The delay's sync switch couples them, since it decides whether the Rate knob shows a note name
 * or a frequency. Most operations therefore go to the shared controls first and then to this
 * panel's own three knobs and buttons.
 */
#include "FX_ModDlPnl.h"

#include <cmath>

#include "effects/DlEngineBase.h"
#include "effects/ModDlEngine.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/FxPanelKit.h"
#include "gui/rack/QxCaption.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/widgets/QxParamAttacher2.h"
#include "platform/QxText.h"

FX_ModDlPnl::FX_ModDlPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : FX_UnitPanelBase (id, std::move (t), tree, um, md), controls (md, um), rateKnob (md, um, "Rate", 0), depthKnob (md, um, "Depth", 0),
      stereoKnob (md, um, "Stereo", 0)
{
    presetExt = ".fxmdl";
    pnlW = panelWidth;
    panelColour = colorTheme->colours[6];
    const auto& c = colorTheme->colours;

    decoPath.setFill (c[7]);
    decoPath.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (decoPath); // over the body, under the controls
    titlePath.setFill (juce::Colour (DelayControls::captionColour));
    titlePath.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (titlePath);
    controls.build (*this);
    for (auto* k : { &rateKnob, &depthKnob, &stereoKnob })
        addAndMakeVisible (*k);
    addAndMakeVisible (modTyp);
    addAndMakeVisible (sinTri);

    controls.sharedFuncs->initButton (rateSyncBtn, "sync", true, 12.0f, colorTheme->layout19, 0, c[13], c[7], c[15], c[16], "BPM synced speed.",
                                      this);
    // The look-and-feel belongs to the shared controls, which are declared before this button and
    // so outlive it during destruction.
    rateSyncBtn.setLookAndFeel (&controls.iconBtnLaf.getObject());
    rateSyncBtn.onColour = c[13];
    rateSyncBtn.offColour = c[7];
    rateSyncBtn.onBrightening = hoverAmount1;
    rateSyncBtn.offBrightening = hoverAmount2;
    rateSyncBtn.getProperties().set (qx::props::cnrflg, "0010");

    for (auto* b : { &titleBar.powerButton, &titleBar.delButton, &foldButton })
    {
        b->setColour (juce::TextButton::buttonColourId, panelColour);
        b->setColour (juce::TextButton::buttonOnColourId, panelColour);
    }

    // Runs once, 300 ms after construction, to bring the enabled state in line with the power
    // button.
    qx::delayed::call (*this, startupDelayMs, [this] { pwrStateChanged(); });
}

// JUCE expects components to let go of a LookAndFeel before it is destroyed, so the button gives
// it up first.
FX_ModDlPnl::~FX_ModDlPnl() { rateSyncBtn.setLookAndFeel (nullptr); }

void FX_ModDlPnl::setAttaches (juce::ValueTree& tree)
{
    titleBar.srcHandle.description = unitKeyPrefix + juce::String (unitId);
    attachPowerButton (tree);
    controls.attach (*this, tree);
    // The Rate text names a note while the delay is synced: refresh it with the sync switch.
    controls.syncBtn.onClick = [this] {
        // Assigning onClick replaces any handler the button already held, so this one lambda must
        // both show or hide the character selector and refresh the Rate text. It is set after
        // controls.attach for the same reason.
        controls.delayCharBtn.setVisible (controls.syncBtn.getToggleState());
        rateKnob.knob.updateText();
    };

    // The three knobs store plain 0 to 1 values; conversion to Hz, note names or percent happens
    // in the text functions below.
    const juce::NormalisableRange<double> unit (0.0, 1.0);
    rateKnob.setAttaches (tree, undoManager, "p", rateDefault, unit, false);
    depthKnob.setAttaches (tree, undoManager, "q", depthDefault, unit, false);
    stereoKnob.setAttaches (tree, undoManager, "r", stereoDefault, unit, false);
    modTyp.setAttachment (tree, undoManager, "s", 0.0f);
    juce::Identifier rateSync ("t");
    QxParamAttacher2::attachToButton (tree, undoManager, rateSync, false, rateSyncBtn, qx::fxkit::toggleAsDecoded());
    sinTri.setAttachment (tree, undoManager, "u");

    rateKnob.dispKey = displayKey (ModDlEngine::lfoRate);
    depthKnob.dispKey = displayKey (ModDlEngine::lfoDepth);
    stereoKnob.dispKey = displayKey (ModDlEngine::lfoStereo);
    rateKnob.knob.setTooltip ("Sets the modulation speed.");
    depthKnob.knob.setTooltip ("Sets the modulation depth.");
    stereoKnob.knob.setTooltip ("Sets the stereo width.");
    // The sync state is read on each call rather than captured, so the text is right after a
    // switch as soon as updateText runs.
    rateKnob.knob.textFromValueFunction = [this] (double v) { return rateText (v, controls.syncBtn.getToggleState(), *controls.timeData); };
    depthKnob.knob.textFromValueFunction = [] (double v) { return DelayControls::percentText (v); };
    stereoKnob.knob.textFromValueFunction = [] (double v) { return DelayControls::percentText (v); };
    // JUCE does not rebuild a slider's text when textFromValueFunction is assigned, so each knob
    // is refreshed by hand.
    for (auto* k : { &rateKnob, &depthKnob, &stereoKnob })
        k->knob.updateText();
}

void FX_ModDlPnl::initialize()
{
    titleBar.powerButton.setToggleState (true, juce::sendNotificationSync);
    if (unitTree.isValid())
        unitTree.setProperty (foldProperty, 0, &undoManager); // unfolds without the fold button's action
    controls.initialize();
    for (auto* k : { &rateKnob, &depthKnob, &stereoKnob })
    {
        // Resets to the knob's own double-click value, so both ways of resetting end at the same
        // place; the assignment slots are then initialised too.
        k->knob.setValue (k->knob.getDoubleClickReturnValue(), juce::sendNotificationSync);
        for (auto& a : k->asgmKnobs)
            a->init();
    }
    rateSyncBtn.setToggleState (false, juce::sendNotificationSync);
    sinTri.buttons[0].setToggleState (true, juce::sendNotificationSync);
    modTyp.buttons[0].setToggleState (true, juce::sendNotificationSync);
}

void FX_ModDlPnl::checkMacroAssignState (std::array<int, 8>& used)
{
    // One array is passed by reference through the shared controls and every slot of the three
    // knobs, so their results gather in it; nothing is cleared here.
    controls.checkMacroAssignState (used);
    for (auto* k : { &rateKnob, &depthKnob, &stereoKnob })
        for (auto& a : k->asgmKnobs)
            a->checkMacroAssignState (used);
}

void FX_ModDlPnl::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    // The shared controls handle their own part; the loop covers just the modulation column.
    controls.applyPower (on);
    for (juce::Component* c : { (juce::Component*) &rateKnob, (juce::Component*) &depthKnob, (juce::Component*) &stereoKnob,
                                (juce::Component*) &rateSyncBtn, (juce::Component*) &modTyp, (juce::Component*) &sinTri })
        c->setEnabled (on);
    titlePath.setVisible (on);
}

juce::String FX_ModDlPnl::rateText (double v, bool synced, const TimeData& names)
{
    // A NaN or infinite value becomes 0 before the clamp, since converting NaN to an int index
    // would be undefined.
    const float x = std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, (float) v) : 0.0f;
    // Scaling by 25.5 and truncating gives indices 0 to 25: 0.3 gives 7.65 and so entry 7, and 1.0
    // gives entry 25.
    if (synced)
        return TimeData::entry (names.rateNames, (int) (x * 25.5f));
    return qx::text::fixed ((double) ModDlEngine::freeRateHz (x), 2) + " Hz";
}

//==============================================================================
void FX_ModDlPnl::resized()
{
    resizedGlobalItems();
    if (isFolded())
        return;
    const auto& theme = *colorTheme;
    const int r = theme.layout15;
    auto area = contentArea.reduced (theme.layout14);
    const int x0 = area.getX(), y0 = area.getY(), w = area.getWidth(), h = area.getHeight();

    // The modulation column takes up to 121 px on the right, of which 9 are a gap. With w = 375, a
    // = 254 is left for the delay controls and wm = 112 for the column's content. The separator
    // bar starts 4 px into the gap and is 9 - 8 = 1 px wide.
    const int c = juce::jmin (modColW, w), a = w - c, g = juce::jmin (c, 9);
    const int xm = x0 + a + g, wm = c - g;
    const juce::Rectangle<int> bar (x0 + a + 4, y0, juce::jmax (0, g - 8), h);

    // The modulation column, from the bottom: Stereo beside the target, Rate and Depth, the
    // strip with the rate sync and the wave, and the title box at the top.
    const int hC = juce::jmin (r, h), yC = y0 + h - hC;
    // Heights are claimed from the bottom up, so the title box shrinks first when space is short.
    // With r = 60 and h = 160: hC = 60, hD = 62, left = 160 - 60 - 62 - 5 = 33, the strip gets 23
    // and the title 10. The 5 px lie between the strip and the Rate row.
    const int hD = juce::jmin (r + 2, h - hC), yD = yC - hD;
    const int left = juce::jmax (0, h - hC - hD - 5);
    const int hm = juce::jmin (23, left), ht2 = left - hm, ym = y0 + ht2;
    // Splits the column into two cells: for wm = 112, ws = 56, gs = 2 and w2 = 54, which add up to
    // the full width.
    const int ws = juce::jmin (56, wm), gs = juce::jmin (2, wm - ws), w2 = juce::jmin (56, wm - ws - gs);
    stereoKnob.setBounds (xm, yC, ws, hC);
    modTyp.setBounds (xm + ws + gs + 2, yC + 8, juce::jmax (0, w2 - 4), juce::jmax (0, hC - 16));
    rateKnob.setBounds (xm, yD, ws, juce::jmax (0, hD - 2));
    depthKnob.setBounds (xm + ws + gs, yD, w2, juce::jmax (0, hD - 2));
    rateSyncBtn.setBounds (xm, ym + 1, ws, juce::jmax (0, hm - 1));
    const int gw = juce::jmin (1, wm - ws);
    // The backdrop is kept 1 px larger than the wave buttons on each side, so it shows as a frame
    // around them.
    waveBackdrop = { xm + ws + gw, ym + 1, wm - ws - gw, juce::jmax (0, hm - 1) };
    sinTri.setBounds (xm + ws + gw + 1, ym + 2, juce::jmax (0, wm - ws - gw - 2), juce::jmax (0, hm - 3));
    const juce::Rectangle<int> titleBox (xm, y0, wm, ht2);

    qx::caption::Style style;
    style.weight = qx::FontWeight::regular;
    style.pointHeight = 14.0f;
    style.justification = juce::Justification::centred;
    style.minHorizontalScale = 0.9f;
    titlePath.setPath (qx::caption::fitted ("MODULATION", titleBox.toFloat(), style));

    // The delay controls get the area without the modulation column and return the rectangles that
    // need a background.
    const auto areas = controls.layout (area.withWidth (a), r);
    const float R = theme.layout17;
    juce::Path deco;
    // The helper is called twice with one rectangle empty each time, so the top area is added
    // first and the slot last.
    DelayControls::addDecoShapes (deco, { areas.top, {} }, R);
    if (! bar.isEmpty())
        deco.addRectangle (bar.toFloat());
    if (! titleBox.isEmpty())
    {
        const auto t = titleBox.toFloat();
        // The four flags choose the rounded corners: the title box rounds its top pair and the
        // wave backdrop its bottom pair, so the two read as one block with a 1 px line between
        // them.
        deco.addRoundedRectangle (t.getX(), t.getY(), t.getWidth(), t.getHeight(), R, R, true, true, false, false);
    }
    if (! waveBackdrop.isEmpty())
    {
        const auto b = waveBackdrop.toFloat();
        deco.addRoundedRectangle (b.getX(), b.getY(), b.getWidth(), b.getHeight(), R, R, false, false, true, true);
    }
    DelayControls::addDecoShapes (deco, { {}, areas.slot }, R);
    decoPath.setPath (deco);
}
