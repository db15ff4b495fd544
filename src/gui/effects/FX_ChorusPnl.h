#pragma once

#include "ModWavePanel.h"

/** The panel of the chorus (type 15, "CHORUS", 200 wide): the filter box with the "HP" and
    "LP" number boxes ("i", "j"), the wave strip ("b"), and the knobs Rate, Delay and Depth above
    FB, Stereo and Mix ("c" to "h"). The rate shows the unit's 0.1..3 Hz curve. Message thread only. */
class FX_ChorusPnl : public ModWavePanel
{
public:
    FX_ChorusPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_ChorusPnl() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_ChorusPnl)
};
