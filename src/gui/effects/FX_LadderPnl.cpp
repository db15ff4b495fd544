/*
 * Assembles the ladder filter's panel from the response display, the type selector, the Smooth box
 * and three knobs, and binds them to the unit's tree. The display reaches Cutoff and Q through the
 * first two knobs, so their order in the list matters. setAttaches binds the controls and then
 * applies the power state, which a delayed call applies again after construction. Layout comes
 * from FilterLayout, with the middle band split here between selector and Smooth.
 */
#include "FX_LadderPnl.h"

#include "FilterPanelKit.h"
#include "core/MasterData.h"
#include "gui/rack/FxPanelKit.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/widgets/QxParamAttacher2.h"

using namespace qx::dist;

FX_LadderPnl::FX_LadderPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : FX_UnitPanelBase (id, std::move (t), tree, um, md),
      knobs (md, um,
             { { 'c', "Cutoff", 0.7f, "Sets the cutoff frequency.", false, qx::filt::ladderCutoffText },
               { 'd', "Q", 0.5f, "Sets the q factor.", false, amountText },
               { 'e', "Drive", 0.0f, "Sets the drive amount.", false, amountText } }),
      display (id, md)
{
    presetExt = ".fxldr";
    pnlW = panelWidth;
    setUpBase (*this);

    labelDrawable.setFill (juce::Colour (captionColour));
    labelDrawable.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (labelDrawable);
    addAndMakeVisible (display);
    addAndMakeVisible (modeSelector);
    knobs.addTo (*this);
    initBox (smoothBox, "Smooth", "Sets the smoothness of tje cutoff change", *this, numboxLaf.getObject(), *colorTheme, false);

    qx::delayed::call (*this, startupDelayMs, [this] {
        pwrStateChanged();
        masterData.dispVals.set (unitId * 100 + 60, 0.0f); // asks the engine to publish its response again
    });
}

FX_LadderPnl::~FX_LadderPnl()
{
    // The box lets go of its binding and then of its look-and-feel, since JUCE requires that no
    // component still uses a look-and-feel when it is deleted, and this panel may be the last
    // holder of the shared one.
    QxParamAttacher2::detach (smoothBox);
    smoothBox.setLookAndFeel (nullptr);
}

std::unique_ptr<FX_UnitPanelBase> FX_LadderPnl::make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& um,
                                                      MasterData& md, AudioBufferQueue<float>*)
{
    return std::make_unique<FX_LadderPnl> (unitId, row.title, std::move (unitTree), um, md);
}

void FX_LadderPnl::setAttaches (juce::ValueTree&)
{
    auto& tree = unitTree;
    titleBar.srcHandle.description = unitKeyPrefix + juce::String (unitId);
    attachPowerButton (tree);
    modeSelector.bind (tree, undoManager);
    knobs.attach (*this, tree);
    attachBox (smoothBox, tree, undoManager, 'f', smoothDefault, qx::filt::ladderSmoothText);
    qx::fxkit::enableValuePopup (smoothBox, *this);
    // Sets visibility and enablement right away, so a unit stored as off does not wait for the
    // delayed call.
    pwrStateChanged();
}

void FX_LadderPnl::initialize()
{
    powerOnUnfolded (*this);
    knobs.initialize (unitTree, undoManager);
    smoothBox.setValue (smoothDefault, juce::sendNotificationSync);
    // The selector is set through its slider with a synchronous notification, like the Smooth box,
    // so listeners hear of the reset before this method returns.
    modeSelector.valueSlider.setValue (0.0, juce::sendNotificationSync);
}

void FX_LadderPnl::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    // These three disappear when the unit is off, whereas the Smooth box and the knobs stay in
    // view but disabled.
    for (auto* c : { (juce::Component*) &modeSelector, (juce::Component*) &labelDrawable, (juce::Component*) &display })
        c->setVisible (on);
    smoothBox.setEnabled (on);
    knobs.setEnabled (on);
}

void FX_LadderPnl::resized()
{
    resizedGlobalItems();
    if (isFolded())
        return;
    const auto& theme = *colorTheme;
    const qx::filt::FilterLayout lay (contentArea, theme.layout14, theme.layout15);
    const float r = theme.layout17;
    const int B = lay.Y + lay.D + 1, bh = juce::jmax (lay.b - 1, 0);
    // Smooth gets about 60% of the band and the selector the rest, with a gap of 1 between. With W
    // 180, T is 108, so the selector's frame is 72 wide and the Smooth frame starts at 73 and is
    // 107 wide.
    const int T = juce::jmin ((int) (0.605 * lay.W), lay.W);
    const int smoothX = lay.X + lay.W - T + 1, smoothW = juce::jmax (T - 1, 0);

    juce::Path deco;
    addRounded (deco, juce::Rectangle<int> (lay.X, lay.Y, lay.W, lay.D).toFloat(), r, true, true, false, false);
    addRounded (deco, juce::Rectangle<int> (lay.X, B, lay.W - T, bh).toFloat(), r, false, false, true, false);
    addRounded (deco, juce::Rectangle<int> (smoothX, B, smoothW, bh).toFloat(), r, false, false, false, true);
    decoPath.setPath (deco);

    const int L = juce::jmin ((int) (0.45 * smoothW), smoothW);
    labelDrawable.setPath (caption ("Smooth", juce::Rectangle<int> (smoothX, B, L, bh).toFloat(), 11.0f, juce::Justification::centred));

    display.setBounds (lay.X + 2, lay.Y + 2, juce::jmax (lay.W - 4, 0), juce::jmax (lay.D - 4, 0));
    modeSelector.setBounds (lay.X + 1, lay.Y + lay.D + 2, juce::jmax (lay.W - T - 2, 0), juce::jmax (lay.b - 3, 0));
    // The box sits 4 after the caption and 3 before the frame's edge. In the same example L is 48
    // and boxW is 52; if too little room is left, the width becomes 0 instead of negative.
    const int boxW = smoothW - L - 1 < 7 ? 0 : smoothW - L - 7;
    smoothBox.setBounds (smoothX + L + 4, lay.Y + lay.D + 4, boxW, juce::jmax (lay.b - 7, 0));
    layoutKnobRow ({ &knobs[0], &knobs[1], &knobs[2] }, lay.X, lay.Y + lay.rest, lay.W, lay.k);
}
