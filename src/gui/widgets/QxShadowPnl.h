#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Shades the left and right edges of an area with a soft black shadow that fades out inwards
    over about 110 px; draws nothing else. Message thread only. */
class QxShadowPnl : public juce::Component
{
public:
    QxShadowPnl();
    ~QxShadowPnl() override;

    void paint (juce::Graphics& g) override;

    /** How far the shadow reaches in from each edge. */
    static constexpr int shadowRadius = 110;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxShadowPnl)
};
