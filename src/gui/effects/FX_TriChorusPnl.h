#pragma once

#include "ModWavePanel.h"

/** The panel of the three-voice chorus (type 16, "TRI CHORUS", 200 wide): the chorus panel's
    layout with the voice depths Left, Center and Right ("c" to "e") above Rate, Stereo and Mix
    ("f" to "h"). "Stereo" is stored for the unit; its three-voice core has no stereo control. Message thread only. */
class FX_TriChorusPnl : public ModWavePanel
{
public:
    FX_TriChorusPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_TriChorusPnl() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_TriChorusPnl)
};
