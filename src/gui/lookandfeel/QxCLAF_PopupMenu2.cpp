/*
 * Paints a menu window as a flat dark fill with a thin frame ending half a pixel short of the
 * right and bottom edges.
 */
#include "QxCLAF_PopupMenu2.h"

void QxCLAF_PopupMenu2::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height, const juce::PopupMenu::Options&)
{
    if (width <= 0 || height <= 0)
        return;
    g.setColour (juce::Colour (0xff202020));
    g.fillRect (0, 0, width, height);
    g.setColour (juce::Colour (0xffcccccc));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width - 0.5f, (float) height - 0.5f), 0.8f);
}
