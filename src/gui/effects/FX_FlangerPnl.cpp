/*
 * Hands ModWavePanel the flanger's knobs and filter boxes, each with a key letter, a caption, a
 * default and a function that turns its value into text.
 */
#include "FX_FlangerPnl.h"

#include "ModPanelTexts.h"

namespace
{
// Span plus minimum gives the top, 2.9 + 0.1 = 3 Hz, so moving the minimum alone moves the top as
// well.
constexpr double rateSpanHz = 2.9, rateMinHz = 0.1; // the unit's free rate, 0.1..3 Hz
} // namespace

FX_FlangerPnl::FX_FlangerPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : ModWavePanel (id, std::move (t), tree, um, md, ".fxflg", 200, 'k')
{
    using namespace qx::modtext;
    // This text function captures the panel, unlike the others, because the rate reads as a note
    // value while sync is on.
    addKnob ({ 'c', "Rate", 0.2f, "Sets the modulation speed.", false, [this] (double v) { return rateText (v, rateSpanHz, rateMinHz); } });
    addKnob ({ 'd', "Delay", 0.5f, "Sets the delay time.", false, [] (double v) { return modDelay (v); } });
    addKnob ({ 'e', "Depth", 0.9f, "Sets the modulation depth.", false, [] (double v) { return percent (v); } });
    addKnob ({ 'f', "FB", 0.8f, "Sets the feedback level.", true, [] (double v) { return signedPercent (v); } });
    addKnob ({ 'g', "Stereo", 0.0f, "Sets the stereo width.", false, [] (double v) { return percent (v); } });
    addKnob ({ 'h', "Mix", 1.0f, "Adjusts the mix balance.", false, [] (double v) { return percent (v); } });
    addBox ({ 'i', "HP", "Sets the highpass cutoff", "Sets the cutoff frequency of the highpass filter.", 0.0f,
              [] (double v) { return highPass (v); } });
    addBox ({ 'j', "LP", "Sets the lowpass cutoff", "Sets the cutoff frequency of the lowpass filter.", 0.9f,
              [] (double v) { return lowPass (v); } });
    // Comes after the last addBox, so the base finishes with the full set of controls.
    finishConstruction();
}

FX_FlangerPnl::~FX_FlangerPnl() = default;
