/*
 * Builds the effect area and keeps its layout in step with the stored focus. The state tree is the
 * only place where the focus is kept: setCurFocusedBandIdx writes it and resized reads it back, so
 * the value has to be stored before the layout runs. The constructor applies the stored focus
 * through a delayed call, and later changes take the same path.
 */
#include "FX_MainPanel.h"

#include "PanelCallLog.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/window/PluginEditor.h"

namespace
{
const juce::Identifier focusProperty { "Z_f" };
}

FX_MainPanel::FX_MainPanel (juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& tree, juce::UndoManager& um, MasterData& md)
    : bandCtrlPanels { { FX_BandCtrlPanel (0, apvts, tree, um, md), FX_BandCtrlPanel (1, apvts, tree, um, md),
                         FX_BandCtrlPanel (2, apvts, tree, um, md) } },
      bandMainPanels { { FX_BandMainPanel (0, apvts, tree, um, md), FX_BandMainPanel (1, apvts, tree, um, md),
                         FX_BandMainPanel (2, apvts, tree, um, md) } },
      unFocusViews { { FX_UnFocusBndPnlView (0, tree, um), FX_UnFocusBndPnlView (1, tree, um), FX_UnFocusBndPnlView (2, tree, um) } },
      stateTree (tree),
      undoManager (um)
{
    for (auto& p : bandCtrlPanels)
        addAndMakeVisible (p);
    for (auto& p : bandMainPanels)
        addAndMakeVisible (p);
    for (auto& p : unFocusViews)
        addAndMakeVisible (p);

    // Every rack is made visible first; the layout at the end of setCurFocusedBandIdx then hides
    // those that are out of focus.
    qx::delayed::call (*this, applyFocusDelayMs, [this] {
        for (auto& p : bandMainPanels)
            p.setVisible (true);
        setCurFocusedBandIdx (getCurFocusedBandIdx());
    });
}

FX_MainPanel::~FX_MainPanel() = default;

// The result is not held to 0..2, so callers must not index the lane arrays with it unchecked.
int FX_MainPanel::getCurFocusedBandIdx() const
{
    if (! stateTree.hasProperty (focusProperty))
        return 0;
    return qx::props::parseInt (stateTree[focusProperty].toString()).value_or (0);
}

void FX_MainPanel::setCurFocusedBandIdx (int lane)
{
    qx::calllog::record ("FX_MainPanel::setCurFocusedBandIdx " + juce::String (lane));
    for (auto& v : unFocusViews)
        v.list.updateOrderComp();

    // Undoable edits made after the switch land in a separate transaction from those before it.
    undoManager.beginNewTransaction();
    // Re-applying the stored focus (after a load, or on opening) must not rewrite a stored value
    // that stands for the same lane, such as a text or a value outside 0..2.
    if (lane != getCurFocusedBandIdx())
        stateTree.setProperty (focusProperty, lane, nullptr);

    if (auto* editor = findParentComponentOfClass<AudioPluginAudioProcessorEditor>())
    {
        // Assigning the field lays nothing out, hence the explicit resized call.
        editor->background.curFocusedBandIdx = juce::jlimit (0, 2, lane);
        editor->background.resized();
    }
    // The panel's own size has not changed, so JUCE would not call this by itself.
    resized();
}

void FX_MainPanel::resized()
{
    const auto& t = *colorTheme;
    const int W = getWidth(), H = getHeight();
    // A stored lane outside 0..2 shows every lane collapsed.
    const int f = getCurFocusedBandIdx();

    // Lane strips: a column left of the racks that does not move with the focus.
    const int x0 = t.layout10 + t.layout11;
    const int available = juce::jmax (W - x0, 0);
    const int cw = juce::jmin (t.layout7, available);
    const int rx = x0 + cw, rw = available - cw;
    // The first two strips take up to 106 and 108 pixels and the third takes the rest. A height of
    // 400 gives 106, 108 and 186; a height of 150 gives 106, 44 and 0.
    const int h0 = juce::jmax (0, juce::jmin (H, 106)), r0 = H - h0, h1 = juce::jmax (0, juce::jmin (r0, 108));
    const int sw = juce::jmax (cw - 4, 0);
    bandCtrlPanels[0].setBounds (x0 + 2, 2, sw, juce::jmax (h0 - 4, 0));
    bandCtrlPanels[1].setBounds (x0 + 2, h0 + 3, sw, juce::jmax (h1 - 6, 0));
    bandCtrlPanels[2].setBounds (x0 + 2, h0 + h1 + 2, sw, juce::jmax (r0 - h1 - 4, 0));

    // Racks: the focused lane expanded, the others collapsed.
    int y = 0, rest = H;
    for (int lane = 0; lane < 3; ++lane)
    {
        auto& rack = bandMainPanels[(size_t) lane];
        auto& collapsed = unFocusViews[(size_t) lane];
        const bool focused = lane == f;
        const int gap = lane == 0 ? 0 : t.layout11;
        // A lane gets at most what is left: with 50 pixels remaining and 80 wanted, b is 50 and
        // later lanes get 0.
        const int b = juce::jmax (0, juce::jmin (rest, (focused ? t.layout21 : t.layout22) + gap));
        if (focused)
        {
            rack.setVisible (true);
            rack.setEnabled (true);
            rack.setBounds (rx, y, rw, b);
            // setBounds calls resized only when the size changes, so the rack is laid out
            // explicitly.
            rack.resized();
            collapsed.setVisible (false);
        }
        else
        {
            collapsed.setVisible (true);
            // A collapsed list starts below the gap, while an expanded rack includes the gap in
            // its bounds.
            collapsed.setBounds (rx, y + gap, rw, juce::jmax (b - gap, 0));
            rack.setVisible (false);
            rack.setEnabled (false);
        }
        y += b;
        rest -= b;
    }
}
