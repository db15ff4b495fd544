#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "ShapeEditPanel.h"

class MasterData;

/** Stand-in of the curve editor window of a shaper unit, shown by the routing strip over its
    left part. It holds the canvas and closes itself through the main panel. Draws nothing. */
class Shaper_AdvancedPanel : public QxGuiBase
{
public:
    Shaper_AdvancedPanel (juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& unitTree, juce::UndoManager& undoManager,
                          MasterData& masterData, int unitId, juce::Component& requester);
    ~Shaper_AdvancedPanel() override;

    /** Asks the main panel among the ancestors to close this window, which deletes it. */
    void closePanel();

    void resized() override;

    int getUnitId() const noexcept { return unitId; }

    ShapeEditPanel editPanel;

private:
    const int unitId;
    juce::Component::SafePointer<juce::Component> requester;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Shaper_AdvancedPanel)
};
