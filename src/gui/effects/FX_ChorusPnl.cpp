/*
 * Describes the chorus controls to the base class, which does the remaining work: an entry holds a
 * parameter letter, a caption, a default and a function that turns the value into text.
 */
#include "FX_ChorusPnl.h"

#include "ModPanelTexts.h"

namespace
{
constexpr double rateSpanHz = 2.9, rateMinHz = 0.1; // the unit's free rate, 0.1..3 Hz
} // namespace

FX_ChorusPnl::FX_ChorusPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : ModWavePanel (id, std::move (t), tree, um, md, ".fxchrs", 200, 0)
{
    using namespace qx::modtext;
    // The text functions capture nothing of the panel, so a readout depends on the knob's value
    // alone. The rate also passes its span and minimum, which must stay in step with the range the
    // unit plays.
    addKnob ({ 'c', "Rate", 0.7f, "Sets the modulation speed.", false, [] (double v) { return freeRate (v, rateSpanHz, rateMinHz); }, true });
    addKnob ({ 'd', "Delay", 0.2f, "Sets the delay time.", false, [] (double v) { return modDelay (v); } });
    addKnob ({ 'e', "Depth", 0.4f, "ets the modulation depth.", false, [] (double v) { return percent (v); } });
    addKnob ({ 'f', "FB", 0.0f, "Sets the feedback level.", false, [] (double v) { return percent (v); } });
    addKnob ({ 'g', "Stereo", 1.0f, "Sets the stereo width.", false, [] (double v) { return percent (v); } });
    addKnob ({ 'h', "Mix", 1.0f, "Adjusts the mix balance.", false, [] (double v) { return percent (v); } });
    addBox ({ 'i', "HP", "Sets the highpass cutoff", "Sets the cutoff frequency of the highpass filter.", 0.0f,
              [] (double v) { return highPass (v); } });
    addBox ({ 'j', "LP", "Sets the lowpass cutoff", "Sets the cutoff frequency of the lowpass filter.", 0.8f,
              [] (double v) { return lowPass (v); } });
    // Comes after the last addKnob and addBox, once the set of controls is complete.
    finishConstruction();
}

FX_ChorusPnl::~FX_ChorusPnl() = default;
