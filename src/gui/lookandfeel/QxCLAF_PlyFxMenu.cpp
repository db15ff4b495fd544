/*
 * Draws a combo box whose current item appears as a shape instead of words. drawComboBox paints
 * only the arrow; positionComboBoxText places the box's label beside it, and drawLabel turns the
 * number in that label's text into the stroked shape.
 */
#include "QxCLAF_PlyFxMenu.h"

#include <cmath>

#include "QxIcons.h"
#include "QxLafProps.h"
#include "QxShapeDrawing.h"

void QxCLAF_PlyFxMenu::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const float w = (float) width, h = (float) height;
    const float a = qx::props::getFloat (box, qx::props::arrowsize, 0.15f);
    // For a width of 100 and a share of 0.15 the zone is 15 wide; the arrow fills 13 of it from x
    // = 85, leaving 2 free at the right.
    const float m = juce::jmin (w, a * w);

    auto arrow = qx::icons::loadIcon (qx::icons::svgArrow);
    arrow.applyTransform (juce::AffineTransform::verticalFlip (0.0f)); // y' = -y: pointing down
    auto colour = box.findColour (juce::ComboBox::arrowColourId);
    if (! box.isEnabled())
        colour = colour.withAlpha ((juce::uint8) std::nearbyint ((float) colour.getAlpha() * 0.4f));
    qx::shapes::fillFitted (g, arrow, qx::shapes::area (w - m, 0.4f * h, m - juce::jmin (m, 2.0f), 0.2f * h), colour);
}

juce::Font QxCLAF_PlyFxMenu::getComboBoxFont (juce::ComboBox& box)
{
    return qx::font (qx::weightForName (qx::props::getText (box, qx::props::fontface, "Regular")), 11.0f);
}

void QxCLAF_PlyFxMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const int w = box.getWidth(), h = box.getHeight();
    const float a = qx::props::getFloat (box, qx::props::arrowsize, 0.1f);
    const float zone = a * 0.7f * (float) w;
    // A float outside the int range must not be cast, so zone is limited first and a non-finite
    // one counts as 0. A share of 0.2 on a width of 100 reserves 14, leaving the label 86.
    const int r = juce::jmin (w, std::isfinite (zone) ? (int) std::nearbyint (juce::jlimit (-1.0e6f, 1.0e6f, zone)) : 0);
    label.setBounds (0, 2, juce::jmax (0, w - r), juce::jmax (0, h - 4));

    const auto font = getComboBoxFont (box);
    // The label is touched only where a setting differs, so repeated layout calls change nothing.
    if (label.getFont() != font)
        label.setFont (font);
    if (label.getJustificationType() != juce::Justification::centred)
        label.setJustificationType (juce::Justification::centred);
    if (label.getMinimumHorizontalScale() != 0.1f)
        label.setMinimumHorizontalScale (0.1f);
}

void QxCLAF_PlyFxMenu::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // A component also reads as disabled when its parent is, so disabling the combo box hides the
    // shape in its label.
    if (! label.isEnabled())
        return;
    const auto choice = qx::shapes::choiceForItemNumber (qx::shapes::textAsInt (label.getText()));
    const float w = (float) label.getWidth(), h = (float) label.getHeight();
    qx::shapes::strokeFitted (g, qx::shapes::pathOf (*waves, *curves, *dirs, choice.family, choice.index), qx::shapes::area (0.0f, 1.0f, w, h - 2.0f),
                              choice.stroke, label.findColour (juce::Label::textColourId));
}
