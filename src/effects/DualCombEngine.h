#pragma once

#include "dsp/QxDualComb.h"
#include "ModEngineBase.h"

/** Unit type 21, "DUAL COMB": two comb delays in one resonant loop on a QxDualComb core (which
    mixes dry and wet).

    Settings: "a" power; "b" and "c" long range (1..300 ms instead of 1..35 ms) of comb 1 and 2;
    "d" cross feedback (stereo mode: the channels feed each other and the right channel's combs
    are 1.1 and 0.9 times the left's); "e", "f" the delays of comb 1 and 2; "g" feedback; "h" tone
    (diffusion 0.9 down to 0.01); "i" output gain -12..+12 dB; "j" mix; "k" high-pass
    20..1000 Hz and "l" low-pass 800..20000 Hz inside the loop. */
class DualCombEngine final : public ModEngineBase<QxDualComb>
{
public:
    DualCombEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
};
