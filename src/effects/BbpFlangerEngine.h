#pragma once

#include "dsp/QxBbpFlanger.h"
#include "ModEngineBase.h"

/** Unit type 19, "BBP FLANGER": a barber-pole flanger on a QxBbpFlanger core (which mixes dry
    and wet), with a rate that can follow the host tempo; a modulation offset moves the synced
    note value by 0.8 of its amount.

    Settings: "a" power; "b" sweep direction (0 the delays ramp down, 1 up); "c" rate (free
    0.1..3 Hz, or a note value when "k" is on); "d" depth 0.05..1 of a 6 ms sweep; "e" feedback (magnitude 0.1..0.95, sign from the
    side of 0.5); "f" stereo offset 0..0.5 cycle; "g" output gain -12..+12 dB; "h" mix; "i"
    high-pass 20..1000 Hz and "j" low-pass 800..20000 Hz on the wet output; "k" tempo sync. */
class BbpFlangerEngine final : public ModEngineBase<QxBbpFlanger>
{
public:
    BbpFlangerEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
};
