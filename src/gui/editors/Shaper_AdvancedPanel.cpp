#include "Shaper_AdvancedPanel.h"

#include "gui/window/Plugin_MainPanel.h"

Shaper_AdvancedPanel::Shaper_AdvancedPanel (juce::AudioProcessorValueTreeState&, juce::ValueTree& unitTree, juce::UndoManager&,
                                            MasterData&, int id, juce::Component& r)
    : editPanel (id, unitTree), unitId (id), requester (&r)
{
    addAndMakeVisible (editPanel);
}

Shaper_AdvancedPanel::~Shaper_AdvancedPanel() = default;

void Shaper_AdvancedPanel::closePanel()
{
    // The main panel deletes this window: nothing of it is touched afterwards.
    if (auto* main = findParentComponentOfClass<Plugin_MainPanel>())
        main->closeShaperAdvPanel (unitId);
}

void Shaper_AdvancedPanel::resized()
{
    editPanel.setBounds (getLocalBounds());
}
