/*
 * Places the macro section in the routing strip and hosts the two large editor windows that open
 * over it. Opening and closing are both partly delayed: an open request builds its window after
 * openDelayMs, and a close deletes the window at once but brings the macros back only after
 * reshowDelayMs. Each delayed step checks the current state again when it runs, so requests that
 * overlap do not undo one another.
 */
#include "RoutingMainPanel.h"

#include "PluginEditor.h"
#include "gui/widgets/QxDelayedCall.h"

RoutingMainPanel::RoutingMainPanel (juce::AudioProcessorValueTreeState& p, MasterData& md, juce::ValueTree& tree, juce::UndoManager& um,
                                    const LevTracker&, const LevTracker&)
    : macros (p, tree, md, um), apvts (p), stateTree (tree), undoManager (&um), masterData (&md)
{
    addAndMakeVisible (macros);
}

RoutingMainPanel::~RoutingMainPanel() = default;

void RoutingMainPanel::resized()
{
    const auto& t = *colorTheme;
    const int W = getWidth(), H = getHeight();
    const int a1 = juce::jmin (W, t.layout10), a2 = juce::jmax (0, juce::jmin (W - a1, t.layout11));
    const int usableW = juce::jmax (0, W - a1 - a2 - 22), usableH = juce::jmax (0, H - 22);
    const int x0 = a1 + a2 + 11;
    const int masterW = juce::jmin (usableW, t.layout5);
    const int rem = usableW - masterW;

    // Both editor windows take this area when they open: what is left between the two left columns
    // and the master column, with an 11 pixel margin above and below.
    overlayArea = { x0, 11, rem, usableH };

    const int bandW = juce::jmin (rem, 242);
    const int r2 = rem - bandW;
    const int gap = juce::jmin (r2, 20);
    const int xa = x0 + bandW + gap;
    const int macroH = juce::jmin (usableH, 68);
    // For rem = 700 and usableH = 200: bandW = 242, gap = 20, so the macros start at x0 + 265, are
    // 458 - 20 - 6 = 432 wide, and sit at y = 151 with height 64.
    macros.setBounds (xa + 3, usableH - macroH + 19, juce::jmax (0, r2 - gap - 6), juce::jmax (macroH, 4) - 4);
}

void RoutingMainPanel::setCoveredSectionsVisible (bool shouldBeVisible)
{
    macros.setVisible (shouldBeVisible);
}

void RoutingMainPanel::openStepSeqAdvPanel (int unitId, juce::Component& requester)
{
    qx::delayed::call (*this, openDelayMs, [this, unitId, safeRequester = juce::Component::SafePointer<juce::Component> (&requester)] {
        // Things may have changed during the delay. A second request finds the window already open
        // and is dropped, a requester deleted meanwhile reads as null, and without the editor as
        // an ancestor nothing opens.
        if (stepSeqPanel != nullptr || safeRequester == nullptr || findParentComponentOfClass<AudioPluginAudioProcessorEditor>() == nullptr)
            return;
        // Unit 7 has its state in the child "M7". The handle refers to that same node, so edits
        // made through it land in the shared state.
        auto unitTree = stateTree.getChildWithName ("M" + juce::String (unitId));
        stepSeqPanel = std::make_unique<StepSeq_AdvancedPanel> (unitTree, *undoManager, *masterData, unitId, *safeRequester);
        addAndMakeVisible (*stepSeqPanel);
        setCoveredSectionsVisible (false);
        stepSeqPanel->setBounds (overlayArea);
    });
}

void RoutingMainPanel::openShaperAdvPanel (int unitId, juce::Component& requester)
{
    qx::delayed::call (*this, openDelayMs, [this, unitId, safeRequester = juce::Component::SafePointer<juce::Component> (&requester)] {
        // Only the shaper window is checked here; an open step-sequence window does not stop this
        // one, so closing it first is up to the caller.
        if (shaperPanel != nullptr || safeRequester == nullptr || findParentComponentOfClass<AudioPluginAudioProcessorEditor>() == nullptr)
            return;
        auto unitTree = stateTree.getChildWithName ("M" + juce::String (unitId));
        shaperPanel = std::make_unique<Shaper_AdvancedPanel> (apvts, unitTree, *undoManager, *masterData, unitId, *safeRequester);
        addAndMakeVisible (*shaperPanel);
        setCoveredSectionsVisible (false);
        shaperPanel->setBounds (overlayArea);
    });
}

void RoutingMainPanel::closeStepSeqAdvPanel()
{
    if (stepSeqPanel != nullptr)
    {
        removeChildComponent (stepSeqPanel.get());
        stepSeqPanel.reset();
    }
    // Runs even when no window was open, which merely shows the macros again.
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
        // If another window has opened during the delay, the macros stay hidden until that one is
        // closed in turn.
        if (stepSeqPanel == nullptr && shaperPanel == nullptr)
            setCoveredSectionsVisible (true);
    });
}
