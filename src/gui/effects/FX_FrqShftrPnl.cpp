/*
 * Builds the frequency shifter's panel on ShiftReadoutPanel: the constructor gives the base the
 * readout's text function and height, adds four knobs in parameter order and then finishes the
 * setup.
 */
#include "FX_FrqShftrPnl.h"

#include "ModPanelTexts.h"
#include "PitchUtilTexts.h"

FX_FrqShftrPnl::FX_FrqShftrPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : ShiftReadoutPanel (id, std::move (t), tree, um, md, ".fxfrqs", qx::pitchtext::freqReadout, readoutPointHeight)
{
    using namespace qx::pitchtext;
    addKnob ({ 'b', "Freq", 0.5f, "Sets the frequency shift in Hz.", true, [] (double v) { return coarseShift (v); } });
    addKnob ({ 'c', "Fine", 0.5f, "Sets the frequency shift in Hz.", true, [] (double v) { return fineShift (v); } });
    addKnob ({ 'd', "Gain", 0.5f, "Sets the output gain.", true, [] (double v) { return qx::modtext::signedGain (v); } });
    addKnob ({ 'e', "Mix", 1.0f, "Adjusts the mix balance.", false, [] (double v) { return qx::modtext::percent (v); } });
    // Comes after the four addKnob calls, so the knobs exist when the base completes the panel.
    finishConstruction();
}

FX_FrqShftrPnl::~FX_FrqShftrPnl() = default;
