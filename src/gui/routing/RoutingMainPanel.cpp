/*
 * Lays out the strip's panels and swaps three of them for an editor window on request. Layout also
 * records the area those panels share, and a window opened later is placed there. Opening and
 * closing both finish in delayed calls that look at the two window slots again when they run, so
 * what counts is the state at that moment and not at the request.
 */
#include "RoutingMainPanel.h"

#include "gui/widgets/QxDelayedCall.h"
#include "gui/window/PluginEditor.h"

// The tree member is another handle to the same shared data, so later lookups see its current
// children. The undo manager and master data are only pointed to and have to outlive the panel.
RoutingMainPanel::RoutingMainPanel (juce::AudioProcessorValueTreeState& p, MasterData& md, juce::ValueTree& tree, juce::UndoManager& um,
                                    const LevTracker& in, const LevTracker& out)
    : bandSelnPanel (p),
      analyzPanel (p),
      meterPanel (p, in, out),
      macros (p, tree, md, um),
      apvts (p),
      stateTree (tree),
      undoManager (&um),
      masterData (&md)
{
    addAndMakeVisible (bandSelnPanel);
    addAndMakeVisible (analyzPanel);
    addAndMakeVisible (meterPanel);
    addAndMakeVisible (macros);
}

RoutingMainPanel::~RoutingMainPanel() = default;

void RoutingMainPanel::resized()
{
    const auto& t = *colorTheme;
    const int W = juce::jmax (0, getWidth()), H = juce::jmax (0, getHeight());

    // Title strip and gap on the left, then 11 px in from every edge.
    const int a1 = juce::jmin (W, t.layout10), a2 = juce::jmax (0, juce::jmin (W - a1, t.layout11));
    const int usableW = juce::jmax (0, W - a1 - a2 - 22), usableH = juce::jmax (0, H - 22);
    const int x0 = a1 + a2 + 11;

    // The master column on the right, inside its own frame and title strip.
    const int mc = juce::jmin (usableW, t.layout5);
    // Each width below is capped by what the ones before it left, so a narrow column drops its
    // later parts to 0 instead of going negative.
    const int rem = usableW - mc;
    const int b1 = juce::jmin (mc, t.layout9);
    const int g = juce::jmin (mc - b1, 22);
    const int b2 = juce::jmin (mc - b1 - g, t.layout10);
    const int b3 = juce::jmax (0, juce::jmin (mc - b1 - g - b2, t.layout11));
    const int mw = juce::jmax (0, mc - b1 - g - b2 - b3 - 2);
    // Reaches 3 pixels past the inset above and below: H = 222 gives 8 to 214, where the inset
    // area runs from 11 to 211.
    meterPanel.setBounds (x0 + rem + b1 + g + b2 + b3 - 3, 8, mw + 8, (H - 22 >= 3 ? H - 22 : 2) + 6);

    overlayArea = { x0, 11, rem, usableH };

    const int bandW = juce::jmin (rem, bandSelnWidth);
    bandSelnPanel.setBounds (x0, 11, bandW, usableH);
    const int r2 = rem - bandW;
    const int gap = juce::jmin (r2, analyserGap);
    const int xa = x0 + bandW + gap;
    const int macroH = juce::jmin (usableH, macroRowHeight);
    analyzPanel.setBounds (xa, 11, r2 - gap, usableH - macroH);
    // Starts 8 pixels under the analyser: a usable height of 200 puts the analyser at 11 to 143
    // and the macros at 151 to 215.
    macros.setBounds (xa + 3, usableH - macroH + 19, juce::jmax (0, r2 - gap - 6), juce::jmax (macroH, 4) - 4);
}

void RoutingMainPanel::setCoveredSectionsVisible (bool shouldBeVisible)
{
    bandSelnPanel.setVisible (shouldBeVisible);
    analyzPanel.setVisible (shouldBeVisible);
    macros.setVisible (shouldBeVisible);
}

// The slot is captured by reference, so it must be a member of this panel. Of two requests of one
// kind within the delay, the first fills the slot and the second does nothing.
template <typename Editor>
void RoutingMainPanel::openOverlay (std::unique_ptr<Editor>& slot, int unitId, juce::Component& requester)
{
    qx::delayed::call (*this, openDelayMs, [this, &slot, unitId, safeRequester = juce::Component::SafePointer<juce::Component> (&requester)] {
        if (slot != nullptr || safeRequester == nullptr || findParentComponentOfClass<AudioPluginAudioProcessorEditor>() == nullptr)
            return;
        // A unit without a subtree still gets its editor, on an invalid tree.
        auto unitTree = stateTree.getChildWithName ("M" + juce::String (unitId));
        if constexpr (std::is_same_v<Editor, Shaper_AdvancedPanel>)
            slot = std::make_unique<Editor> (apvts, unitTree, *undoManager, *masterData, unitId, *safeRequester);
        else
            slot = std::make_unique<Editor> (unitTree, *undoManager, *masterData, unitId, *safeRequester);
        addAndMakeVisible (*slot);
        setCoveredSectionsVisible (false);
        slot->setBounds (overlayArea);
    });
}

void RoutingMainPanel::openStepSeqAdvPanel (int unitId, juce::Component& requester)
{
    openOverlay (stepSeqPanel, unitId, requester);
}

void RoutingMainPanel::openShaperAdvPanel (int unitId, juce::Component& requester)
{
    openOverlay (shaperPanel, unitId, requester);
}

void RoutingMainPanel::closeStepSeqAdvPanel()
{
    if (stepSeqPanel != nullptr)
    {
        // The window leaves the component tree before it is deleted, and the slot is empty by the
        // time the delayed check reads it.
        removeChildComponent (stepSeqPanel.get());
        stepSeqPanel.reset();
    }
    scheduleReshow();
}

void RoutingMainPanel::closeShaperAdvPanel()
{
    if (shaperPanel != nullptr)
    {
        removeChildComponent (shaperPanel.get());
        shaperPanel.reset();
    }
    scheduleReshow();
}

void RoutingMainPanel::scheduleReshow()
{
    qx::delayed::call (*this, reshowDelayMs, [this] {
        // Checked late so that switching windows causes no flash: one requested right after a
        // close opens at 50 ms, is found here at 100 ms, and the panels stay hidden.
        if (stepSeqPanel == nullptr && shaperPanel == nullptr)
            setCoveredSectionsVisible (true);
    });
}
