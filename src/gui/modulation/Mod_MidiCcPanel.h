#pragma once

#include "Mod_MidiPanelBase.h"

/** The panel of a MIDI controller source: the value monitor, the "cc" box (CC 0 to CC 120) and
    "Bi". Properties: "a" power, "b" bipolar, "c" controller number. Message thread only. */
class Mod_MidiCcPanel final : public Mod_MidiPanelBase
{
public:
    Mod_MidiCcPanel (int unitId, juce::String title, juce::ValueTree& unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~Mod_MidiCcPanel() override;

    void setAttaches (juce::ValueTree& tree) override;

    /** What a restored controller source plays without its settings: CC 0, unipolar. */
    int fillMissingSettings() override;

    /** "CC " and int(v) held to 0..120. */
    static juce::String ccText (double v);

    juce::Slider ccBox;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mod_MidiCcPanel)
};
