/*
 * Ties six band knobs and two number boxes to the unit's tree and keeps the display's handles in
 * step with the knobs. A changed band property starts a short timer whose callback places that
 * band's handle from its knobs; attaching, undo, layout and a timer started on becoming visible
 * place all three. Both paths stand back while a handle is dragged, because then the handle drives
 * the knobs. Knobs 0 to 2 are gains and 3 to 5 frequencies, so band b uses knobs b and b + 3.
 */
#include "FX_3BndEQPnl.h"

#include <cmath>

#include "FilterPanelKit.h"
#include "ModPanelTexts.h"
#include "gui/rack/FxPanelKit.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/widgets/QxParamAttacher2.h"
#include "platform/QxText.h"

using namespace qx::dist;

namespace
{
juce::String lowText (double v) { return FX_3BndEQPnl::bandFreqText (0, v); }
juce::String midText (double v) { return FX_3BndEQPnl::bandFreqText (1, v); }
juce::String highText (double v) { return FX_3BndEQPnl::bandFreqText (2, v); }
juce::String gainText10 (double v) { return FX_3BndEQPnl::bandGainText (v); }
juce::String hpText (double v) { return qx::modtext::highPass (v); }
juce::String lpText (double v) { return qx::modtext::lowPass (v); }
} // namespace

FX_3BndEQPnl::FX_3BndEQPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : FX_UnitPanelBase (id, std::move (t), tree, um, md),
      knobs (md, um,
             { { 'b', "Low G", 0.5f, "Sets the gain of the lowband.", true, gainText10 },
               { 'c', "Mid G", 0.5f, "Sets the gain of the midband.", true, gainText10 },
               { 'd', "Hi G", 0.5f, "Sets the gain of the highband.", true, gainText10 },
               { 'e', "Low F", 0.5f, "Sets the cutoff frequency of the lowband.", false, lowText },
               { 'f', "Mid F", 0.5f, "Sets the cutoff frequency of the midband.", false, midText },
               { 'g', "Hi F", 0.5f, "Sets the cutoff frequency of the highband.", false, highText } }),
      display (id, md)
{
    presetExt = ".fx3eq";
    pnlW = panelWidth;
    setUpBase (*this);
    addAndMakeVisible (display);
    knobs.addTo (*this);
    initBox (hpBox, "HP", "Sets the cutoff frequency of the highpass filter.", *this, numboxLaf.getObject(), *colorTheme, false);
    initBox (lpBox, "LP", "Sets the cutoff frequency of the lowpass filter.", *this, numboxLaf.getObject(), *colorTheme, false);
    if (unitTree.isValid())
        unitTree.addListener (this);

    qx::delayed::call (*this, startupDelayMs, [this] {
        pwrStateChanged();
        setAllBandVals();
    });
}

FX_3BndEQPnl::~FX_3BndEQPnl()
{
    stopTimer (moveTimerId);
    stopTimer (showTimerId);
    unitTree.removeListener (this);
    // The boxes give up their attachers and look-and-feel here, while numboxLaf and the other
    // members still exist.
    for (auto* s : { &hpBox, &lpBox })
    {
        QxParamAttacher2::detach (*s);
        s->setLookAndFeel (nullptr);
    }
}

std::unique_ptr<FX_UnitPanelBase> FX_3BndEQPnl::make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& um,
                                                      MasterData& md, AudioBufferQueue<float>*)
{
    return std::make_unique<FX_3BndEQPnl> (unitId, row.title, std::move (unitTree), um, md);
}

//==============================================================================
double FX_3BndEQPnl::bandHz (int band, double position) noexcept
{
    static constexpr double ranges[3][2] = { { 25.0, 500.0 }, { 220.0, 5000.0 }, { 800.0, 20000.0 } };
    const auto& r = ranges[juce::jlimit (0, 2, band)];
    // A position that is not finite counts as 0.5, others are clamped to 0..1. The interpolation
    // runs on logarithms, so the middle is the geometric mean: band 0 at 0.5 gives sqrt(25 x 500),
    // about 111.8 Hz.
    const double x = std::isfinite (position) ? juce::jlimit (0.0, 1.0, position) : 0.5;
    const float lnLo = std::log ((float) r[0]), lnHi = std::log ((float) r[1]);
    return (double) juce::jmax (20.0f, std::exp (lnLo + (lnHi - lnLo) * (float) x)); // as the unit computes it, in float
}

juce::String FX_3BndEQPnl::bandFreqText (int band, double position)
{
    // The texts cut digits instead of rounding, so a value a hair too low would lose a whole step:
    // 4999.998 Hz would read 4.99 kHz, but raised to about 5000.018 it reads 5 kHz.
    const double f = bandHz (band, position) * (1.0 + 4.0e-6); // over float noise at the ends
    if (f < 100.0)
        return qx::text::general (std::floor (100.0 * f) / 100.0) + " Hz";
    if (f < 1000.0 || band == 0)
        return qx::text::general (std::floor (10.0 * f) / 10.0) + " Hz";
    // Dividing by 10 before the cut and by 100 after it leaves kHz with two decimals: 2345 Hz
    // becomes 234, then 2.34.
    return qx::text::general (std::floor (f / 10.0) / 100.0) + " kHz";
}

juce::String FX_3BndEQPnl::bandGainText (double v) { return qx::filt::formantGainText (v); }

//==============================================================================
void FX_3BndEQPnl::setAttaches (juce::ValueTree&)
{
    // Everything is bound to the member unitTree, the tree the destructor stops listening to; the
    // argument is not used.
    auto& tree = unitTree;
    titleBar.srcHandle.description = unitKeyPrefix + juce::String (unitId);
    attachPowerButton (tree);
    knobs.attach (*this, tree);
    attachBox (hpBox, tree, undoManager, 'i', hpDefault, hpText);
    attachBox (lpBox, tree, undoManager, 'j', lpDefault, lpText);
    qx::fxkit::enableValuePopup (hpBox, *this);
    qx::fxkit::enableValuePopup (lpBox, *this);
    // The enabled state is read from the power button and the handles from the knobs, so both are
    // refreshed only after those are attached.
    pwrStateChanged();
    setAllBandVals();
}

void FX_3BndEQPnl::initialize()
{
    powerOnUnfolded (*this);
    knobs.initialize (unitTree, undoManager);
    // Synchronous notification runs the boxes' listeners before setValue returns, so they have
    // seen the defaults when this method ends.
    hpBox.setValue (hpDefault, juce::sendNotificationSync);
    lpBox.setValue (lpDefault, juce::sendNotificationSync);
}

void FX_3BndEQPnl::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    display.setEnabled (on);
    knobs.setEnabled (on);
    hpBox.setEnabled (on);
    lpBox.setEnabled (on);
}

void FX_3BndEQPnl::undoRedoTrigged()
{
    pwrStateChanged();
    setAllBandVals();
}

void FX_3BndEQPnl::visibilityChanged()
{
    if (isVisible())
        startTimer (showTimerId, showDelayMs);
}

void FX_3BndEQPnl::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != unitTree)
        return;
    const auto name = property.toString();
    // Only "b0" to "g0" concern a handle. The length is tested first, so both characters exist
    // when they are read.
    if (name.length() != 2 || name[1] != '0' || name[0] < 'b' || name[0] > 'g')
        return;
    // Gains b, c, d and frequencies e, f, g fold onto the same three bands: "f0" gives 4 % 3 = 1,
    // the mid band, as "c0" does.
    changedBand = (int) (name[0] - 'b') % 3;
    // A further change within the delay restarts the wait, so a quick run of changes to one band
    // costs a single move.
    startTimer (moveTimerId, moveDelayMs);
}

void FX_3BndEQPnl::timerCallback (int timerId)
{
    // A timer repeats until stopped, so stopping it first makes each start a one-shot.
    stopTimer (timerId);
    if (timerId == moveTimerId)
    {
        if (display.draggedHandle == nullptr)
            display.placeHandle (changedBand, bandGainKnob (changedBand)->getValue(), bandFreqKnob (changedBand)->getValue());
    }
    else if (timerId == showTimerId)
    {
        // The request makes the display's createPath() redraw even when the unit has flagged no
        // new curve.
        display.redrawRequested = true;
        setAllBandVals();
    }
}

void FX_3BndEQPnl::setAllBandVals()
{
    if (display.draggedHandle != nullptr)
        return; // the dragged handle is where the mouse put it
    for (int b = 0; b < 3; ++b)
        display.placeHandle (b, bandGainKnob (b)->getValue(), bandFreqKnob (b)->getValue());
}

void FX_3BndEQPnl::resized()
{
    resizedGlobalItems();
    if (isFolded())
        return;
    const auto& theme = *colorTheme;
    const int m = theme.layout14;
    const int X = contentArea.getX() + m, Y = contentArea.getY() + m;
    const int W = juce::jmax (contentArea.getWidth() - 2 * m, 0), H = juce::jmax (contentArea.getHeight() - 2 * m, 0);
    // Height is handed out from the bottom up: gain row, frequency row, gap, and the rest to the
    // display. With H = 200 and layout15 = 60, kA is 60, kB 62, the gap 5 and D 73. Each share is
    // capped by what is left, so a small panel loses the display first and no height goes
    // negative.
    const int kA = juce::jmin (H, theme.layout15), H1 = H - kA;
    const int kB = juce::jmin (H1, theme.layout15 + 2), H2 = H1 - kB;
    const int gap = juce::jmin (H2, 5), D = H2 - gap;

    juce::Path deco;
    deco.addRoundedRectangle (juce::Rectangle<int> (X, Y, W, D).toFloat(), theme.layout17);
    decoPath.setPath (deco);
    display.setBounds (X + 1, Y + 1, juce::jmax (W - 2, 0), juce::jmax (D - 2, 0));
    layoutKnobRow ({ &knobs[3], &knobs[4], &knobs[5] }, X, Y + H2, W, juce::jmax (kB - 2, 0));
    layoutKnobRow ({ &knobs[0], &knobs[1], &knobs[2] }, X, Y + H1, W, kA);
    // This comes after display.setBounds() because a handle's place depends on the display's size
    // as well as on its knobs.
    setAllBandVals();
}
