/*
 * Extends the common MIDI panel with Bi and a controller number box, which setAttaches binds after
 * the base has bound power and Bi.
 */
#include "Mod_MidiCcPanel.h"

#include <cmath>

#include "ModPanelKit.h"
#include "gui/widgets/QxParamAttacher2.h"

Mod_MidiCcPanel::Mod_MidiCcPanel (int id, juce::String title, juce::ValueTree& tree, juce::UndoManager& um, MasterData& md)
    : Mod_MidiPanelBase (id, std::move (title), tree, um, md, ".mmidin")
{
    addBiButton();
    addNumberBox (ccBox, "cc", "Sets the Midi CC.");
}

Mod_MidiCcPanel::~Mod_MidiCcPanel() = default;

juce::String Mod_MidiCcPanel::ccText (double v)
{
    // Limited first, then cut to a whole number: 64.9 gives "CC 64", and a value that is not
    // finite "CC 0".
    return "CC " + juce::String (std::isfinite (v) ? (int) juce::jlimit (0.0, 120.0, v) : 0);
}

int Mod_MidiCcPanel::fillMissingSettings() { return qx::modkit::fillMissing (unitTree, { { "a", 1 }, { "b", 0 }, { "c", 0 } }); }

void Mod_MidiCcPanel::setAttaches (juce::ValueTree& tree)
{
    Mod_MidiPanelBase::setAttaches (tree);
    QxParamAttacher2::attachToSlider (unitTree, undoManager, "c", 0.0f, juce::NormalisableRange<double> (0.0, 120.0, 1.0), ccBox);
    ccBox.textFromValueFunction = [] (double v) { return ccText (v); };
    pwrStateChanged();
}
