#pragma once

#include "ModWavePanel.h"

/** The panel of the flanger (type 18, "FLANGER", 200 wide): the filter box ("i", "j"), the strip
    with the "sync" switch ("k") and the wave selector ("b"), and Rate, Delay and Depth above FB,
    Stereo and Mix ("c" to "h"). With sync on the rate names a note value. Message thread only. */
class FX_FlangerPnl : public ModWavePanel
{
public:
    FX_FlangerPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_FlangerPnl() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_FlangerPnl)
};
