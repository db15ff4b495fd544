#include "MyConstrainer3.h"

void MyConstrainer3::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>&, const juce::Rectangle<int>&, bool, bool, bool, bool)
{
    bounds = constrain (bounds, region, size);
}

juce::Rectangle<int> MyConstrainer3::constrain (juce::Rectangle<int> b, juce::Rectangle<int> r, int size) noexcept
{
    if (b.getWidth() <= 0 || b.getHeight() <= 0)
        return b;
    // The left or top edge wins when the region is smaller than the handle.
    const int x = b.getX() < r.getX() ? r.getX() : juce::jmin (b.getX(), r.getRight() - size);
    const int y = b.getY() < r.getY() ? r.getY() : juce::jmin (b.getY(), r.getBottom() - size);
    return b.withPosition (juce::jmax (x, r.getX()), juce::jmax (y, r.getY()));
}
