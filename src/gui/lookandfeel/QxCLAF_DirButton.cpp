/*
 * Paints a button in two passes: drawButtonBackground fills the plate, then drawButtonText
 * compares the button's text with a fixed set of codes and fills the matching icon, or draws the
 * text itself when no code matches. Icons go through fitAndFill, which scales a copy of the path
 * to its target. Both passes work out the on state for themselves, so a change to what counts as
 * on has to be made in both.
 */
#include "QxCLAF_DirButton.h"

#include "QxButtonLookHelpers.h"
#include "QxIcons.h"

using namespace qx::buttonlook;

namespace
{
// Takes the path by value because fitInto changes it in place; through a reference, painting would
// alter the skip arrows kept in the look.
void fitAndFill (juce::Graphics& g, juce::Path icon, juce::Rectangle<float> target, juce::Colour colour)
{
    if (target.isEmpty())
        return;
    qx::icons::fitInto (icon, target);
    g.setColour (colour);
    g.fillPath (icon);
}

// A proportional inset: k of the rectangle's own width off the left and right, k of its height
// off the top and bottom.
juce::Rectangle<float> insetBy (juce::Rectangle<float> r, float k)
{
    return r.reduced (k * r.getWidth(), k * r.getHeight());
}
} // namespace

// skipForward is made from skipBack, so skipBack has to stay declared first in the class: members
// are initialised in declaration order, not in the order written here.
QxCLAF_DirButton::QxCLAF_DirButton()
    : skipBack (qx::icons::quarterTurned (qx::icons::loadIcon (qx::icons::svgDirSkp))),
      skipForward (qx::icons::mirroredAfterQuarterTurn (skipBack))
{
}

int QxCLAF_DirButton::marginFor (int height) noexcept
{
    // The cast drops the fraction: 12 high gives 0.96 and so 0, 30 high gives 2.4 and so 2.
    return (int) (0.08f * (float) juce::jmax (0, height));
}

juce::Rectangle<float> QxCLAF_DirButton::digitBox (juce::Rectangle<float> r) noexcept
{
    // An r 40 wide and 30 high at the origin puts the digit at x 28 to 40 and y 10 to 30; an r
    // less than 10 high gives a box of height 0.
    const float part = 0.3f * r.getWidth();
    return { r.getRight() - part, r.getY() + 10.0f, part, juce::jmax (0.0f, r.getHeight() - 10.0f) };
}

void QxCLAF_DirButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    if (button.getWidth() - 1 <= 0 || button.getHeight() - 1 <= 0)
        return;
    const bool on = (button.getToggleState() || button.isDown()) && button.isEnabled();
    g.setColour (button.findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));
    g.fillPath (plate (insetBounds (button, 0.5f), cornerSize (button, 2.0f), cornersOfConnectedEdges (button)));
}

void QxCLAF_DirButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (! hasArea (button) || ! button.isEnabled())
        return;
    const bool on = button.getToggleState() || button.isDown();
    const auto colour = button.findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    const auto r = button.getLocalBounds().reduced (marginFor (button.getHeight())).toFloat();
    const auto text = button.getButtonText();

    if (text == ">")
        fitAndFill (g, qx::icons::loadIcon (qx::icons::arrowRightSvgData), insetBy (r, 0.22f), colour);
    else if (text == "<")
        fitAndFill (g, qx::icons::loadIcon (qx::icons::arrowLeftSvgData), insetBy (r, 0.22f), colour);
    else if (text == ">>")
        fitAndFill (g, skipForward, insetBy (r, 0.1f), colour);
    else if (text == "<<")
        fitAndFill (g, skipBack, insetBy (r, 0.1f), colour);
    else if (text == "?")
        fitAndFill (g, qx::icons::loadIcon (qx::icons::svgQues), insetBy (r, 0.22f), colour);
    else if (text == "??")
    {
        // Two equal question marks, one pixel apart at the middle.
        const auto target = insetBy (r, 0.22f);
        // A target 21 wide gives halves of 10: the first mark covers 0 to 10, the second 11 to 21.
        const float half = juce::jmax (0.0f, 0.5f * target.getWidth() - 0.5f);
        fitAndFill (g, qx::icons::loadIcon (qx::icons::svgQues), target.withWidth (half), colour);
        fitAndFill (g, qx::icons::loadIcon (qx::icons::svgQues), target.withLeft (target.getRight() - half), colour);
    }
    else if (text == "Menu")
        fitAndFill (g, qx::icons::loadIcon (qx::icons::svgMenu), insetBy (r, 0.22f), colour);
    else if (text == "><1" || text == "><2")
    {
        drawDigit (g, text.getLastCharacters (1), digitBox (r), colour);
        // The arrows keep to the left 70 %, clear of the digit; the trim is capped at r's height
        // so that the height cannot turn negative.
        const auto arrows = r.withWidth (r.getWidth() - 0.3f * r.getWidth()).withTrimmedBottom (juce::jmin (2.0f, r.getHeight()));
        fitAndFill (g, qx::icons::loadIcon (qx::icons::svgSwap), insetBy (arrows, 0.05f), colour);
    }
    else
        drawTxt (g, text, qx::props::getText (button, qx::props::fontface, "Medium"), r, textSize (button, 12.0f), colour,
                 juce::Justification::centred, 0.96f);
}

void QxCLAF_DirButton::drawDigit (juce::Graphics& g, const juce::String& digit, juce::Rectangle<float> area, juce::Colour colour) const
{
    drawTxt (g, digit, "Medium", area, 14.0f, colour, juce::Justification::centred, 0.96f);
}
