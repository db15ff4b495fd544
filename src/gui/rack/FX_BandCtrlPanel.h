#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/widgets/QxGuiBase.h"

class MasterData;

/** Stand-in of a lane strip: it keeps the lane's title ("HIGH", "MID", "LOW") and draws nothing. */
class FX_BandCtrlPanel : public QxGuiBase
{
public:
    FX_BandCtrlPanel (int lane, juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& stateTree, juce::UndoManager& undoManager,
                      MasterData& masterData);
    ~FX_BandCtrlPanel() override;

    /** Sets the title from the lane index; another index keeps the title (recorded). */
    void bndAndRouteChanged();

    juce::String getTitle() const { return title; }

    int lane;

private:
    juce::String title;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_BandCtrlPanel)
};
