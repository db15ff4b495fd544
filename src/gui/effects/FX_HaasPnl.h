#pragma once

#include "ModPanelFrame.h"

/** The panel of the Haas widener (type 49, "HAAS", 89 wide): one knob, Delay ("b"), in the middle
    third of the content's height; left of the middle delays the left side, right of it the right
    side. Message thread only. */
class FX_HaasPnl : public ModPanelFrame
{
public:
    FX_HaasPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_HaasPnl() override;

    void layoutContent (juce::Rectangle<int> content) override;

    /** The knob of a content area: c = the height less the margins, less 1; d = trunc(c x
        0.333333) (single precision); the knob d - 2 high (at most what is left), 2 below the first
        third, 56 wide. */
    static juce::Rectangle<int> knobBounds (juce::Rectangle<int> content, int margin);

    static constexpr int panelWidth = 89, knobWidth = 56;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_HaasPnl)
};
