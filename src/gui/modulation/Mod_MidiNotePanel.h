#pragma once

#include "Mod_MidiPanelBase.h"

/** The panel of a MIDI note source: the value monitor, the "root" note box (0..120, the note
    name), the "range" box (1 to 10 octaves) and "Bi". Properties: "a" power, "b" bipolar,
    "c" root, "d" range (octaves - 1). Message thread only. */
class Mod_MidiNotePanel final : public Mod_MidiPanelBase
{
public:
    Mod_MidiNotePanel (int unitId, juce::String title, juce::ValueTree& unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~Mod_MidiNotePanel() override;

    void setAttaches (juce::ValueTree& tree) override;

    /** What a restored note source plays without its settings: root 60, 3 octaves, unipolar. */
    int fillMissingSettings() override;

    /** The texts of the boxes: the note name at int(v) held to 0..127, "<int(v) + 1> oct" held to
        1..10. */
    static juce::String rootText (double v, const SharedTable& table);
    static juce::String rangeText (double v);

    static constexpr float rootDefault = 60.0f, rangeDefault = 2.0f;

    juce::Slider rootBox, rangeBox;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mod_MidiNotePanel)
};
