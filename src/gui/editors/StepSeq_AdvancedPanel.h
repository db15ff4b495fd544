#pragma once

#include "gui/widgets/QxGuiBase.h"

class MasterData;

/** Stand-in of the step-sequence editor window of a step-sequencer unit, shown by the routing
    strip over its left part. It closes itself through the main panel. Draws nothing. */
class StepSeq_AdvancedPanel : public QxGuiBase
{
public:
    StepSeq_AdvancedPanel (juce::ValueTree& unitTree, juce::UndoManager& undoManager, MasterData& masterData, int unitId,
                           juce::Component& requester);
    ~StepSeq_AdvancedPanel() override;

    /** Asks the main panel among the ancestors to close this window, which deletes it. */
    void closePanel();

    int getUnitId() const noexcept { return unitId; }

private:
    const int unitId;
    juce::ValueTree unitTree;
    juce::Component::SafePointer<juce::Component> requester;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepSeq_AdvancedPanel)
};
