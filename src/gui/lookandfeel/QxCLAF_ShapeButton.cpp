/*
 * Paints buttons that each show one of a fixed set of line shapes. The constructor builds every
 * outlined path once, and drawButtonText later picks one by the number in the button text and fits
 * it to the button's size. drawButtonBackground paints the plate beneath it.
 */
#include "QxCLAF_ShapeButton.h"

#include "QxShapeDrawing.h"

QxCLAF_ShapeButton::QxCLAF_ShapeButton()
{
    for (int i = 0; i < numShapes; ++i)
        shapes[(size_t) i] = qx::shapes::outlined (createShapeLine (i), 3.0f);
}

juce::Path QxCLAF_ShapeButton::createShapeLine (int shape)
{
    juce::Path p;
    switch (shape)
    {
        case 1: p.startNewSubPath (0.0f, 0.0f); p.lineTo (100.0f, 100.0f); break;
        // In screen coordinates y grows downwards, so going from 0 to 100 falls. The control point
        // sets the bend: halfway along this curve x is 25 while y is already 65, hence steep
        // first.
        case 2: p.startNewSubPath (0.0f, 0.0f); p.quadraticTo (0.0f, 80.0f, 100.0f, 100.0f); break;
        case 3: p.startNewSubPath (0.0f, 0.0f); p.quadraticTo (100.0f, 20.0f, 100.0f, 100.0f); break;
        case 4: p.startNewSubPath (0.0f, 100.0f); p.lineTo (100.0f, 0.0f); break;
        case 5: p.startNewSubPath (0.0f, 100.0f); p.quadraticTo (100.0f, 80.0f, 100.0f, 0.0f); break;
        case 6: p.startNewSubPath (0.0f, 100.0f); p.quadraticTo (0.0f, 20.0f, 100.0f, 0.0f); break;
        default: p.startNewSubPath (0.0f, 48.5f); p.lineTo (100.0f, 48.5f); break;
    }
    return p;
}

void QxCLAF_ShapeButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool shouldDrawButtonAsHighlighted, bool)
{
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    if (! (w > 1.0f && h > 1.0f))
        return;

    const bool left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();
    juce::Path frame;
    // A corner is rounded only if neither of its two edges is connected; a neighbour on the left
    // alone squares both left corners.
    frame.addRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 1.5f, 1.5f, ! (left || top), ! (right || top), ! (left || bottom),
                               ! (right || bottom));

    const bool enabled = button.isEnabled();
    const auto colour = button.findColour (juce::TextButton::buttonColourId);
    g.setColour (enabled ? colour : colour.darker (0.3f));
    g.fillPath (frame);
    // A disabled button stops at its darkened plate, so toggle and hover do not show on it.
    if (! enabled)
        return;

    const auto on = button.findColour (juce::TextButton::buttonOnColourId);
    g.setColour (on);
    // The toggled fill covers the button colour with the same path, and the outline then uses the
    // same on colour, so it blends into a toggled plate.
    if (button.getToggleState())
        g.fillPath (frame);
    if (shouldDrawButtonAsHighlighted)
        g.strokePath (frame, juce::PathStrokeType (1.0f));
}

void QxCLAF_ShapeButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (! button.isEnabled())
        return;

    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    const int v = qx::shapes::textAsInt (button.getButtonText());
    // The flat bar gets wider side margins. At 60 by 40, other shapes get an inset of 6 and an
    // area of 48 by 28; the bar gets 14 and 32 by 28.
    const float inset = (v == 0 ? 0.35f : 0.15f) * h;
    const auto area = qx::shapes::area (inset, 0.15f * h, w - 2.0f * inset, 0.7f * h);
    // The index is held to the array, so a text of 9 shows shape 6.
    const auto& shape = shapes[(size_t) juce::jlimit (0, numShapes - 1, v)];
    const auto colour = button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);

    if (v == 0)
        qx::shapes::fillFitted (g, shape, area, colour);
    else
        qx::shapes::strokeFitted (g, shape, area, juce::jlimit (1.0f, 10.0f, 0.07f * area.getHeight()), colour);
}
