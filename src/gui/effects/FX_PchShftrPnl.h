#pragma once

#include "ShiftReadoutPanel.h"

/** The panel of the pitch shifter (type 35, "PITCH SHIFTER", 148 wide): the readout of the total
    shift in semitones the unit plays (two decimals), Tune and Fine above Grain and Mix ("b" to
    "e"). Message thread only. */
class FX_PchShftrPnl : public ShiftReadoutPanel
{
public:
    FX_PchShftrPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_PchShftrPnl() override;

    static constexpr float readoutPointHeight = 22.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_PchShftrPnl)
};
