#pragma once

#include "dsp/QxPhaser.h"
#include "ModEngineBase.h"

/** Unit type 20, "PHASER": 4 to 12 allpass stages per channel swept by an LFO, with feedback,
    on a QxPhaser core (which mixes dry and wet); the rate can follow the host tempo.

    Settings: "a" power; "b" LFO shape (0 sine, 1 peaked); "c" rate (free 0.05..20 Hz, or a note
    value when "j" is on); "d" centre (100 Hz at 0, 1 kHz at 0.481, the top of the sweep at 1);
    "e" depth; "f" feedback (loop gain 0.4..0.975); "g" stereo offset 0..0.5 cycle; "h" mix;
    "i" stages 4, 6, 8, 10 or 12; "j" tempo sync. */
class PhaserEngine final : public ModEngineBase<QxPhaser>
{
public:
    PhaserEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
};
