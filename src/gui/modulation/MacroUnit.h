#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/widgets/QxGuiBase.h"

class MasterData;

/** Stand-in of one macro knob of the routing strip, for the fixed source ids 20100 to 20107.
    Draws nothing. */
class MacroUnit : public QxGuiBase
{
public:
    MacroUnit (int unitId, juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& stateTree, MasterData& masterData,
               juce::UndoManager& undoManager);
    ~MacroUnit() override;

    const int unitId;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroUnit)
};
