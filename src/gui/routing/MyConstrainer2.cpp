/*
 * Rewrites the proposed position in place from the limits alone: limitX 20 and limitW 100 turn x =
 * 130 into 120.
 */
#include "MyConstrainer2.h"

void MyConstrainer2::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>&, const juce::Rectangle<int>&, bool, bool, bool,
                                  bool)
{
    if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
        return;
    bounds.setX (juce::jlimit (limitX, limitX + juce::jmax (0, limitW), bounds.getX()));
    bounds.setY (limitY);
}
