#pragma once

#include "PlateReverbEngineBase.h"
#include "dsp/QxSmpTremolo.h"

/** Unit type 43, "TREMVERB": the plate reverb with a cosine tremolo on its wet path, before
    ("Pre", "m" = 0: the tremolo shapes what enters the reverb) or after ("Post", 1: the tail
    pulses) the reverb network. "h" is the tremolo rate 0.01..20 Hz (a modulation offset moves it
    by 0.8 of its amount), "i" its depth (wet proportion depth^1.5, gliding over 5 ms worth of
    blocks). Plain values: "j" duck amount, "k" duck release, "l" output gain. */
class TremverbEngine final : public PlateReverbEngineBase
{
public:
    TremverbEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    /** Tremolo rate in Hz of a rate control r (clamped to 0..1): 0.01 + 19.99 (96^r - 1) / 95. */
    static float tremoloRateHz (float r) noexcept;

private:
    QxSmpTremolo tremolo;
};
