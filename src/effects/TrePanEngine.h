#pragma once

#include "dsp/QxTrePan.h"
#include "ModEngineBase.h"

/** Unit type 22, "TREPAN": tremolo and auto-pan on a QxTrePan core; the rate follows the host
    tempo by default.

    Settings: "a" power; "b" tempo sync (on); "c" rate (a note value, or 0.05..20 Hz free); "d"
    depth (wet proportion d^0.75); "e" squareness; "f" start phase 0..0.9999 cycle; "g" phase
    offset of the right channel 0..1 cycle (0.5 pans); "h" gain -12..+12 dB; "i" wave (sine,
    triangle, falling saw, rising saw).

    Display values besides the modulation offsets: 50 is 1 after every block; 51 the wave; 52,
    53, 54, 55 the unmodulated bases of "g", "f", "e", "d" (for the panel's wave drawing). */
class TrePanEngine final : public ModEngineBase<QxTrePan>
{
public:
    TrePanEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    /** Free rate of a rate value u (0..1): (e^(u ln 96) - 1) / 95 x 19.95 + 0.05 Hz. */
    static float freeRateHz (float u) noexcept;

private:
    float lastStartPhase = -1.0f;
};
