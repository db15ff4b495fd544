/*
 * Draws one band handle and hands its mouse gestures to the enclosing EqDispPanel, which is looked
 * up on every event, so without such a parent the handle still draws but cannot be dragged.
 * resized() prepares the letter, then createPath() chooses ring or disc from the hover and drag
 * state. Code that changes the dragging flag must call createPath() afterwards for the look to
 * follow.
 */
#include "EqPosComp.h"

#include "EqDispPanel.h"
#include "gui/rack/QxCaption.h"
#include "gui/widgets/QxMouseHelpers.h"

EqPosComp::EqPosComp (int b) : band (juce::jlimit (0, 2, b))
{
    for (auto* d : { &disc, &letter })
    {
        // Both layers let the mouse through, so hover and presses reach this component's own
        // handlers and not its children.
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*d);
    }
    disc.setFill (juce::Colour (bandColour));
    letter.setFill (juce::Colour (darkLetter));
}

void EqPosComp::mouseDown (const juce::MouseEvent& e)
{
    auto* display = findParentComponentOfClass<EqDispPanel>();
    if (display == nullptr || qx::mouse::isPopupClick (e))
        return;
    display->beginHandleDrag (*this, e);
}

void EqPosComp::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* display = findParentComponentOfClass<EqDispPanel>())
        display->dragHandle (*this, e);
}

void EqPosComp::mouseUp (const juce::MouseEvent&)
{
    if (auto* display = findParentComponentOfClass<EqDispPanel>())
        display->endHandleDrag (*this);
}

bool EqPosComp::showsDisc() const { return dragging || isMouseOverOrDragging(); }

void EqPosComp::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // The letter outline is built once, at the first size that is not empty; later sizes only
    // rescale it below.
    if (glyphs.isEmpty() && w > 0.0f && h > 0.0f)
    {
        static const char* const letters[] = { "L", "M", "H" };
        qx::caption::Style style;
        style.weight = qx::FontWeight::medium;
        style.pointHeight = 0.85f * h;
        style.justification = juce::Justification::centred;
        style.minHorizontalScale = 0.8f;
        glyphs = qx::caption::fitted (letters[band], { 0.0f, 0.0f, w, h }, style);
    }
    // The letter keeps a quarter of the height free on each side: at 14 x 14, q is 3.5 and the
    // target 7 x 7.
    const float q = 0.25f * h;
    const juce::Rectangle<float> target (q, q, juce::jmax (w - 2.0f * q, 0.0f), juce::jmax (h - 2.0f * q, 0.0f));
    if (! glyphs.isEmpty() && ! target.isEmpty() && ! glyphs.getBounds().isEmpty())
        glyphs.applyTransform (glyphs.getTransformToScaleToFit (target, true));
    createPath();
}

void EqPosComp::createPath()
{
    // The 1 px inset leaves room for the ring's stroke, which reaches 0.5 px outside the ellipse.
    const juce::Rectangle<float> e (1.0f, 1.0f, juce::jmax ((float) getWidth() - 2.0f, 0.0f), juce::jmax ((float) getHeight() - 2.0f, 0.0f));
    juce::Path ellipse;
    ellipse.addEllipse (e);
    if (showsDisc())
    {
        disc.setPath (ellipse);
        letter.setFill (juce::Colour (darkLetter));
    }
    else
    {
        juce::Path ring;
        juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (ring, ellipse);
        disc.setPath (ring);
        letter.setFill (juce::Colour (bandColour));
    }
    letter.setPath (glyphs);
}
