#include "StepSeq_AdvancedPanel.h"

#include "gui/window/Plugin_MainPanel.h"

StepSeq_AdvancedPanel::StepSeq_AdvancedPanel (juce::ValueTree& tree, juce::UndoManager&, MasterData&, int id, juce::Component& r)
    : unitId (id), unitTree (tree), requester (&r)
{
}

StepSeq_AdvancedPanel::~StepSeq_AdvancedPanel() = default;

void StepSeq_AdvancedPanel::closePanel()
{
    // The main panel deletes this window: nothing of it is touched afterwards.
    if (auto* main = findParentComponentOfClass<Plugin_MainPanel>())
        main->closeStepSeqAdvPanel (unitId);
}
