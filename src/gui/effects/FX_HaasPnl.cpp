/*
 * Supplies the frame with the Haas widener's single knob and its place, which a static function
 * computes from the content area alone.
 */
#include "FX_HaasPnl.h"

#include "PitchUtilTexts.h"

FX_HaasPnl::FX_HaasPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : ModPanelFrame (id, std::move (t), tree, um, md, ".fxhaas", panelWidth)
{
    addKnob ({ 'b', "Delay", 0.5f, "Sets the delay time.", true, [] (double v) { return qx::pitchtext::haasDelay (v); } });
    finishConstruction();
}

FX_HaasPnl::~FX_HaasPnl() = default;

juce::Rectangle<int> FX_HaasPnl::knobBounds (juce::Rectangle<int> content, int m)
{
    // With a height of 200 and m 10, c is 179, d is 59 and the knob is 57 high, starting 71 below
    // the content's top.
    const int c = juce::jmax (content.getHeight() - 2 * m - 1, 0);
    const int d = (int) ((float) c * 0.333333f);
    const int top = juce::jmin (c, d);
    const int h = juce::jmax (juce::jmin (c - top, d) - 2, 0);
    return { content.getX() + m, content.getY() + m + top + 2, knobWidth, h };
}

void FX_HaasPnl::layoutContent (juce::Rectangle<int> content)
{
    if (! knobs.empty())
        knobs[0]->setBounds (knobBounds (content, (int) colorTheme->layout14));
}
