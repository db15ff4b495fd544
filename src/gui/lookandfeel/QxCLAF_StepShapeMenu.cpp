/*
 * Paints a combo box whose text is shown as a picture. The constructor fills a map from item text
 * to a ready outline, and drawComboBox looks up the selected item's text there, so an item's text
 * must match a key exactly to get a shape. Placement comes from layoutFor, which depends on
 * nothing but the box size. The text itself is suppressed by an empty drawLabel.
 */
#include "QxCLAF_StepShapeMenu.h"

#include <cmath>

#include "QxCLAF_ShapeButton.h"
#include "QxLafProps.h"
#include "QxShapeDrawing.h"

QxCLAF_StepShapeMenu::QxCLAF_StepShapeMenu()
{
    // The step-shape button's lines in the same order; the flat one is a bar rather than a line.
    const char* names[] = { "flat", "down", "downc", "downc2", "up", "upc", "upc2" };
    juce::Path flat;
    flat.addRectangle (0.0f, 48.5f, 100.0f, 3.0f);
    shapes[names[0]] = flat;
    // The index ties names[i] to createShapeLine (i), so both lists must keep the same order, and
    // numShapes must not exceed the seven names. Index 0 is skipped because the flat bar is
    // already stored.
    for (int i = 1; i < QxCLAF_ShapeButton::numShapes; ++i)
        shapes[names[i]] = qx::shapes::outlined (QxCLAF_ShapeButton::createShapeLine (i), 3.0f);
}

QxCLAF_StepShapeMenu::Layout QxCLAF_StepShapeMenu::layoutFor (int width, int height) noexcept
{
    const float w = juce::jmax (0.0f, (float) width - 1.0f), h = juce::jmax (0.0f, (float) height - 1.0f);
    Layout layout;
    // For a 101 x 51 box, w is 100 and h is 50. The arrow strip m is 20, giving an arrow at (81.5,
    // 20) sized 18 x 11. The shape strip ms is 90, giving an area at (11.5, 6.5) sized 88 x 38 and
    // a stroke of 2.66. The two areas overlap on purpose of the formula: both end at x = 99.5.
    const float m = juce::jmin (w, 0.2f * w);
    layout.arrow = { w + 1.5f - m, 0.39f * h + 0.5f, juce::jmax (m - 2.0f, 0.0f), juce::jmax (0.22f * h, 0.0f) };
    const float ms = juce::jmin (w, 0.9f * w);
    layout.shapeArea = { w + 1.5f - ms, 0.12f * h + 0.5f, juce::jmax (ms - 2.0f, 0.0f), juce::jmax (0.76f * h, 0.0f) };
    layout.stroke = juce::jlimit (1.0f, 10.0f, 0.07f * layout.shapeArea.getHeight());
    return layout;
}

void QxCLAF_StepShapeMenu::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    if (width <= 0 || height <= 0)
        return;
    g.setColour (qx::props::getColour (box, qx::props::bgcolor, juce::Colour (0xff000000)));
    g.fillRect (0, 0, width, height);

    juce::Path frame;
    frame.addRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 2.0f);
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillPath (frame);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.strokePath (frame, juce::PathStrokeType (1.0f));

    const auto layout = layoutFor (width, height);
    // A box 11 pixels wide or less leaves m - 2 at zero, so it gets no arrow.
    if (! layout.arrow.isEmpty())
    {
        const auto& a = layout.arrow;
        juce::Path arrow;
        arrow.addTriangle (a.getTopLeft(), a.getTopRight(), { a.getCentreX(), a.getBottom() });
        auto colour = box.findColour (juce::ComboBox::arrowColourId);
        if (! box.isEnabled())
            colour = colour.withAlpha ((juce::uint8) std::nearbyint ((float) colour.getAlpha() * 0.4f));
        g.setColour (colour);
        g.fillPath (arrow);
    }

    // With nothing selected the index is -1 and the item text is empty, which matches no key, so
    // just the frame and arrow remain.
    const auto shape = shapes.find (box.getItemText (box.getSelectedItemIndex()));
    if (shape != shapes.end())
        qx::shapes::strokeFitted (g, shape->second, layout.shapeArea, layout.stroke, box.findColour (juce::ComboBox::textColourId));
}

juce::Font QxCLAF_StepShapeMenu::getComboBoxFont (juce::ComboBox& box)
{
    // Bold is carried by the typeface name: the embedded weights have no synthetic bold.
    const float size = qx::props::getFloat (box, qx::props::fontsize, 0.6f) * (float) box.getHeight();
    // A size that is not finite becomes 1 point; a 20 pixel high box at the default 0.6 gives 12.
    const float points = std::isfinite (size) ? (float) std::nearbyint (juce::jlimit (1.0f, 1000.0f, size)) : 1.0f;
    return qx::font (qx::weightForName (qx::props::getText (box, qx::props::fontface, "SemiBold")), points);
}

void QxCLAF_StepShapeMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const int w = box.getWidth(), r = (int) std::nearbyint (0.1f * (float) w);
    label.setBounds (2, 0, juce::jmax (0, w - r), box.getHeight());
    label.setColour (juce::Label::textColourId, juce::Colour (0x00000000));
}

void QxCLAF_StepShapeMenu::drawLabel (juce::Graphics&, juce::Label&)
{
}
