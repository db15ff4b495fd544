/*
 * Builds a row of three band buttons on one shared look and lays them out in equal columns.
 */
#include "BandSelButton.h"

BandSelButton::BandSelButton()
    : BndButtonRow ({ &sharedLook.getObject(),
                      { "", "", "3BAND" },
                      {},
                      { "Selects the single band mode.", "Selects the two band mode.", "Selects the three band mode." },
                      juce::Colour (0x00ffffff),
                      juce::Colour (0x00ffffff) })
{
}

BandSelButton::~BandSelButton() = default;

void BandSelButton::resized()
{
    const int w = getWidth(), h = getHeight();
    // The factor falls just short of a third: a width of 300 gives a step of 99, with buttons at
    // 1, 100 and 199, each 97 wide.
    const int t = (int) std::floor (0.333333 * (double) w);
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (1 + (int) i * t, 1, juce::jmax (0, t - 2), juce::jmax (0, h - 2));
}
