/*
 * Runs a slider's hover fade and sets up its value popup. Entering or leaving restarts a timer
 * whose ticks write the hover amount, or one minus it on leaving, into a property. The popup needs
 * an editor above the slider, which does not exist yet in the constructor, so a delayed call and
 * later enablement changes set it up.
 */
#include "AniSlider.h"

#include "AniButton.h"
#include "QxDelayedCall.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/window/PluginEditor.h"

AniSlider::AniSlider()
{
    getProperties().set (qx::props::fade, 0.0);
    qx::delayed::call (*this, setUpDelayMs, [this] { setUpPopup(); });
}

AniSlider::~AniSlider()
{
    stopTimer();
}

void AniSlider::startFade (int newDirection)
{
    if (! isEnabled())
        return;
    direction = newDirection;
    progress = 0.0f;
    startTimerHz ((int) colorTheme->layout23);
}

void AniSlider::mouseEnter (const juce::MouseEvent& e)
{
    startFade (0);
    juce::Slider::mouseEnter (e);
}

void AniSlider::mouseExit (const juce::MouseEvent& e)
{
    startFade (1);
    juce::Slider::mouseExit (e);
}

void AniSlider::timerCallback()
{
    // The tenth step brings progress to 1, so the eleventh tick only stops the timer and the last
    // amount stays in the property.
    if (progress >= 1.0f)
    {
        stopTimer();
        return;
    }
    progress += 0.1f;
    const float t = juce::jlimit (0.0f, AniButton::fullHover, progress);
    getProperties().set (qx::props::fade, (double) (direction == 0 ? t : 1.0f - t));
    repaint();
}

void AniSlider::enablementChanged()
{
    juce::Slider::enablementChanged();
    setUpPopup();
}

void AniSlider::setUpPopup()
{
    auto* editor = findParentComponentOfClass<AudioPluginAudioProcessorEditor>();
    if (editor == nullptr)
        return;
    const bool enabled = isEnabled();
    setPopupDisplayEnabled (enabled, enabled, editor, -1);
    setMouseCursor (enabled ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
    setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xff000000));
    repaint();
}
