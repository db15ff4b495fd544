/*
 * Supplies the captions, diagram indices and colours of four radio buttons to the shared row class
 * and places them in a grid, reading order matching button order.
 */
#include "OneBndButton.h"

OneBndButton::OneBndButton()
    : BndButtonRow ({ &sharedLook.getObject(),
                      { "1bnd1", "1bnd2", "1bnd3", "1bnd4" },
                      { 2, 3, 4, 5 },
                      { "Selects the routing path.", "Selects the routing path.", "Selects the routing path.", "Selects the routing path." },
                      juce::Colour (0xff303030),
                      juce::Colour (0xffffffff) })
{
}

OneBndButton::~OneBndButton() = default;

void OneBndButton::resized()
{
    const int w = getWidth(), h = getHeight();
    const int c = (int) std::floor (0.5 * (double) w);
    const int r = juce::jmin (h, (int) std::floor (0.5 * (double) h));
    // Each cell keeps 2 pixels free on every side. A size of 101 x 61 gives buttons 46 wide, 26
    // high above and 27 below, so the lower row takes an odd pixel.
    const int cw = juce::jmax (0, c - 4), rh1 = juce::jmax (0, r - 4), rh2 = juce::jmax (0, h - r - 4);
    buttons[0]->setBounds (2, 2, cw, rh1);
    buttons[1]->setBounds (c + 2, 2, cw, rh1);
    buttons[2]->setBounds (2, r + 2, cw, rh2);
    buttons[3]->setBounds (c + 2, r + 2, cw, rh2);
}
