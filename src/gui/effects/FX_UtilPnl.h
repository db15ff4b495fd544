#pragma once

#include "ModPanelFrame.h"

/** The panel of the utility unit (type 48, "UTILITY", 89 wide): Gain, Pan and Width ("b" to "d")
    in one column of three equal cells. Message thread only. */
class FX_UtilPnl : public ModPanelFrame
{
public:
    FX_UtilPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_UtilPnl() override;

    void layoutContent (juce::Rectangle<int> content) override;

    /** The three knobs of a content area: R = its height less the margins, less 1; three cells of
        trunc(R x 0.333333) (single precision) from 1 below the inset top, each knob its cell less
        1 at the top and the bottom, 56 wide. */
    static std::array<juce::Rectangle<int>, 3> knobBounds (juce::Rectangle<int> content, int margin);

    static constexpr int panelWidth = 89, knobWidth = 56;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_UtilPnl)
};
