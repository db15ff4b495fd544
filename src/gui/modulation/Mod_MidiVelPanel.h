#pragma once

#include "Mod_MidiPanelBase.h"

/** The panel of a MIDI velocity source: the value monitor alone (always unipolar). Property:
    "a" power. Message thread only. */
class Mod_MidiVelPanel final : public Mod_MidiPanelBase
{
public:
    Mod_MidiVelPanel (int unitId, juce::String title, juce::ValueTree& unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~Mod_MidiVelPanel() override;

    void setAttaches (juce::ValueTree& tree) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mod_MidiVelPanel)
};
