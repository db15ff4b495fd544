#include "QxShadowPnl.h"

QxShadowPnl::QxShadowPnl() = default;
QxShadowPnl::~QxShadowPnl() = default;

void QxShadowPnl::paint (juce::Graphics& g)
{
    // Each edge gets the soft shadow of a 4-px strip: black at the edge, fading out inwards with
    // the square of the distance over shadowRadius px. (The framework's rectangle shadow cannot
    // be used for this: for a strip narrower than its radius it shrinks the strip's solid core
    // to a line half a radius inside the panel, so the darkest band would sit 55 px in.)
    const float w = (float) getWidth(), h = (float) getHeight();
    if (w <= 0.0f || h <= 0.0f)
        return;

    const auto black = juce::Colour (0xff000000);
    const float reach = juce::jmin ((float) shadowRadius, w);
    auto shade = [&] (float edgeX, float innerX) {
        juce::ColourGradient gradient (black, edgeX, 0.0f, black.withAlpha (0.0f), innerX, 0.0f, false);
        for (int i = 1; i < 10; ++i)
        {
            const float t = (float) i / 10.0f;
            gradient.addColour (t, black.withMultipliedAlpha ((1.0f - t) * (1.0f - t)));
        }
        g.setGradientFill (gradient);
        g.fillRect (juce::Rectangle<float> (juce::jmin (edgeX, innerX), 0.0f, reach, h));
    };
    shade (0.0f, reach);
    shade (w, w - reach);
}
