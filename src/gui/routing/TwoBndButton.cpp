/*
 * Lays two buttons one above the other, each with half the height less 20 pixels: a height of 101
 * gives two 30-pixel buttons at y 10 and 60, and smaller sizes stop at 0.
 */
#include "TwoBndButton.h"

TwoBndButton::TwoBndButton()
    : BndButtonRow ({ &sharedLook.getObject(),
                      { "2bnd1", "2bnd2" },
                      { 0, 1 },
                      { "Selects the routing path.", "Selects the routing path." },
                      juce::Colour (0xff303030),
                      juce::Colour (0xffffffff) })
{
}

TwoBndButton::~TwoBndButton() = default;

void TwoBndButton::resized()
{
    const int w = getWidth(), h = getHeight();
    const int c = (int) std::floor (0.5 * (double) h);
    const int bw = juce::jmax (0, w - 2), bh = juce::jmax (0, c - 20);
    buttons[0]->setBounds (1, 10, bw, bh);
    buttons[1]->setBounds (1, c + 10, bw, bh);
}
