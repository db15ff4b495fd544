/*
 * Presents a tilt equaliser unit through three knobs, two filter number boxes and a curve display.
 * The frequency texts look the setting up in the shared tables, while tilt and Q are worked out
 * here, and results are cut off rather than rounded in the centre, tilt and Q texts. setAttaches()
 * binds the controls to the panel's own unitTree, pwrStateChanged() follows the power button, and
 * resized() shares the content area between display, filter band and knobs.
 */
#include "FX_TiltEqPnl.h"

#include <cmath>

#include "core/MasterData.h"
#include "engine/SharedTable.h"
#include "gui/rack/FxPanelKit.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/widgets/QxParamAttacher2.h"
#include "platform/QxText.h"

using namespace qx::dist;

namespace
{
double finiteOr (double v, double fallback) { return std::isfinite (v) ? v : fallback; }

/** What the unit plays for a setting, through the shared curve its engine reads. */
double tableHz (const SharedTable::Table SharedTable::*curve, double v)
{
    static juce::SharedResourcePointer<SharedTable> tables; // held for the process, built once
    // The finite check must come before the clamp, because a NaN fails both comparisons in
    // jlimit() and would reach the lookup.
    return (double) SharedTable::lookup ((*tables).*curve, juce::jlimit (0.0f, 1.0f, (float) finiteOr (v, 0.0)));
}
} // namespace

FX_TiltEqPnl::FX_TiltEqPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : FX_UnitPanelBase (id, std::move (t), tree, um, md),
      knobs (md, um,
             { { 'b', "Center", 0.5f, "Sets the center frequency.", false, centreText },
               { 'c', "Tilt", 0.5f, "Controls the tilt.", true, tiltText },
               { 'd', "Q", 0.5f, "Sets the q factor.", false, qText } }),
      display (id, md)
{
    presetExt = ".fxtlt";
    pnlW = panelWidth;
    setUpBase (*this);

    labelDrawable.setFill (juce::Colour (captionColour));
    labelDrawable.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (labelDrawable);
    addAndMakeVisible (display);
    knobs.addTo (*this);
    initBox (hpBox, "HP", "Sets the highpass cutoff", *this, numboxLaf.getObject(), *colorTheme, false);
    initBox (lpBox, "LP", "Sets the lowpass cutoff", *this, numboxLaf.getObject(), *colorTheme, false);

    qx::delayed::call (*this, startupDelayMs, [this] {
        pwrStateChanged();
        // The key is derived from the unit's id: unit 3 writes to 360.
        masterData.dispVals.set (unitId * 100 + 60, 0.0f); // asks the engine to publish its curve again
    });
}

FX_TiltEqPnl::~FX_TiltEqPnl()
{
    // The bindings and the borrowed look are undone while the tree and numboxLaf still exist.
    for (auto* s : { &hpBox, &lpBox })
    {
        QxParamAttacher2::detach (*s);
        s->setLookAndFeel (nullptr);
    }
}

std::unique_ptr<FX_UnitPanelBase> FX_TiltEqPnl::make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& um,
                                                      MasterData& md, AudioBufferQueue<float>*)
{
    return std::make_unique<FX_TiltEqPnl> (unitId, row.title, std::move (unitTree), um, md);
}

//==============================================================================
juce::String FX_TiltEqPnl::centreText (double v)
{
    // The tiny factor lifts a table value that falls just short of a round number before it is cut
    // off. 99.9999 becomes 100.0003 and reads as 100; without the factor it would read as 99.99.
    // Two decimals are kept below 100 and one from there on.
    const double f = tableHz (&SharedTable::hz50To12000, finiteOr (v, 0.5)) * (1.0 + 4.0e-6);
    if (f < 100.0)
        return qx::text::general (std::floor (100.0 * f) / 100.0) + " Hz";
    return qx::text::general (std::floor (10.0 * f) / 10.0) + " Hz";
}

juce::String FX_TiltEqPnl::tiltText (double v)
{
    v = finiteOr (v, 0.5);
    if (v == 0.5)
        return "0dB";
    // Counts tenths of a decibel away from the centre, up to 120 at either end. The text has no
    // sign: 0.25 and 0.75 both give 60 tenths, so both read 6.
    const double tenths = v > 0.5 ? std::floor (240.0 * v - 120.0) : std::floor (120.0 - 240.0 * v);
    return qx::text::general (tenths / 10.0) + " dB";
}

juce::String FX_TiltEqPnl::qText (double v)
{
    const double x = juce::jlimit (0.0, 1.0, finiteOr (v, 0.5));
    // Maps 0 to 1 onto 0.38 to 0.90, so the middle gives 0.64. The small addend keeps a product
    // such as 63.999999999999 from being cut down to 63.
    return qx::text::general (std::floor ((0.52 * x + 0.38) * 100.0 + 1.0e-9) / 100.0);
}

juce::String FX_TiltEqPnl::highPassText (double v) { return hzText (tableHz (&SharedTable::hz20To1000, v)); }
juce::String FX_TiltEqPnl::lowPassText (double v) { return hzText (tableHz (&SharedTable::hz1000To20000, v)); }

//==============================================================================
void FX_TiltEqPnl::setAttaches (juce::ValueTree&)
{
    auto& tree = unitTree;
    titleBar.srcHandle.description = unitKeyPrefix + juce::String (unitId);
    attachPowerButton (tree);
    knobs.attach (*this, tree);
    // The defaults 0 and 1 are the values initialize() writes, so the two places must change
    // together.
    attachBox (hpBox, tree, undoManager, 'e', 0.0f, highPassText);
    attachBox (lpBox, tree, undoManager, 'f', 1.0f, lowPassText);
    qx::fxkit::enableValuePopup (hpBox, *this);
    qx::fxkit::enableValuePopup (lpBox, *this);
    pwrStateChanged();
}

void FX_TiltEqPnl::initialize()
{
    powerOnUnfolded (*this);
    knobs.initialize (unitTree, undoManager);
    hpBox.setValue (0.0, juce::sendNotificationSync);
    lpBox.setValue (1.0, juce::sendNotificationSync);
}

void FX_TiltEqPnl::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    // The captions disappear while the unit is off, whereas the display and boxes stay visible and
    // are only disabled.
    labelDrawable.setVisible (on);
    // The casts give the list one element type, which the loop needs to deduce it.
    for (auto* c : { (juce::Component*) &display, (juce::Component*) &hpBox, (juce::Component*) &lpBox })
        c->setEnabled (on);
    knobs.setEnabled (on);
}

void FX_TiltEqPnl::resized()
{
    resizedGlobalItems();
    if (isFolded())
        return;
    const auto& theme = *colorTheme;
    const int m = theme.layout14;
    const int X = contentArea.getX() + m, Y = contentArea.getY() + m;
    const int W = juce::jmax (contentArea.getWidth() - 2 * m, 0), H = juce::jmax (contentArea.getHeight() - 2 * m, 0);
    // Height goes to the knobs first, then the gap, then the filter band, and the display gets the
    // rest. H = 200 with a knob row of 60 gives H1 = 140, H2 = 134, b = 23 and D = 111.
    const int k = juce::jmin (H, theme.layout15), H1 = H - k, gap = juce::jmin (H1, 6), H2 = H1 - gap;
    const int b = juce::jmin (H2, 23), D = H2 - b;
    const float r = theme.layout17;

    juce::Path deco;
    addRounded (deco, juce::Rectangle<int> (X, Y, W, D).toFloat(), r, true, true, false, false);
    // Starts one pixel below the display's frame, leaving a seam; the two shapes round only their
    // outer corners, so they read as one box.
    addRounded (deco, juce::Rectangle<int> (X, Y + D + 1, W, juce::jmax (b - 1, 0)).toFloat(), r, false, false, true, true);
    decoPath.setPath (deco);
    display.setBounds (X + 2, Y + 2, juce::jmax (W - 4, 0), juce::jmax (D - 4, 0));
    layoutKnobRow ({ &knobs[0], &knobs[1], &knobs[2] }, X, Y + H1, W, k);

    // An odd width gives its spare pixel to the right half: W = 201 splits into 100 and 101, and
    // each caption takes 30.
    const int half = juce::jmin (W, (int) (0.5 * W)), rest = W - half;
    const int l1 = juce::jmin (half, (int) (0.3 * half)), l2 = juce::jmin (rest, (int) (0.3 * rest));
    const int bandY = Y + D + 1, bandH = juce::jmax (b - 1, 0);
    juce::Path labels = caption ("HP", juce::Rectangle<int> (X, bandY, l1, bandH).toFloat(), 11.0f, juce::Justification::centred);
    labels.addPath (caption ("LP", juce::Rectangle<int> (X + half, bandY, l2, bandH).toFloat(), 11.0f, juce::Justification::centred));
    // Both captions share one path, so a single visibility switch covers them.
    labelDrawable.setPath (labels);
    // The box keeps 3 pixels to the end of its half and to the band's upper and lower edges. In a
    // half of 100 with a caption of 30 it starts at 34 and is 63 wide, ending at 97.
    hpBox.setBounds (X + l1 + 4, Y + D + 4, juce::jmax (half - l1 - 7, 0), juce::jmax (b - 7, 0));
    lpBox.setBounds (X + half + l2 + 4, Y + D + 4, juce::jmax (rest - l2 - 7, 0), juce::jmax (b - 7, 0));
}
