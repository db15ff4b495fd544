#pragma once

#include "dsp/QxFlanger.h"
#include "ModEngineBase.h"

/** Unit type 18, "FLANGER": a stereo flanger on a QxFlanger core (which mixes dry and wet), with
    a rate that can follow the host tempo (see QxLfoTempoSync).

    Settings: "a" power; "b" LFO shape (0 sine, 1 rounded triangle); "c" rate (free 0.1..3 Hz,
    or a note value when "k" is on); "d" delay 2..19.98 ms; "e" depth; "f" feedback -0.95..0.95
    (none at 0.5); "g" stereo offset 0..0.5 cycle; "h" mix; "i" high-pass 20..1000 Hz and "j"
    low-pass 800..20000 Hz inside the loop; "k" tempo sync. */
class FlangerEngine final : public ModEngineBase<QxFlanger>
{
public:
    FlangerEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
};
