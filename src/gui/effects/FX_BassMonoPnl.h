#pragma once

#include "ModPanelFrame.h"
#include "engine/SharedTable.h"

/** The panel of the bass mono unit (type 50, "BASS MONO", 89 wide): Freq (the crossover below
    which the signal becomes mono, "b") above Bass Gain ("c"), one half of the column each.
    Message thread only. */
class FX_BassMonoPnl : public ModPanelFrame
{
public:
    FX_BassMonoPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_BassMonoPnl() override;

    void layoutContent (juce::Rectangle<int> content) override;

    /** The two knobs of a content area: hh = the height less the margins, less 1, in two halves
        (trunc(0.5 hh) and the rest, at most as much); each knob 14 below its half's top and 12
        above its bottom, 56 wide. */
    static std::array<juce::Rectangle<int>, 2> knobBounds (juce::Rectangle<int> content, int margin);

    static constexpr int panelWidth = 89, knobWidth = 56;

    juce::SharedResourcePointer<SharedTable> sharedTable;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_BassMonoPnl)
};
