#pragma once

#include <memory>

#include "LookTestSupport.h"

#include "gui/lookandfeel/QxIcons.h"

// Helpers of the button and bar look tests: a text button coloured and sized as a panel would
// set it up, painted whole (its look, state and flags as the framework passes them) into an
// image or a recording, and the geometry of an icon fitted into a target.
namespace qxtest
{
/** Four colours far apart from each other and from the black background. */
struct ButtonColours
{
    juce::Colour off { 0xff203a60 }, on { 0xffc86432 }, textOff { 0xff50b050 }, textOn { 0xffe0d040 };
};
inline const ButtonColours buttonColours;
inline const juce::Colour backdrop (0xff000000);

inline std::unique_ptr<juce::TextButton> makeButton (juce::LookAndFeel& look, const juce::String& text, int w, int h)
{
    auto b = std::make_unique<juce::TextButton> (text);
    b->setLookAndFeel (&look);
    b->setBounds (0, 0, w, h);
    b->setColour (juce::TextButton::buttonColourId, buttonColours.off);
    b->setColour (juce::TextButton::buttonOnColourId, buttonColours.on);
    b->setColour (juce::TextButton::textColourOffId, buttonColours.textOff);
    b->setColour (juce::TextButton::textColourOnId, buttonColours.textOn);
    return b;
}

/** The component painted as the framework paints it, at a scale, on the backdrop. */
inline juce::Image paintWhole (juce::Component& c, float scale = 1.0f, juce::Colour background = backdrop)
{
    const int w = juce::jmax (1, juce::roundToInt ((float) c.getWidth() * scale));
    const int h = juce::jmax (1, juce::roundToInt ((float) c.getHeight() * scale));
    return paintImage (w, h, background, [&] (juce::Graphics& g) {
        g.addTransform (juce::AffineTransform::scale (scale));
        c.paintEntireComponent (g, false);
    });
}

inline DrawOps recordWhole (juce::Component& c)
{
    return record ([&] (juce::Graphics& g) { c.paintEntireComponent (g, false); });
}

inline DrawOps fillsOnly (const DrawOps& ops)
{
    DrawOps result;
    for (auto& op : ops)
        if (op.kind == DrawOp::Kind::fill)
            result.push_back (op);
    return result;
}

/** Where a box lands when fitted into target keeping its proportions, centred, then scaled
    about the target's centre. */
inline juce::Rectangle<float> fittedBox (juce::Rectangle<float> box, juce::Rectangle<float> target, float scale = 1.0f)
{
    const float s = std::min (target.getWidth() / box.getWidth(), target.getHeight() / box.getHeight()) * scale;
    const float w = s * box.getWidth(), h = s * box.getHeight();
    return { target.getCentreX() - 0.5f * w, target.getCentreY() - 0.5f * h, w, h };
}

inline ::testing::AssertionResult rectsNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected, float tolerance = 0.01f)
{
    if (std::abs (actual.getX() - expected.getX()) <= tolerance && std::abs (actual.getY() - expected.getY()) <= tolerance
        && std::abs (actual.getWidth() - expected.getWidth()) <= tolerance
        && std::abs (actual.getHeight() - expected.getHeight()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toString() << " is not near " << expected.toString();
}

enum class Turn
{
    none,
    quarter, // (x, y) -> (-y, x)
    eighth   // 45 degrees clockwise
};

/** An icon of the store by name, turned as a look turns it, in design units. */
inline juce::Path iconPath (const char* name, Turn turn = Turn::none)
{
    auto p = qx::icons::loadIcon (juce::StringRef (name));
    if (turn == Turn::quarter)
        p.applyTransform ({ 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f });
    else if (turn == Turn::eighth)
        p.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::pi / 4.0f));
    return p;
}

/** The icon drawn by hand where a look should draw it: fitted into target, centred. */
inline void paintIconAt (juce::Graphics& g, juce::Path icon, juce::Rectangle<float> target, juce::Colour colour, float scale = 1.0f)
{
    const auto box = icon.getBounds();
    const auto to = fittedBox (box, target, scale);
    icon.applyTransform (juce::AffineTransform::translation (-box.getX(), -box.getY())
                             .scaled (to.getWidth() / box.getWidth())
                             .translated (to.getX(), to.getY()));
    g.setColour (colour);
    g.fillPath (icon);
}

/** How many pixels differ by more than the tolerance in some channel. */
inline int differingPixels (const juce::Image& a, const juce::Image& b, int tolerance = 3)
{
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return a.getWidth() * a.getHeight() + 1;
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (! coloursNear (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance))
                ++count;
    return count;
}

/** How many pixels are not the background. */
inline int paintedPixels (const juce::Image& image, juce::Colour background = backdrop)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != background)
                ++count;
    return count;
}
} // namespace qxtest
