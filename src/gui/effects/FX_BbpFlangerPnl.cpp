/*
 * Configures a wave panel for the flanger, all in the constructor: it relabels the two shape
 * buttons, adds six knobs and two filter boxes, each with its property letter, default and text
 * function, and calls finishConstruction() once every control has been added.
 */
#include "FX_BbpFlangerPnl.h"

#include "ModPanelTexts.h"

namespace
{
// The range is kept as span and minimum, so the top rate is their sum, 0.1 + 2.9 = 3 Hz; changing
// the minimum alone would shift the top as well.
constexpr double rateSpanHz = 2.9, rateMinHz = 0.1; // the unit's free rate, 0.1..3 Hz
} // namespace

FX_BbpFlangerPnl::FX_BbpFlangerPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : ModWavePanel (id, std::move (t), tree, um, md, ".fxbbp", 200, 'k')
{
    using namespace qx::modtext;
    // The delays ramp down (a falling ramp) or up (a rising one).
    for (auto [button, shape] : { std::pair { &sinTri.buttons[0], "13" }, std::pair { &sinTri.buttons[1], "12" } })
        if (button->getButtonText() != shape)
        {
            // This runs only when the text differs, so a button already showing its shape is not
            // repainted.
            button->setButtonText (shape);
            button->repaint();
        }
    // Unlike the other text functions this one captures the panel, so it must not be called after
    // the panel is gone.
    addKnob ({ 'c', "Rate", 0.25f, "Sets the modulation speed.", false, [this] (double v) { return rateText (v, rateSpanHz, rateMinHz); } });
    addKnob ({ 'd', "Depth", 0.5f, "Sets the modulation depth.", false, [] (double v) { return percent (v); } });
    addKnob ({ 'e', "FB", 0.85f, "Sets the feedback level.", true, [] (double v) { return signedPercent (v); } });
    addKnob ({ 'f', "Stereo", 0.0f, "Sets the stereo width.", false, [] (double v) { return percent (v); } });
    addKnob ({ 'g', "Gain", 0.5f, "Sets the output gain level.", true, [] (double v) { return signedGain (v); } });
    addKnob ({ 'h', "Mix", 0.5f, "Adjusts the mix balance.", false, [] (double v) { return percent (v); } });
    addBox ({ 'i', "HP", "Sets the highpass cutoff", "Sets the cutoff frequency of the highpass filter.", 0.0f,
              [] (double v) { return highPass (v); } });
    addBox ({ 'j', "LP", "Sets the lowpass cutoff", "Sets the cutoff frequency of the lowpass filter.", 0.9f,
              [] (double v) { return lowPass (v); } });
    finishConstruction();
}

FX_BbpFlangerPnl::~FX_BbpFlangerPnl() = default;
