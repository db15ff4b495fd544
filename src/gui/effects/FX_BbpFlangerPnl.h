#pragma once

#include "ModWavePanel.h"

/** The panel of the barber-pole flanger (type 19, "BBP FLANGER", 200 wide): the flanger
    panel's layout with Rate, Depth and FB above Stereo, Gain and Mix ("c" to "h"). Its wave
    buttons draw a falling ramp (shape 13, "b" = 0: the delays ramp down) and a rising one
    (shape 12, "b" = 1: up). Message thread only. */
class FX_BbpFlangerPnl : public ModWavePanel
{
public:
    FX_BbpFlangerPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_BbpFlangerPnl() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_BbpFlangerPnl)
};
