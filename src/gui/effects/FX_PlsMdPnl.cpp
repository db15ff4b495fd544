/*
 * Builds the Pulse Mod panel from a knob set, two filter number boxes and a mode selector. The
 * constructor creates and styles the controls, setAttaches binds them to the unit's tree, and
 * initialize puts them at their defaults. The power button drives pwrStateChanged, which both
 * setAttaches and a delayed call from the constructor run. The knobs are addressed by their
 * position in the constructor's list, so resized depends on that order.
 */
#include "FX_PlsMdPnl.h"

#include <cmath>

#include "gui/rack/FxPanelKit.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/widgets/QxParamAttacher2.h"

using namespace qx::dist;

FX_PlsMdPnl::FX_PlsMdPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : FX_UnitPanelBase (id, std::move (t), tree, um, md),
      knobs (md, um,
             { { 'c', "PW", 0.5f, "Sets the pulse width.", false, amountText },
               { 'd', "Train", 0.5f, "Controls the pulse train.", false, amountText },
               { 'e', "Amp", 0.8f, "Adjusts the amp level.", false, amountText },
               { 'f', "Gain", 0.5f, "Sets the output gain.", true, gainText },
               { 'g', "Mix", 1.0f, "Adjusts the mix balance.", false, percentText } })
{
    presetExt = ".fxchrs";
    pnlW = panelWidth;
    setUpBase (*this);

    labelDrawable.setFill (juce::Colour (captionColour));
    labelDrawable.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (labelDrawable);
    addAndMakeVisible (modeSelector);
    knobs.addTo (*this);
    initBox (hpBox, "HP", "Sets the cutoff frequency of the highpass filter.", *this, numboxLaf.getObject(), *colorTheme, false);
    initBox (lpBox, "LP", "Sets the cutoff frequency of the lowpass filter.", *this, numboxLaf.getObject(), *colorTheme, false);

    // Applies the power state once more 300 ms after construction, whether or not setAttaches has
    // run by then.
    qx::delayed::call (*this, startupDelayMs, [this] { pwrStateChanged(); });
}

FX_PlsMdPnl::~FX_PlsMdPnl()
{
    // The boxes only point at the shared look and feel, so they let go of it, and of their
    // parameter bindings, before the members are destroyed.
    for (auto* s : { &hpBox, &lpBox })
    {
        QxParamAttacher2::detach (*s);
        s->setLookAndFeel (nullptr);
    }
}

std::unique_ptr<FX_UnitPanelBase> FX_PlsMdPnl::make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& um,
                                                     MasterData& md, AudioBufferQueue<float>*)
{
    return std::make_unique<FX_PlsMdPnl> (unitId, row.title, std::move (unitTree), um, md);
}

void FX_PlsMdPnl::setAttaches (juce::ValueTree&)
{
    // The argument is ignored; all bindings go to the panel's own unitTree.
    auto& tree = unitTree;
    titleBar.srcHandle.description = unitKeyPrefix + juce::String (unitId);
    attachPowerButton (tree);
    modeSelector.bind (tree, undoManager);
    knobs.attach (*this, tree);
    attachBox (hpBox, tree, undoManager, 'h', hpDefault, highPass1500Text);
    attachBox (lpBox, tree, undoManager, 'i', lpDefault, lowPass100Text);
    qx::fxkit::enableValuePopup (hpBox, *this);
    qx::fxkit::enableValuePopup (lpBox, *this);
    // Comes last, because it reads the power button that attachPowerButton has just bound.
    pwrStateChanged();
}

void FX_PlsMdPnl::initialize()
{
    powerOnUnfolded (*this);
    knobs.initialize (unitTree, undoManager);
    // These go through the sliders with a synchronous notification, so their listeners carry the
    // change on. A slider that already holds the value sends nothing.
    hpBox.setValue (hpDefault, juce::sendNotificationSync);
    lpBox.setValue (lpDefault, juce::sendNotificationSync);
    modeSelector.valueSlider.setValue (0.0, juce::sendNotificationSync);
}

void FX_PlsMdPnl::pwrStateChanged()
{
    // The button is the only source of the state, so the method can be called at any time and any
    // number of times.
    const bool on = titleBar.powerButton.getToggleState();
    modeSelector.setVisible (on);
    labelDrawable.setVisible (on);
    hpBox.setEnabled (on);
    lpBox.setEnabled (on);
    knobs.setEnabled (on);
}

void FX_PlsMdPnl::resized()
{
    resizedGlobalItems();
    if (isFolded())
        return;
    const auto& theme = *colorTheme;
    const int m = theme.layout14, n = theme.layout15;
    const int X = contentArea.getX() + m, Y = contentArea.getY() + m;
    const int W = juce::jmax (contentArea.getWidth() - 2 * m, 0), H = juce::jmax (contentArea.getHeight() - 2 * m, 0);
    // Height is handed out from the bottom up: lower knob row, upper knob row, gap, selector band,
    // and the dark area gets what is left. With H 150 and n 50 this gives k 50, u 52, gap 5, b 23
    // and D 20. When the panel is too short the dark area shrinks first and the lower knob row
    // last, and no part turns negative.
    const int k = juce::jmin (H, n), rest = H - k;
    const int u = juce::jmin (rest, n + 2), rest2 = rest - u;
    const int gap = juce::jmin (rest2, 5), b = juce::jmin (rest2 - gap, 23), D = rest2 - gap - b;

    juce::Path deco;
    addRounded (deco, juce::Rectangle<int> (X, Y, W, D).toFloat(), theme.layout17, true, true, false, false);
    // Starts one pixel below the dark area, which leaves a thin line between the two. Only the
    // bottom corners are round, so both read as one block.
    addRounded (deco, juce::Rectangle<int> (X, Y + D + 1, W, juce::jmax (b - 1, 0)).toFloat(), theme.layout17, false, false, true, true);
    decoPath.setPath (deco);
    displayRect = juce::Rectangle<int> (X + 1, Y + 1, juce::jmax (W - 2, 0), juce::jmax (D - 2, 0)).toFloat();

    // Has to run before the upper row is placed, since PW and Train copy their x and width from
    // Gain and Mix.
    layoutKnobRow ({ &knobs[3], &knobs[4] }, X, Y + rest, W, k);
    const int upperH = juce::jmax (u - 2, 0);
    knobs[0].setBounds (X, Y + rest2, knobs[3].getWidth(), upperH);
    knobs[1].setBounds (knobs[4].getX(), Y + rest2, knobs[4].getWidth(), upperH);
    // Amp has no knob below it to follow. It starts 2 pixels right of the Mix column and is at
    // most 56 wide, less where the content area ends sooner.
    const int ampX = knobs[4].getRight() + juce::jmin (2, X + W - knobs[4].getRight());
    knobs[2].setBounds (ampX, Y + rest2, juce::jlimit (0, 56, X + W - ampX), upperH);
    modeSelector.setBounds (X + 1, Y + D + 2, juce::jmax (W - 2, 0), juce::jmax (b - 3, 0));

    // The filter boxes inside the dark area, their captions in its top 30 %.
    const auto& R = displayRect;
    const juce::Rectangle<float> L (R.getX() + 4.0f, R.getY(), juce::jmax (R.getWidth() - 8.0f, 0.0f), R.getHeight());
    const float F = 0.3f * L.getHeight(), half = L.getWidth() / 2.0f;
    juce::Path labels = caption ("HP", { L.getX(), L.getY(), L.getWidth() - half, F }, 11.0f, juce::Justification::centredLeft);
    labels.addPath (caption ("LP", { L.getX() + L.getWidth() - half, L.getY(), half, F }, 11.0f, juce::Justification::centredLeft));
    labelDrawable.setPath (labels);
    auto even = [] (float f) { return (int) std::nearbyint (f); }; // halves to the even neighbour
    // With L 170 wide, half is 85, the pad is 8 and each box is 69 wide. An odd width puts a half
    // into these sums: 42.5 becomes 42, while 43.5 becomes 44.
    const int pad = (int) (0.1f * (float) even (L.getWidth() - half));
    // The box keeps 5 pixels clear of the caption above and of the area's lower edge, hence 10 off
    // the height.
    const int boxY = even (L.getY() + F) + 5, boxH = juce::jmax (even (L.getHeight() - F) - 10, 0);
    hpBox.setBounds (even (L.getX()) + pad, boxY, juce::jmax (even (L.getWidth() - half) - 2 * pad, 0), boxH);
    lpBox.setBounds (even (L.getX() + L.getWidth() - half) + pad, boxY, juce::jmax (even (half) - 2 * pad, 0), boxH);
}
