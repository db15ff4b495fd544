/*
 * Turns mouse gestures on a two-value slider into either the framework's own end dragging or a
 * drag of the whole run. The press decides which one applies by comparing its position with the
 * cached pixel positions of both ends, and the drag keeps to that decision. Each change that
 * notifies passes through valueChanged, which separates two equal ends.
 */
#include "RangeSlider.h"

#include <cmath>

#include "gui/lookandfeel/QxZELMAR_ColorTheme.h"
#include "platform/QxMath.h"

RangeSlider::RangeSlider() : juce::Slider (juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox)
{
}

RangeSlider::~RangeSlider()
{
    // The look is a member and is released before the base slider is destroyed, so the slider lets
    // go of it first.
    setLookAndFeel (nullptr);
}

void RangeSlider::initForSteps (bool wide)
{
    const juce::SharedResourcePointer<QxZELMAR_ColorTheme> theme;
    wideCells = wide;
    setSliderStyle (juce::Slider::TwoValueHorizontal);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The range comes before the values, because the slider holds values to the range in force
    // when they are set.
    setRange (0.0, 15.0, 1.0);
    setMinAndMaxValues (0.0, 15.0, juce::dontSendNotification);
    setColour (juce::Slider::backgroundColourId, theme->colours[7]);
    setColour (juce::Slider::thumbColourId, theme->colours[22].brighter (0.1f));
    setLookAndFeel (&look.get());
}

void RangeSlider::showSteps (double first, double last)
{
    const double lo = getMinimum(), hi = getMaximum();
    // With the range 0 to 15, 3.9 becomes 3, 20 becomes 15, and a NaN becomes the fallback.
    const auto held = [lo, hi] (double v, double fallback) { return std::isfinite (v) ? juce::jlimit (lo, hi, lo + std::trunc (v - lo)) : fallback; };
    const double a = held (first, lo);
    const double b = juce::jmax (a, held (last, hi));
    // Open the upper end first, so that neither value is pushed by the other on the way.
    setMaxValue (hi, juce::dontSendNotification);
    setMinValue (a, juce::dontSendNotification);
    setMaxValue (b, juce::dontSendNotification);
}

// Converts both values to pixels: on a 600 px slider, value 3 lies at 120. A run drag must not
// call this, since it adds the whole movement to the positions cached at the press.
void RangeSlider::updateEndPositions()
{
    const float w = (float) getWidth();
    lowerEndX = (float) valueToProportionOfLength (getMinValue()) * w;
    upperEndX = (float) valueToProportionOfLength (getMaxValue()) * w;
}

void RangeSlider::mouseMove (const juce::MouseEvent& e)
{
    updateEndPositions();
    const float x = e.position.x, z = endZoneWidth();
    const bool inZone = (lowerEndX <= x && x < lowerEndX + z) || (upperEndX - z < x && x <= upperEndX);
    setMouseCursor (inZone ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::NormalCursor);
    juce::Slider::mouseMove (e);
}

void RangeSlider::mouseEnter (const juce::MouseEvent& e)
{
    updateEndPositions();
    const float x = e.position.x;
    // Only the lower end's zone is tested here; the next movement applies the full rule.
    const bool inZone = lowerEndX < x && x < lowerEndX + endZoneWidth();
    setMouseCursor (inZone ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::NormalCursor);
    juce::Slider::mouseEnter (e);
}

void RangeSlider::mouseExit (const juce::MouseEvent& e)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
    juce::Slider::mouseExit (e);
}

void RangeSlider::mouseDown (const juce::MouseEvent& e)
{
    // A run drag needs ends more than two zones apart. At 40 px a step, one step leaves 12 px
    // between the 14-px zones, while 52-px zones need three steps.
    updateEndPositions();
    const float x = e.position.x, z = endZoneWidth();
    // A disabled slider (or one under a disabled parent) is not dragged at all.
    draggingRun = isEnabled() && lowerEndX + z < x && x < upperEndX - z;
    if (! draggingRun)
        juce::Slider::mouseDown (e);
}

void RangeSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! draggingRun)
    {
        if (isEnabled())
            juce::Slider::mouseDrag (e);
        return;
    }

    // The end positions are those of the press, so the run follows the whole movement since.
    const float w = (float) getWidth();
    // Guards the divisions by the width below.
    if (w <= 0.0f)
        return;
    const float dx = (float) juce::roundToInt (e.position.x - e.mouseDownPosition.x);
    const double l = getMinValue(), u = getMaxValue();
    // An end moves only while the opposite end is off its limit. On a 150 px slider, a run of 4 to
    // 7 starts at 40 and 70 px; 20 px to the right gives 60 and 90, so 6 and 9.
    if (u < getMaximum())
        setMinValue (proportionOfLengthToValue (juce::jlimit (0.0, 1.0, (double) ((lowerEndX + dx) / w))), juce::sendNotificationAsync, false);
    if (l > getMinimum())
        setMaxValue (proportionOfLengthToValue (juce::jlimit (0.0, 1.0, (double) ((upperEndX + dx) / w))), juce::sendNotificationAsync, false);
}

// Two ends at 7 become 7 and 8; at 15 there is no room above, so they become 14 and 15. The
// setter's own notification finds the ends apart and stops at the first test.
void RangeSlider::valueChanged()
{
    const double l = getMinValue(), u = getMaxValue();
    if (! qx::approxEqual (l, u))
        return;
    const double step = getInterval() > 0.0 ? getInterval() : 1.0;
    if (u + step <= getMaximum())
        setMaxValue (l + step, juce::sendNotificationAsync, false);
    else
        setMinValue (l - step, juce::sendNotificationAsync, false);
}
