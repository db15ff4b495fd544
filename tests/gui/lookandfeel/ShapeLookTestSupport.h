#pragma once

#include <optional>

#include "LookTestSupport.h"

// Reference geometry of the shape looks: where a path fitted into an area (proportions kept,
// centred) and then stroked or filled ends up, computed independently of the looks, and the
// comparison of recorded bounds with it.
namespace qxtest
{
/** The path fitted into area, proportions kept and centred (the framework's scale-to-fit). */
inline juce::Path fittedInto (juce::Path path, juce::Rectangle<float> area)
{
    path.applyTransform (path.getTransformToScaleToFit (area, true, juce::Justification::centred));
    return path;
}

/** Bounds of the path fitted into area and stroked (mitered joints, butt ends). */
inline juce::Rectangle<float> strokedBounds (const juce::Path& path, juce::Rectangle<float> area, float thickness)
{
    juce::Path stroke;
    juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (stroke, fittedInto (path, area));
    return stroke.getBounds();
}

/** The outline of a path (mitered joints, butt ends). */
inline juce::Path outlineOf (const juce::Path& path, float thickness)
{
    juce::Path outline;
    juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outline, path);
    return outline;
}

inline ::testing::AssertionResult boundsNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected, float tolerance = 1.0e-3f)
{
    const float diffs[] = { actual.getX() - expected.getX(), actual.getY() - expected.getY(), actual.getWidth() - expected.getWidth(),
                            actual.getHeight() - expected.getHeight() };
    for (float d : diffs)
        if (! (std::abs (d) <= tolerance))
            return ::testing::AssertionFailure() << "bounds " << actual.toString() << " are not near " << expected.toString();
    return ::testing::AssertionSuccess();
}

/** The only fill of the colour among the operations, if there is exactly one. */
inline std::optional<DrawOp> onlyFillOf (const DrawOps& ops, juce::Colour colour)
{
    const auto fills = fillsOf (ops, colour);
    if (fills.size() != 1)
        return {};
    return fills[0];
}

/** Sets the four text-button colours that the button looks read. */
inline void setButtonColours (juce::Component& button, juce::Colour off, juce::Colour on, juce::Colour textOff, juce::Colour textOn)
{
    button.setColour (juce::TextButton::buttonColourId, off);
    button.setColour (juce::TextButton::buttonOnColourId, on);
    button.setColour (juce::TextButton::textColourOffId, textOff);
    button.setColour (juce::TextButton::textColourOnId, textOn);
}

/** Paints a button's background and text through a look, as TextButton::paintButton does. */
inline DrawOps recordButton (juce::LookAndFeel& look, juce::TextButton& button, bool highlighted = false, bool down = false)
{
    return record ([&] (juce::Graphics& g) {
        look.drawButtonBackground (g, button, juce::Colours::red, highlighted, down);
        look.drawButtonText (g, button, highlighted, down);
    });
}

inline juce::Image paintButton (juce::LookAndFeel& look, juce::TextButton& button, juce::Colour background, bool highlighted = false,
                                bool down = false)
{
    return paintImage (button.getWidth(), button.getHeight(), background, [&] (juce::Graphics& g) {
        look.drawButtonBackground (g, button, juce::Colours::red, highlighted, down);
        look.drawButtonText (g, button, highlighted, down);
    });
}
} // namespace qxtest

namespace qxtest
{
/** True when both images have the same size and every pixel is equal. */
inline bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

/** Whether the image holds any pixel other than the background. */
inline bool anyPixelOtherThan (const juce::Image& image, juce::Colour background)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != background)
                return true;
    return false;
}

/** Strokes a copy of path fitted into area, as the shape looks do. */
inline void strokeReference (juce::Graphics& g, const juce::Path& path, juce::Rectangle<float> area, float thickness, juce::Colour colour)
{
    g.setColour (colour);
    g.strokePath (fittedInto (path, area), juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

/** Moves the pointer of the main mouse source over a component, on the display and through the
    window peer of its top-level parent (which needs a display: tests using it run under Xvfb and
    skip without one), and away again when it ends. The window stays away from the screen's
    top-left corner, where the pointer is put away. */
class PointerOver
{
public:
    static bool displayAvailable() { return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr; }

    PointerOver (juce::Component& topLevel, juce::Component& target) : top (topLevel)
    {
        top.addToDesktop (0);
        top.setVisible (true);
        move (top.getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat());
    }
    ~PointerOver()
    {
        move (top.getLocalPoint (nullptr, juce::Point<float>()));
        top.removeFromDesktop();
    }

private:
    void move (juce::Point<float> position)
    {
        // The framework asks the display where the pointer is (isMouseOver), and takes the
        // component under it from the window's events: move both.
        juce::Desktop::setMousePosition (top.localPointToGlobal (position).roundToInt());
        if (auto* peer = top.getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, juce::ModifierKeys(),
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
    }

    juce::Component& top;
};
} // namespace qxtest
