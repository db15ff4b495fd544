/*
 * Builds the vibrato panel by handing four knobs and two filter boxes to the wave panel base. Each
 * entry carries its property letter, label, default, help text and a function that prints the
 * value, so the texts need no code elsewhere in this class. finishConstruction comes last, after
 * every control has been added.
 */
#include "FX_VibratoPnl.h"

#include "ModPanelTexts.h"

namespace
{
// Span plus minimum gives the top of the range: 9.9 + 0.1 = 10 Hz.
constexpr double rateSpanHz = 9.9, rateMinHz = 0.1; // the unit's free rate, 0.1..10 Hz
} // namespace

FX_VibratoPnl::FX_VibratoPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : ModWavePanel (id, std::move (t), tree, um, md, ".fxvib", 148, 0)
{
    using namespace qx::modtext;
    addKnob ({ 'c', "Rate", 0.5f, "Sets the modulation speed.", false, [] (double v) { return freeRate (v, rateSpanHz, rateMinHz); } });
    addKnob ({ 'd', "Depth", 0.35f, "Sets the modulation depth.", false, [] (double v) { return percent (v); } });
    addKnob ({ 'e', "Stereo", 0.0f, "Sets the stereo width.", false, [] (double v) { return percent (v); } });
    addKnob ({ 'f', "Gain", 0.5f, "Sets the output gain level.", true, [] (double v) { return signedGain (v); } });
    addBox ({ 'g', "HP", "Sets the highpass cutoff", "Sets the cutoff frequency of the highpass filter.", 0.0f,
              [] (double v) { return highPass (v); } });
    addBox ({ 'h', "LP", "Sets the lowpass cutoff", "Sets the cutoff frequency of the lowpass filter.", 1.0f,
              [] (double v) { return lowPass (v); } });
    finishConstruction();
}

FX_VibratoPnl::~FX_VibratoPnl() = default;
