#pragma once

#include "ModWavePanel.h"

/** The panel of the vibrato (type 17, "VIBRATO", 148 wide): the filter box ("g", "h"), the wave
    strip ("b"), and Rate and Depth above Stereo and Gain ("c" to "f"). The unit's switch "i" has
    no control here and is never created, written or reset by the panel. Message thread only. */
class FX_VibratoPnl : public ModWavePanel
{
public:
    FX_VibratoPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_VibratoPnl() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_VibratoPnl)
};
