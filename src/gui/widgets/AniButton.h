#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/lookandfeel/QxZELMAR_ColorTheme.h"

/** A text button whose hover is animated: entering fades the property "fade" (which the looks
    read) from 0 towards 1 over ten timer ticks, leaving fades it back, and the on and off colours
    are brightened by the hover amount times their brightening amounts. The timer runs only
    during a fade, at the theme's hover rate (layout number 23, ticks per second). While the
    button or an ancestor is disabled, entering and leaving reset the hover at once.

    The owner sets the base colours and the brightening amounts after construction. Message
    thread only. */
class AniButton : public juce::TextButton,
                  public juce::Timer
{
public:
    AniButton();
    ~AniButton() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void timerCallback() override;

    /** Base values of buttonOnColourId and buttonColourId. */
    juce::Colour onColour { 0x00000000 };
    juce::Colour offColour { 0x00000000 };

    /** 0 while fading in, 1 while fading out. */
    int direction = 0;

    /** Progress of the running fade, 0 to just above 1 (ten steps of 0.1). */
    float progress = 0.0f;

    /** How much the on and off colours are brightened at full hover. */
    float onBrightening = 0.0f;
    float offBrightening = 0.0f;

    juce::SharedResourcePointer<QxZELMAR_ColorTheme> colorTheme;

    /** The largest hover amount a fade reaches (a fade never shows exactly 1 or 0). */
    static constexpr float fullHover = 0.9999999f;

private:
    void startFade (int newDirection);
    void resetHover();
    void applyHover (float amount);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AniButton)
};
