/*
 * Sets up a panel of three knobs stacked in one column. The constructor registers them top to
 * bottom, and layoutContent() pairs them by index with the rectangles from knobBounds().
 */
#include "FX_UtilPnl.h"

#include "PitchUtilTexts.h"

FX_UtilPnl::FX_UtilPnl (int id, juce::String t, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : ModPanelFrame (id, std::move (t), tree, um, md, ".fxutil", panelWidth)
{
    using namespace qx::pitchtext;
    addKnob ({ 'b', "Gain", 0.5f, "Sets the gain level.", true, [] (double v) { return utilGain (v); } });
    addKnob ({ 'c', "Pan", 0.5f, "Controls the pan position.", true, [] (double v) { return pan (v); } });
    addKnob ({ 'd', "Width", 0.5f, "Controls the stereo width.", false, [] (double v) { return width (v); } });
    finishConstruction();
}

FX_UtilPnl::~FX_UtilPnl() = default;

std::array<juce::Rectangle<int>, 3> FX_UtilPnl::knobBounds (juce::Rectangle<int> content, int m)
{
    const int x = content.getX() + m, y = content.getY() + m, h = content.getHeight() - 2 * m;
    // One pixel is held back before the split into thirds. A content height of 160 with m = 4
    // gives h = 152, r = 151 and cells of 50; each knob is 48 high and starts 2 below its cell's
    // top.
    const int r = h >= 2 ? h - 1 : 0;
    const int cell = (int) ((float) r * 0.333333f);
    const int c1 = juce::jmin (r, cell), c2 = juce::jmin (r - c1, cell), c3 = juce::jmin (r - c1 - c2, cell);
    return { juce::Rectangle<int> (x, y + 2, knobWidth, juce::jmax (c1 - 2, 0)),
             juce::Rectangle<int> (x, y + 2 + c1, knobWidth, juce::jmax (c2 - 2, 0)),
             juce::Rectangle<int> (x, y + 2 + c1 + c2, knobWidth, juce::jmax (c3 - 2, 0)) };
}

void FX_UtilPnl::layoutContent (juce::Rectangle<int> content)
{
    const auto b = knobBounds (content, (int) colorTheme->layout14);
    // The double bound keeps the loop inside both the knob list and the three rectangles.
    for (size_t i = 0; i < knobs.size() && i < b.size(); ++i)
        knobs[i]->setBounds (b[i]);
}
