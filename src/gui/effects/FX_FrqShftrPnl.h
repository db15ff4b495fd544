#pragma once

#include "ShiftReadoutPanel.h"

/** The panel of the frequency shifter (type 36, "FREQ SHIFTER", 148 wide): the readout of the
    total shift in hertz the unit plays (one decimal, never kHz), Freq and Fine above Gain and Mix
    ("b" to "e"). Freq and Fine share their tooltip. Message thread only. */
class FX_FrqShftrPnl : public ShiftReadoutPanel
{
public:
    FX_FrqShftrPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_FrqShftrPnl() override;

    static constexpr float readoutPointHeight = 20.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_FrqShftrPnl)
};
