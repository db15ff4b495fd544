#pragma once

#include "WaveChoiceRow.h"

/** The choice of a modulation wave, sine (0) or triangle (1): two wave buttons side by side over
    a hidden index slider bound to the unit's property (see WaveChoiceRow). A panel may give the
    buttons other shapes to draw (the BBP flanger draws its two ramps). Message thread only. */
class SinTriBtn : public WaveChoiceRow<2>
{
public:
    SinTriBtn();
    ~SinTriBtn() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SinTriBtn)
};
