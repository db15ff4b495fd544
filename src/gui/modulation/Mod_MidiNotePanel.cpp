/*
 * Extends the common MIDI panel with Bi and the boxes for octave range and base note, whose stored
 * numbers it turns into an octave count and a note name.
 */
#include "Mod_MidiNotePanel.h"

#include <cmath>

#include "ModPanelKit.h"
#include "gui/widgets/QxParamAttacher2.h"

Mod_MidiNotePanel::Mod_MidiNotePanel (int id, juce::String title, juce::ValueTree& tree, juce::UndoManager& um, MasterData& md)
    : Mod_MidiPanelBase (id, std::move (title), tree, um, md, ".mmidin")
{
    // The base stacks rows from the bottom up in this order: Bi lowest, then range, with root on
    // top.
    addBiButton();
    addNumberBox (rangeBox, "range", "Sets the octave range.");
    addNumberBox (rootBox, "root", "Sets the base note. Receiving this note, value 0 will be generated.");
}

Mod_MidiNotePanel::~Mod_MidiNotePanel() = default;

juce::String Mod_MidiNotePanel::rootText (double v, const SharedTable& table)
{
    // The limit keeps the table index within 0..127, and a value that is not finite falls back to
    // note 60.
    const int note = std::isfinite (v) ? (int) juce::jlimit (0.0, 127.0, v) : (int) rootDefault;
    return table.noteNames[(size_t) note];
}

juce::String Mod_MidiNotePanel::rangeText (double v)
{
    // The stored value is one less than the octave count, so 2 reads "3 oct".
    const int octaves = std::isfinite (v) ? (int) juce::jlimit (0.0, 9.0, v) + 1 : (int) rangeDefault + 1;
    return juce::String (octaves) + " oct";
}

int Mod_MidiNotePanel::fillMissingSettings()
{
    return qx::modkit::fillMissing (unitTree, { { "a", 1 }, { "b", 0 }, { "c", rootDefault }, { "d", rangeDefault } });
}

void Mod_MidiNotePanel::setAttaches (juce::ValueTree& tree)
{
    Mod_MidiPanelBase::setAttaches (tree);
    QxParamAttacher2::attachToSlider (unitTree, undoManager, "c", rootDefault, juce::NormalisableRange<double> (0.0, 120.0, 1.0), rootBox);
    QxParamAttacher2::attachToSlider (unitTree, undoManager, "d", rangeDefault, juce::NormalisableRange<double> (0.0, 9.0, 1.0), rangeBox);
    const auto* table = &sharedTable.getObject();
    rootBox.textFromValueFunction = [table] (double v) { return rootText (v, *table); };
    rangeBox.textFromValueFunction = [] (double v) { return rangeText (v); };
    pwrStateChanged();
}
