#pragma once

#include "dsp/QxChorus.h"
#include "ModEngineBase.h"

/** Unit type 15, "CHORUS": a stereo chorus on a QxChorus core, which also mixes dry and wet
    (the unit's "Mix" at 100 % asks for a wet proportion of 0.5).

    Settings: "a" power; "b" LFO shape (0 sine, 1 rounded peak); "c" rate 0.1..3 Hz; "d" delay
    2..19.98 ms; "e" depth; "f" feedback (0..0.9, square law); "g" stereo offset 0..0.5 cycle;
    "h" mix; "i" high-pass 20..1000 Hz and "j" low-pass 800..20000 Hz on the wet path. */
class ChorusEngine final : public ModEngineBase<QxChorus>
{
public:
    ChorusEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
};
