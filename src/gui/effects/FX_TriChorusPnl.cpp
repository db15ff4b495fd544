/*
 * Configures the shared chorus panel for three voices. It supplies just the knobs, the two filter
 * boxes and the rate range; layout, binding and reset are inherited.
 */
#include "FX_TriChorusPnl.h"

#include "ModPanelTexts.h"

namespace
{
// The text function takes span and minimum, not the two ends: 0.1 + 2.9 gives the upper end of 3
// Hz.
constexpr double rateSpanHz = 2.9, rateMinHz = 0.1; // the unit's free rate, 0.1..3 Hz
} // namespace

FX_TriChorusPnl::FX_TriChorusPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : ModWavePanel (id, std::move (t), tree, um, md, ".fxtchrs", 200, 0)
{
    using namespace qx::modtext;
    // Must match the letter of the Rate knob below. Rate is "f" here because the three voice
    // depths take "c" to "e".
    rateLetter = 'f';
    addKnob ({ 'c', "Left", 0.5f, "Sets the modulation depth of the left signal.", false, [] (double v) { return percent (v); } });
    addKnob ({ 'd', "Center", 0.5f, "Sets the modulation depth of the center signal.", false, [] (double v) { return percent (v); } });
    addKnob ({ 'e', "Right", 0.5f, "Sets the modulation depth of the right signal.", false, [] (double v) { return percent (v); } });
    addKnob ({ 'f', "Rate", 0.7f, "Sets the modulation speed.", false, [] (double v) { return freeRate (v, rateSpanHz, rateMinHz); }, true });
    addKnob ({ 'g', "Stereo", 1.0f, "Sets the stereo width.", false, [] (double v) { return percent (v); } });
    addKnob ({ 'h', "Mix", 1.0f, "Adjusts the mix balance.", false, [] (double v) { return percent (v); } });
    addBox ({ 'i', "HP", "Sets the highpass cutoff", "Sets the cutoff frequency of the highpass filter.", 0.0f,
              [] (double v) { return highPass (v); } });
    addBox ({ 'j', "LP", "Sets the lowpass cutoff", "Sets the cutoff frequency of the lowpass filter.", 0.8f,
              [] (double v) { return lowPass (v); } });
    // Comes last, once the rate letter, knobs and boxes are in place.
    finishConstruction();
}

FX_TriChorusPnl::~FX_TriChorusPnl() = default;
