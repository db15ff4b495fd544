#pragma once

#include "FX_CenterContent.h"
#include "gui/widgets/MyViewport.h"

/** Stand-in of a lane's rack view: a horizontally scrolling viewport around the lane's rack
    content, laying out the insert slots and unit panels in one row, with the drop highlight the
    content shows while a unit from another lane hovers it. It passes state loads on to the
    content. */
class FX_BandMainPanel : public QxGuiBase
{
public:
    FX_BandMainPanel (int lane, juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& stateTree, juce::UndoManager& undoManager,
                      MasterData& masterData);
    ~FX_BandMainPanel() override;

    /** Re-reads the lane rack after a state load (recorded). */
    void presetChanged();

    /** Lays the slots and panels out in a row (a folded panel as wide as a title bar). */
    void resized() override;

    const int lane;
    MyViewport viewport;
    FX_CenterContent content;
    juce::DrawablePath dropHighlight;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_BandMainPanel)
};
