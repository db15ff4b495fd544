/*
 * Builds a panel of two knobs and stacks them in equal halves of the content area; knobBounds()
 * does the arithmetic without touching the panel, and layoutContent() applies it with the theme's
 * margin.
 */
#include "FX_BassMonoPnl.h"

#include "PitchUtilTexts.h"

FX_BassMonoPnl::FX_BassMonoPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : ModPanelFrame (id, std::move (t), tree, um, md, ".fxbmono", panelWidth)
{
    using namespace qx::pitchtext;
    // The text callback keeps this plain pointer, so it relies on the sharedTable member holding
    // the table.
    const SharedTable* table = &sharedTable.getObject();
    addKnob ({ 'b', "Freq", 0.5f, "Signal below this frequency will become mono.", false,
               [table] (double v) { return bassMonoFreq (v, *table); } });
    addKnob ({ 'c', "Bass Gain", 0.5f, "Sets the gain level of the mono signal.", true, [] (double v) { return bassGain (v); } });
    finishConstruction();
}

FX_BassMonoPnl::~FX_BassMonoPnl() = default;

std::array<juce::Rectangle<int>, 2> FX_BassMonoPnl::knobBounds (juce::Rectangle<int> content, int m)
{
    const int cx = content.getX() + m, cy = content.getY() + m;
    const int hh = juce::jmax (content.getHeight() - 2 * m - 1, 0);
    // With a content height of 230 and m = 10, hh is 209 and both halves are 104, the odd pixel
    // staying unused at the bottom; each knob is then 104 - 26 = 78 high.
    const int half = (int) (0.5f * (float) hh);
    const int second = juce::jmin (hh - half, half);
    return { juce::Rectangle<int> (cx, cy + 14, knobWidth, juce::jmax (half - 26, 0)),
             juce::Rectangle<int> (cx, cy + half + 14, knobWidth, juce::jmax (second - 26, 0)) };
}

void FX_BassMonoPnl::layoutContent (juce::Rectangle<int> content)
{
    const auto b = knobBounds (content, (int) colorTheme->layout14);
    // The double bound keeps the loop inside both arrays if the number of knobs ever differs from
    // two.
    for (size_t i = 0; i < knobs.size() && i < b.size(); ++i)
        knobs[i]->setBounds (b[i]);
}
