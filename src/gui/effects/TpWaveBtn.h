#pragma once

#include "WaveChoiceRow.h"

/** The tremolo/pan's wave: sine (0), triangle (1), falling ramp (2) and rising ramp (3), four
    wave buttons side by side over a hidden index slider ("ClockType") bound to the unit's "i"
    (see WaveChoiceRow). Message thread only. */
class TpWaveBtn : public WaveChoiceRow<4>
{
public:
    TpWaveBtn();
    ~TpWaveBtn() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TpWaveBtn)
};
