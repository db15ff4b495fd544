/*
 * Attaches the velocity panel through its base, then applies the power state, which is known only
 * once the button is bound.
 */
#include "Mod_MidiVelPanel.h"

Mod_MidiVelPanel::Mod_MidiVelPanel (int id, juce::String title, juce::ValueTree& tree, juce::UndoManager& um, MasterData& md)
    : Mod_MidiPanelBase (id, std::move (title), tree, um, md, ".mmidiv")
{
}

Mod_MidiVelPanel::~Mod_MidiVelPanel() = default;

void Mod_MidiVelPanel::setAttaches (juce::ValueTree& tree)
{
    Mod_MidiPanelBase::setAttaches (tree);
    pwrStateChanged();
}
