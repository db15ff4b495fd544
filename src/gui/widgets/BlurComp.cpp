/*
 * Paints opaque black first and then stretches the stored image over it, with separate factors for
 * width and height, so its proportions are not kept.
 */
#include "BlurComp.h"

BlurComp::BlurComp() = default;
BlurComp::~BlurComp() = default;

void BlurComp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
    if (! image.isValid())
        return;

    const int iw = image.getWidth(), ih = image.getHeight();
    if (iw <= 0 || ih <= 0)
    {
        g.drawImageAt (image, 0, 0);
        return;
    }
    g.drawImageTransformed (image, juce::AffineTransform::scale ((float) getWidth() / (float) iw, (float) getHeight() / (float) ih));
}
