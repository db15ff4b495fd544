#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/lookandfeel/QxZELMAR_ColorTheme.h"

/** A slider with the animated hover of AniButton (the property "fade", no colours) and a value
    popup inside the editor while it is enabled. The popup and the cursor are set up 300 ms after
    construction and again whenever the enablement changes; without an editor among the ancestors
    that set-up does nothing. Message thread only. */
class AniSlider : public juce::Slider,
                  public juce::Timer
{
public:
    AniSlider();
    ~AniSlider() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void timerCallback() override;

    /** 0 while fading in, 1 while fading out. */
    int direction = 0;

    /** Progress of the running fade, 0 to just above 1. */
    float progress = 0.0f;

    juce::SharedResourcePointer<QxZELMAR_ColorTheme> colorTheme;

    /** Delay after construction before the popup is set up. */
    static constexpr int setUpDelayMs = 300;

private:
    void startFade (int newDirection);
    void setUpPopup();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AniSlider)
};
