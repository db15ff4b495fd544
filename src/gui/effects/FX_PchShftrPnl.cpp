/*
 * Configures ShiftReadoutPanel as a pitch shifter by giving it a readout function, a text size and
 * four knobs; binding and layout are left to the base class.
 */
#include "FX_PchShftrPnl.h"

#include "ModPanelTexts.h"
#include "PitchUtilTexts.h"

FX_PchShftrPnl::FX_PchShftrPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : ShiftReadoutPanel (id, std::move (t), tree, um, md, ".fxpchs", qx::pitchtext::pitchReadout, readoutPointHeight)
{
    using namespace qx::pitchtext;
    addKnob ({ 'b', "Tune", 0.5f, "Sets the pitch shift in semitones.", true, [] (double v) { return semitones (v); } });
    addKnob ({ 'c', "Fine", 0.5f, "Sets the pitch shift in cents.", true, [] (double v) { return cents (v); } });
    addKnob ({ 'd', "Grain", 0.6f, "Sets the grain size.", false, [] (double v) { return grain (v); } });
    addKnob ({ 'e', "Mix", 1.0f, "Adjusts the mix balance.", false, [] (double v) { return qx::modtext::percent (v); } });
    // Comes after the four addKnob calls, so the base finishes with the complete set.
    finishConstruction();
}

FX_PchShftrPnl::~FX_PchShftrPnl() = default;
