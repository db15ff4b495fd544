#pragma once

#include "FX_CenterContent.h"

/** Stand-in of a lane's rack view: it holds the lane's rack content and passes state loads on. */
class FX_BandMainPanel : public QxGuiBase
{
public:
    FX_BandMainPanel (int lane, juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& stateTree, juce::UndoManager& undoManager,
                      MasterData& masterData);
    ~FX_BandMainPanel() override;

    /** Re-reads the lane rack after a state load (recorded). */
    void presetChanged();

    void resized() override;

    const int lane;
    FX_CenterContent content;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_BandMainPanel)
};
