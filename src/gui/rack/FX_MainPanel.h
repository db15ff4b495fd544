#pragma once

#include <array>

#include "FX_BandCtrlPanel.h"
#include "FX_BandMainPanel.h"
#include "FX_UnFocusBndPnlView.h"

/** The effect area: the three lane strips in a fixed column at the left and, to their right,
    the lanes stacked from top to bottom, the focused one expanded as its rack view and the other
    two collapsed as lists of compact entries. A click on a collapsed lane focuses it.

    The focus is the state-tree property "Z_f", written without undo and only when the focused
    lane really changes; a value outside 0..2 shows all three lanes collapsed, while the editor
    background frames the lane held to 0..2. Draws nothing itself. Message thread only. */
class FX_MainPanel : public QxGuiBase
{
public:
    FX_MainPanel (juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& stateTree, juce::UndoManager& undoManager,
                  MasterData& masterData);
    ~FX_MainPanel() override;

    /** The focused lane: the leading integer of "Z_f" (0 when absent or not a number). */
    int getCurFocusedBandIdx() const;

    /** Focuses a lane: refreshes the collapsed lists, begins a new undo transaction, stores the
        lane in "Z_f" (without undo, only when it differs from what "Z_f" stands for), gives the
        editor background the lane held to 0..2 and lays the area out again (recorded). */
    void setCurFocusedBandIdx (int lane);

    void resized() override;

    std::array<FX_BandCtrlPanel, 3> bandCtrlPanels;
    std::array<FX_BandMainPanel, 3> bandMainPanels;
    std::array<FX_UnFocusBndPnlView, 3> unFocusViews;

    /** Delay after construction before the stored focus is applied. */
    static constexpr int applyFocusDelayMs = 500;

private:
    juce::ValueTree stateTree;
    juce::UndoManager& undoManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_MainPanel)
};
