/*
 * Wires a filter panel's controls to the unit's tree and lets the response display drag the first
 * two knobs through a pair of axis conversions. The constructor builds the controls, setAttaches
 * binds them, and resized places them while the panel is unfolded. The type selector governs the
 * third knob: clicks, relights, power changes and initialize all end in showGainForType.
 */
#include "FX_BiquadPnl.h"

#include <cmath>

#include "FilterPanelKit.h"
#include "core/MasterData.h"
#include "gui/widgets/QxDelayedCall.h"

using namespace qx::dist;

namespace
{
// Logs of the two frequency spans. Both scales start at 20 Hz, so a position converts between them
// by a plain factor: 6.908 / 7.003 = 0.986 from knob to axis.
const double ln1000 = std::log (1000.0), ln1100 = std::log (1100.0);
}

FX_BiquadPnl::FX_BiquadPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : FX_UnitPanelBase (id, std::move (t), tree, um, md),
      knobs (md, um,
             { { 'c', "Cutoff", 0.7f, "Sets the cutoff frequency.", false, qx::filt::biquadCutoffText },
               { 'd', "Q", 0.5f, "Sets the q factor.", false, qx::filt::biquadQText },
               { 'e', "Gain", 0.5f, "Sets the gain.", true, gainText } }),
      display (id, md)
{
    presetExt = ".fxbqd";
    pnlW = panelWidth;
    setUpBase (*this);

    addAndMakeVisible (display);
    addAndMakeVisible (modeSelector);
    knobs.addTo (*this);
    modeSelector.onClick = [this] { showGainForType(); };
    modeSelector.onRelight = [this] (int) { showGainForType(); };

    qx::delayed::call (*this, startupDelayMs, [this] {
        pwrStateChanged();
        masterData.dispVals.set (unitId * 100 + 60, 0.0f); // asks the engine to publish its response again
    });
}

FX_BiquadPnl::~FX_BiquadPnl() = default;

std::unique_ptr<FX_UnitPanelBase> FX_BiquadPnl::make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& um,
                                                      MasterData& md, AudioBufferQueue<float>*)
{
    return std::make_unique<FX_BiquadPnl> (unitId, row.title, std::move (unitTree), um, md);
}

void FX_BiquadPnl::setAttaches (juce::ValueTree&)
{
    // The argument is ignored; the controls are bound to the member unitTree.
    auto& tree = unitTree;
    titleBar.srcHandle.description = unitKeyPrefix + juce::String (unitId);
    attachPowerButton (tree);
    modeSelector.bind (tree, undoManager);
    knobs.attach (*this, tree);
    pwrStateChanged();
}

void FX_BiquadPnl::initialize()
{
    powerOnUnfolded (*this);
    knobs.initialize (unitTree, undoManager);
    // A slider already at 0 sends no notification, so the gain knob's visibility is refreshed by
    // hand afterwards.
    modeSelector.valueSlider.setValue (0.0, juce::sendNotificationSync);
    showGainForType();
}

// Index 2 is "Gain" by its place in the constructor's list, so reordering that list would hide
// another knob.
void FX_BiquadPnl::showGainForType() { knobs[2].setVisible (typeHasGain (modeSelector.getCurrentIndex())); }

void FX_BiquadPnl::pwrStateChanged()
{
    const bool on = titleBar.powerButton.getToggleState();
    modeSelector.setVisible (on);
    display.setVisible (on);
    knobs.setEnabled (on);
    showGainForType();
}

float FX_BiquadPnl::firstKnobToAxis (float value) const
{
    // A value that is not finite counts as 0. A full knob lands at 0.986, so the last 1.4 % of the
    // axis lies beyond the knob's reach.
    const float v = std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
    return (float) (v * ln1000 / ln1100);
}

float FX_BiquadPnl::axisToFirstKnob (float axis) const
{
    // The inverse of firstKnobToAxis. Positions past 0.986 are held at the knob's end: axis 1.0
    // gives 1.014, which becomes 1.
    const float a = std::isfinite (axis) ? axis : 0.0f;
    return juce::jlimit (0.0f, 1.0f, (float) (a * ln1100 / ln1000));
}

void FX_BiquadPnl::resized()
{
    resizedGlobalItems();
    if (isFolded())
        return;
    const auto& theme = *colorTheme;
    const qx::filt::FilterLayout lay (contentArea, theme.layout14, theme.layout15);
    const float r = theme.layout17;
    juce::Path deco;
    addRounded (deco, juce::Rectangle<int> (lay.X, lay.Y, lay.W, lay.D).toFloat(), r, true, true, false, false);
    // Starts one pixel below the display's box and is one pixel shorter, which leaves a gap
    // between them. With D = 100 and b = 24 it runs from 101 to 124.
    addRounded (deco, juce::Rectangle<int> (lay.X, lay.Y + lay.D + 1, lay.W, juce::jmax (lay.b - 1, 0)).toFloat(), r, false, false, true, true);
    decoPath.setPath (deco);

    display.setBounds (lay.X + 2, lay.Y + 2, juce::jmax (lay.W - 4, 0), juce::jmax (lay.D - 4, 0));
    modeSelector.setBounds (lay.X + 1, lay.Y + lay.D + 2, juce::jmax (lay.W - 2, 0), juce::jmax (lay.b - 3, 0));
    layoutKnobRow ({ &knobs[0], &knobs[1], &knobs[2] }, lay.X, lay.Y + lay.rest, lay.W, lay.k);
}
